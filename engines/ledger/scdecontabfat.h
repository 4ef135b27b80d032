#pragma once

#include "frame/core/contestoazienda.h"

#include <QString>

class Avanzamento;

// The phases of the un-posting's journal rows: the invoice's (LockGest "F",
// Gestione "7") and, at "0" only, the child locks of its movements.
namespace FasiDeContab {
inline const QString Bloccata = QStringLiteral("0");     // locked, nothing removed yet
inline const QString Transito = QStringLiteral("7");     // movements locked: the transit entry goes
inline const QString Contabilita = QStringLiteral("9");  // movements locked: the ledger registrations go
}  // namespace FasiDeContab

// Takes posted invoices (FatTest.Stato "C") of the company it is given back
// to printed: removes the invoice's transit entry, or reverses its ledger
// registrations out of the progressives, deletes its open items, and sets
// Stato "S", AnnoCont and NumCont 0. Unit of atomicity: one invoice, under its LockGest row (type
// "F", Gestione "7"). The lock is taken at phase "0"; outside resume mode
// every movement of the invoice then gets a child lock ("T" transit, "C"
// ledger) and the lock moves to "7" (transit entry) or "9" (ledger
// registrations), all in one transaction when nobody else holds any of them,
// one step at a time (asking "Riprova"/"Esci") when someone does. The
// removal, the header reset and the release of every lock row follow in one
// transaction: an interrupted run leaves each invoice untouched (its lock row
// possibly at "0", to be deleted, or at "7"/"9", to be resumed) or done.
// Resume mode (obRipri) redoes an interrupted invoice from the check on,
// under the lock row it finds, whatever its phase. Invoices are taken in key
// order, a page at a time. Messages go through the message service; the run
// never raises.
class scDeContabFat {
public:
    scDeContabFat(Avanzamento& avanzamento, const ContestoAzienda& contesto);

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
