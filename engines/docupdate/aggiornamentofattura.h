#pragma once

#include "engines/docupdate/statostfat.h"
#include "frame/core/contestoazienda.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class Avanzamento;
class RecDat;
class scCalcPiedeFat;
struct DatiRigheProvv;

// The phases the invoice update writes: on the invoice's journal row, and
// on the journal row of a linked DDT movement besides those of the stock
// engine (FasiMovimento).
namespace FasiFattura {
inline const QString MovimentiDdt = QStringLiteral("C");        // the linked DDT movements are being brought in line
inline const QString Provvigioni = QStringLiteral("E");         // the commissions are being written
inline const QString ProvvigioniScritte = QStringLiteral("F");  // the commissions are written
inline const QString CambioMovimento = QStringLiteral("4");     // a linked movement's exchange rate is being written
}  // namespace FasiFattura

// The invoice update routines: the update run of an interrupted invoice and
// the agents' commissions of an invoice. They share one working state (the
// error lines " di StFat", the step, the invoice's recordsets). The invoice's
// recordsets are the caller's, kept in `gestRs` and addressed by name:
//  - header: FatTest joined with FattDocumenti and Monete, standing on the invoice;
//  - rows: FatDett joined with FatLiv, Articoli and TabIva, in row and then
//    level order (a row with level rows is repeated once per level row).
// The invoice's journal row is a recordset of the lock service (ggGestRs()).
// A phase that cannot be written stops the invoice with its error line.
class AggiornamentoFattura {
public:
    // The stock runs of the update report their progress on `avanzamento`.
    AggiornamentoFattura(const ContestoAzienda& contesto, Avanzamento& avanzamento, RecDat& gestRs);
    ~AggiornamentoFattura();

    // The agents' commissions of the invoice: per agent slot (Agente1,
    // Agente2) at most one FattProvTes header and its FattProvDett rows, all
    // in one transaction; the journal row goes to phase "E" once a slot is
    // usable and to "F" before the commit. Any failure rolls everything back
    // and adds the line "... in Creazione Provvigioni di StFat"; the count and
    // the text of the run go to the outputs, which are left as they were when
    // the invoice has no commission to compute. The detail rows `rsRighe`
    // are read once in order from the first: a forward-only recordset opened
    // for the call (RsSoloAvanti) keeps an invoice of many rows to one row
    // in memory.
    void CreaProvvigioni(QString& nomeRsLock, const QString& rsTesta, const QString& rsDati, const QString& rsRighe,
                         int& numErrori, QString& errori);

    // Finishes the update of an invoice: a summary invoice (`riepilogativa`)
    // brings the stock movements of its DDTs (the list `rsMovimenti` of
    // LockMovDdtCollegati) into line with its prices; any other invoice gets
    // its own movement rebuilt and posted (AggiornaBolla on the movement
    // header `rsMovimenti`, the posting lock `rsLockMov`). Commissions follow
    // only when nothing failed. A stopped re-pricing is shown ("2 - " count,
    // then the text).
    void AggiornaFattura(QString& rsLockFat, QString& rsLockMov, const QString& rsMovimenti, const QString& tabDett,
                         const QString& tabLiv, int& numErrori, QString& errori, bool riepilogativa, bool accumulo,
                         const QString& rsTesta, const QString& rsDati, const QString& rsRighe,
                         const QString& tipoOpeMatr, const QString& tabMatr, const QString& tabRintraccia,
                         int faseRipresa, const QString& tabTesta);

    // Takes the re-pricing of the invoice's DDT movements back (restore mode),
    // when the invoice has stock article rows and linked movements.
    void DisaggiornaFattura(QString& rsLockFat, const QString& rsMovimenti, int& numErrori, QString& errori,
                            bool accumulo, const QString& rsTesta, const QString& rsDati, const QString& rsRighe,
                            int faseRipresa);

    // The stock movements of the DDTs the invoice was made from (through
    // FatAccum when it accumulates equal articles), by movement number and,
    // for movements of two years with the same number, by year, so that every
    // call walks them in the same order; opened read-only in `gestRs`; returns
    // the recordset's name.
    QString LockMovDdtCollegati(int16_t anno, int32_t numero, bool accumulo);

    // Each linked movement in turn: copied into staging (phases "9", "1"),
    // re-priced or restored ("2"), its old effect reversed, its rate written
    // ("4"), posted ("B", "3") and unlocked. The first movement resumes at
    // the module's resume step (1 copy, 2 re-price, 3 rate, 4 posting).
    // 0 at the end of the list, 2 when a movement stopped the run (its lock
    // keeps its phase for the recovery).
    int AggMovDdtCollegati(QString& rsLockFat, const QString& rsMovimenti, bool accumulo, bool ripristino);

    StatoStFat& Stato() { return m_stato; }

private:
    // The staged rows of the current movement re-priced from (or restored to)
    // the DDT values; 2 when no invoice row matches the movement.
    int AggImportiMov(const QString& rsDettApp, const QString& rsMovimenti, bool accumulo, bool ripristino);
    void Riprezza(const QString& rsDettApp, const QString& rsAbbinate, bool accumulo);
    void Ripristina(const QString& rsDettApp);
    // One movement of the list; false when it stopped the run.
    bool AggiornaMovimento(QString& rsLockMov, const QString& rsMovimenti, int16_t anno, int32_t numero, bool accumulo,
                           bool ripristino);

    struct Slot;

    void ApriSlot(Slot& slot, const QString& tipoProvv, const QString& agente);
    // The agent joined with its sub-agent, read once per agent code for the
    // life of the object (one run) and kept open in `gestRs` until then.
    QString AgenteProvv(const QString& agente);
    // Closes the header and row recordsets the commission records are added
    // to: after a failed run, and when the update ends.
    void ChiudiScrittureProvv();
    void Provvigione(Slot& slot, double percentuale, const QString& rsTesta, const QString& rsDati,
                     const QString& rsRighe);
    // The commission header of the slot's agent; returns its IdTest.
    int32_t CreaTestataProvv(const Slot& slot, const QString& rsTesta, const QString& rsDati);
    // The highest IdTest of FattProvTes, 0 when there is none.
    int32_t NuovoIdTestProvv();
    // What the slot's commission rows take from the header, its currency and the agent.
    DatiRigheProvv LeggiDatiRigheProvv(const Slot& slot, const QString& rsTesta, const QString& rsDati) const;
    // One commission row under the slot's header, advancing its row counter.
    void CreaDettagliProvv(double percentuale, Slot& slot, const QString& rsTesta, const QString& rsDati,
                           const QString& rsRighe);

    // Gifts plus withholding tax of the invoice's footer (0 when the footer
    // has errors), computed at the first header of a run and kept for the
    // second: the run writes nothing the footer reads.
    double OmaggiRitenuta(const QString& rsTesta);

    ContestoAzienda m_contesto;
    Avanzamento& m_avanzamento;
    RecDat& m_rs;
    StatoStFat m_stato;
    std::unique_ptr<scCalcPiedeFat> m_piede;
    std::optional<double> m_omaggiRitenuta;
    QHash<QString, QString> m_agenti;  // agent code as read -> its recordset
    QString m_rsTestateProvv;          // FattProvTes opened empty, for adding, kept from run to run
    QString m_rsDettagliProvv;         // FattProvDett opened empty, for adding, kept from run to run
    bool m_detraeSconPag = false;      // "DetraeSconPag" (section "Provvigioni"), read once per invoice
};
