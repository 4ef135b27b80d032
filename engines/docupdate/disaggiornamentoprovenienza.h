#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/core/famigliadocumento.h"
#include "platform/util/currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class RecDat;

// The phases of a customer order's journal row (LockGest "O") while the
// document made from it gives its quantities back.
namespace FasiOrdine {
inline const QString Restituzione = QStringLiteral("L");  // its rows are being given back
inline const QString Restituito = QStringLiteral("M");    // its rows are given back: only the header state is left
}  // namespace FasiOrdine

// Result codes of DisaggDocProvenienza.
enum EsitoProvenienza : int {
    ProvenienzaRipristinata = 0,  // nothing to undo, or undone: the caller removes the document
    ProvenienzaMancante = 1,      // sources missing, the user goes on; nothing undone
    ProvenienzaBloccata = 2,      // the document's lock row is missing, or an order's lock check failed
    ProvenienzaRinuncia = 3,      // sources missing, the user stops
};

// Undoes what a document (an invoice or a DDT of the family given) did to
// the documents it was made from, before the caller removes it: source DDTs
// go back to "S" (those with a document number), customer orders get back
// the quantities the document took, with their row and header states and the
// articles' committed quantities; quotes are only looked up. Orders and
// quotes are taken only while they carry their own lock row ("O"/"P"), which
// the interrupted removal left.
//
// Unit of atomicity of the order de-update: one order. Its journal row goes
// to "L", then its rows, level rows, committed quantities and the phase "M"
// are written in one transaction; its header state follows and its journal
// row is deleted. An order found at "M" goes straight to its header state, so
// that resuming never gives its quantities back twice. A run-time error rolls
// the current order back and reaches the caller.
class DisaggiornamentoProvenienza {
public:
    DisaggiornamentoProvenienza(const ContestoAzienda& contesto, const FamigliaDocumento& famiglia);
    ~DisaggiornamentoProvenienza();

    // `ragDdt` and `provenienza` are the document header's RagDDT and
    // Provenienza; the document's own lock row of type `tipoLock` is looked
    // up in the journal (giornale.h) and must be there; `tipoDoc` is "F"
    // (invoice) or "D" (DDT). `messaggio` receives the last warning. With
    // `silenzioso` the missing-lock message is not shown. The lock recordset
    // name and the look-up flag are kept for the callers and change nothing:
    // the look-up opens no recordset and the lock row is only read.
    int DisaggDocProvenienza(const QString& ragDdt, const QString& provenienza, int16_t anno, int32_t numero,
                             QString& nomeRsLock, const QString& tipoLock, const QString& tipoDoc, bool ricerca,
                             QString& messaggio, bool silenzioso, bool ripristino);

    // A source document as the rows of a document name it: its year and number.
    struct Sorgente {
        int16_t anno = 0;
        int32_t numero = 0;
    };
    // The source documents of kind `provenienza` ("D", "O", "P") that the
    // rows of document (anno, numero) of kind `tipoDoc` name, read as
    // DisaggDocProvenienza reads them (an invoice whose `ragDdt` is "A" or
    // "E" through FatAccum), and that still exist, whether or not they carry
    // a lock row; none for any other kind. Nothing is written.
    QList<Sorgente> SorgentiEsistenti(const QString& ragDdt, const QString& provenienza, int16_t anno, int32_t numero,
                                      const QString& tipoDoc);

    // The de-update of every customer order of the open source list, for the
    // document (anno, numero); 0 done, 2 stopped on a failed order lock
    // check: the order's lock row held by another user, or gone since the
    // list was read (another program gave the order back meanwhile: shown,
    // and nothing of it is given back twice). The document family `tipoDoc`
    // changes nothing: an order's lock row is only read.
    int DisaggOrdineCliente(const QString& tipoDoc, int16_t anno, int32_t numero);

private:
    // The stock causal of an order's document type: its load/unload code,
    // bill-of-materials causal and that causal's component warehouse.
    struct Causali {
        QString carScar;
        QString causaleDiBa;
        QString magScaricoComp;
    };

    // The source list of the document; with `soloBloccate` the orders and
    // quotes only while they carry their own lock row.
    QString QuerySorgenti(const QString& ragDdt, const QString& tipo, const QString& tabellaSorgente,
                          const QString& tipoDoc, int16_t anno, int32_t numero, bool soloBloccate) const;
    Causali LeggiCausali(const QVariant& fattDocumento);
    // True when the order was de-updated (or skipped); false when its lock check failed.
    bool DisaggOrdine(int16_t anno, int32_t numero);
    // Every undone row of one order, the order's rows opened once.
    void RigheOrdine(const QString& rsRighe, const Causali& causali);
    void RigaOrdine(const QString& rsRighe, const QString& rsRiga, const Causali& causali);
    void StatoRigaDaLivelli(const QString& rsRigaOrdine, const QString& rsRighe, Currency resa);
    void StatoTestataOrdine(const QString& rsTesta);
    QString Apri(const QString& sql, int tipo);

    ContestoAzienda m_contesto;
    FamigliaDocumento m_famiglia;
    std::unique_ptr<RecDat> m_rs;
    QString m_rsProvenienza;
    QString m_gesTaglie;
    bool m_ripristino = true;
    QHash<QString, Causali> m_causali;  // by the orders' document type, read once per run
};
