#pragma once

#include "frame/core/accumulatoreerrori.h"
#include "frame/core/contestoazienda.h"

#include <QString>
#include <cstdint>

class Avanzamento;
class RecDat;
struct ColonneRigaDoc;

// The phases of the document's journal row while its movement is rebuilt.
namespace FasiBolla {
inline const QString Righe = QStringLiteral("2");          // the movement rows are being staged
inline const QString Registrazione = QStringLiteral("3");  // every row is staged: the movement is being posted
}  // namespace FasiBolla

// What the stock movement of a document is built from. The lock recordsets
// belong to the lock service (ggGestRs()); the others to the caller's
// recordset manager.
struct DocumentoBolla {
    QString rsLockFase;      // the journal row whose phase goes to "2" and "3"
    QString rsLockMov;       // the movement's posting lock; emptied when its recordset is closed
    QString rsTestaMov;      // MovMagTes, standing on the movement
    QString tabDett;         // document rows table ("FatDett"), prefix of the row columns
    QString tabLiv;          // document level-rows table ("FatLiv")
    QString rsTesta;         // document header
    QString rsDati;          // document causal and currency (Monete.*, MagCausali.*)
    QString rsRighe;         // rows joined with their level rows, Articoli and TabIva, in row order
    QString tipoOpeMatr;     // operation code of the copied serials; empty keeps each serial's own
    QString tabMatr;         // serial-number table of the family
    QString tabRintraccia;   // lot table of the family
    QString campoNumMovim;   // header column of the movement number ("NumMovim")
    QString campoAnnoMovim;  // header column of the movement year ("AnnoMovim")
    QString tabTesta;        // header table, prefix of the bill-of-materials columns; empty: no kit step
};

// Gives a document the rows of its existing stock movement and posts them:
// one staged movement row per stock article row (TipoRiga "A" of an article
// with ArtMag "S"), with its level rows, serial numbers and lots, then the
// posting through the stock engine. A document without stock rows loses its
// movement: the header and the posting lock are deleted and the document's
// movement number and year set to 0, in one transaction.
//
// Units of atomicity: one document row staged per transaction (a failing
// serial or lot copy rolls the row back); the posting one movement row per
// transaction. The phase lock goes to "2" before staging and to "3" once
// every row is staged; a stopped run keeps its lock rows for the recovery. A
// phase that cannot be written stops the document with its error line.
// Errors come back as lines "... in Aggiornamento della bolla di AggDdt".
class AggiornamentoBolla {
public:
    // The stock posting reports its progress on `avanzamento`.
    AggiornamentoBolla(const ContestoAzienda& contesto, Avanzamento& avanzamento, RecDat& gestRs);

    void AggiornaBolla(DocumentoBolla& documento, int& numErrori, QString& errori);

private:
    // What every staged row takes from the document header and its currency, read once per document.
    struct TestaDocumento {
        QString prezziIvati;
        int numDec = 0;
        int numDecGest = 0;
    };

    void CreaRigaMovDaDoc(const DocumentoBolla& documento, const ColonneRigaDoc& colonne, const TestaDocumento& testa,
                          int32_t numReg, int32_t& righe, int16_t anno);
    void AnnullaMovDopoErrore(DocumentoBolla& documento);
    void MovimentiDiBa(const DocumentoBolla& documento, int16_t anno, int32_t numReg);
    void Accoda(long numero, const QString& descrizione);

    ContestoAzienda m_contesto;
    Avanzamento& m_avanzamento;
    RecDat& m_rs;
    AccumulatoreErrori m_errori;
    QString m_rsDettApp;
    QString m_rsLivApp;
};
