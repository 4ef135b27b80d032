#pragma once

#include "frame/core/contestoazienda.h"

#include <QString>
#include <cstdint>
#include <optional>

class Avanzamento;

// What the ledger recovery dialog hands to a step and reads back: the
// selected row's job code, phase, year and number, the step's outcome (1:
// it stopped without acting) and the name of the recordset the lock-row
// reader opened on the job's journal row.
struct StatoPassoContab {
    QString msGestione;
    QString msStatoDoc;
    int16_t miAnnoDoc = 0;
    int32_t mlNumDoc = 0;
    int16_t miEsitoPasso = 0;
    QString msRsLockDoc;
};

// The steps that finish or release an interrupted ledger job: the posting
// of an invoice (journal Gestione "4"), its un-posting ("7") and the load of
// a transit movement into the general ledger ("A"). Each step reads the
// job's journal row afresh, asks its question, runs the engine that
// finishes the job (which deletes the row) or deletes what the job left and
// its row, and shows its closing notice. The steps open no transaction of
// their own; a failure raises ErroreRuntime, what was done before it staying.
class PassiContab {
public:
    PassiContab(const ContestoAzienda& contesto, Avanzamento& avanzamento, StatoPassoContab& stato);

    // Posting stopped at phase "0": its journal row is deleted.
    void RiprDocLockConta(bool pbChiedi);
    // Posting stopped at a later phase: resumed, or at the transit entry
    // (and while the invoice is not in the ledger) released.
    void RiprContabFat(const QString& psStato, bool pbChiedi);
    // Un-posting stopped at phase "0": the row and this user's child locks go.
    void RiprDocLockRipri(bool pbChiedi);
    // Un-posting stopped at a later phase: resumed.
    void RiprDocContRip(const QString& psStato, bool pbChiedi);
    // Load of a transit movement: transferred into the ledger, or its row released.
    void RiprContabMovConFat(const QString& psStato, bool pbChiedi);

    // Opens the journal row of the selected job (Gestione `psGestione`, the
    // selected year and number, any Tipo) into msRsLockDoc, once per step;
    // false, after "La Fattura è già stata sbloccata", when there is none.
    bool LeggiRecLockFAT(const QString& psGestione);

private:
    // The question of a step: the 1-based button pressed.
    static int Chiedi(const QString& testo, const QString& primo, const QString& secondo,
                      const std::optional<QString>& terzo = std::nullopt);
    static void Avviso(const QString& testo);
    void AvvisoFattura() const;
    // Deletes the job's journal row and closes its recordset.
    void Sblocca();
    // Closes the recordset of the job's journal row, for an engine that reads
    // the row itself and deletes it when it finishes.
    void ChiudiLettura();
    // The job's journal row, after LeggiRecLockFAT: its year and number.
    int AnnoLock() const;
    long NumRegLock() const;
    // Deletes this user's child locks of kind `tipo` under the job's row.
    void CancellaFigli(const QString& tipo);
    void Interrompi() { m_stato.miEsitoPasso = 1; }

    ContestoAzienda m_contesto;
    Avanzamento& m_avanzamento;
    StatoPassoContab& m_stato;
};
