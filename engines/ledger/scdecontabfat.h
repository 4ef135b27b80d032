#pragma once

#include "frame/core/contestoazienda.h"

#include <QString>

class Avanzamento;

// Takes posted invoices (FatTest.Stato "C") back to printed: removes the
// invoice's transit entry, or reverses its ledger registrations out of the
// progressives, deletes its open items, and sets Stato "S", AnnoCont and
// NumCont 0. Unit of atomicity: one invoice, under its LockGest row (type
// "F", Gestione "7") whose phase says how far it went: "0" locked, "7"/"8"
// before/after the transaction that deletes the transit entry, "9"/"A"
// before/after the transaction that reverses the ledger registrations; the
// header reset and the lock release follow the commit. Outside resume mode
// every movement of the invoice gets a child lock ("T" transit, "C" ledger)
// first. Resume mode (obRipri) redoes an interrupted invoice from the check
// on, under the lock row it finds. Messages go through the message service;
// the run never raises.
class scDeContabFat {
public:
    explicit scDeContabFat(Avanzamento& avanzamento, ContestoAzienda contesto = ContestoAzienda::Corrente());

    // Filters of FatTest: year, document type, NumRif range, prefix, NumDoc
    // range; each used when set (above 0, or not blank).
    int oiAnno = 0;
    QString osFattDocFat;
    long olNumRifDa = 0;
    long olNumRifA = 0;
    QString osPrefFat;
    long olNumDocDa = 0;
    long olNumDocA = 0;
    // Results: the warnings (at most 29 lines, each ended by CR LF), an
    // unexpected error met, at least one warning recorded.
    QString osErrori;
    bool obErrore = false;
    bool obWarning = false;
    bool obRipri = false;  // resume mode

    void LanciaDeContab();

private:
    void AccodaAvviso(const QString& testo);

    Avanzamento& m_avanzamento;
    ContestoAzienda m_contesto;
    int m_avvisi = 0;
};
