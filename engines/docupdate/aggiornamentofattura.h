#pragma once

#include "engines/docupdate/statostfat.h"
#include "frame/core/contestoazienda.h"

#include <QString>
#include <cstdint>

class RecDat;

// The invoice update routines: the update run of an interrupted invoice and
// the agents' commissions of an invoice. They share one working state (the
// error lines " di StFat", the step, the invoice's recordsets). The invoice's
// recordsets are the caller's, kept in `gestRs` and addressed by name:
//  - header: FatTest joined with FattDocumenti and Monete, standing on the invoice;
//  - rows: FatDett joined with FatLiv, Articoli and TabIva, in row and then
//    level order (a row with level rows is repeated once per level row).
// The invoice's journal row is a recordset of the lock service (ggGestRs()).
class AggiornamentoFattura {
public:
    AggiornamentoFattura(const ContestoAzienda& contesto, RecDat& gestRs);

    // The agents' commissions of the invoice: per agent slot (Agente1,
    // Agente2) at most one FattProvTes header and its FattProvDett rows, all
    // in one transaction; the journal row goes to phase "E" once a slot is
    // usable and to "F" before the commit. Any failure rolls everything back
    // and adds the line "... in Creazione Provvigioni di StFat"; the count and
    // the text of the run go to the outputs, which are left as they were when
    // the invoice has no commission to compute.
    void CreaProvvigioni(QString& nomeRsLock, const QString& rsTesta, const QString& rsDati, const QString& rsRighe,
                         int& numErrori, QString& errori);

    StatoStFat& Stato() { return m_stato; }

private:
    struct Slot;

    void ApriSlot(Slot& slot, const QString& tipoProvv, const QString& agente);
    void ChiudiSlot(Slot& slot);
    void ScriviFase(QString& nomeRsLock, const QString& fase);
    void Provvigione(Slot& slot, double percentuale, const QString& rsTesta, const QString& rsDati,
                     const QString& rsRighe);
    // The commission header of the slot's agent; returns its IdTest.
    int32_t CreaTestataProvv(const Slot& slot, const QString& rsTesta, const QString& rsDati);
    // The highest IdTest of FattProvTes, 0 when there is none.
    int32_t NuovoIdTestProvv();
    // One commission row under the slot's header, advancing its row counter.
    void CreaDettagliProvv(double percentuale, Slot& slot, const QString& rsTesta, const QString& rsDati,
                           const QString& rsRighe);

    ContestoAzienda m_contesto;
    RecDat& m_rs;
    StatoStFat m_stato;
};
