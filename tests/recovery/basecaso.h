#pragma once

#include "tests/support/aziendacopiabile.h"
#include "tests/support/databaseprova.h"

#include <QString>
#include <QStringList>
#include <memory>

// The companies and programs of the recovery's tables of process cases (the
// kill table, test_uccisionipassi.cpp, and the stall table,
// test_stallipassi.cpp): the company a case starts from, the suite program
// that runs its jobs and their recovery, and the journal a case checks.

// The company a case starts from, and the program that runs its jobs and its recovery.
enum class Base {
    Stampa,              // aziendastampa.h, three DDTs in the summary invoice: stampa_processo
    Modifica,            // invoices and DDTs 2024/37 and 38 (modificafattura.h): ripristino_processo
    EvasionePerDdt,      // a DDT-to-invoice run stopped halfway, an invoice per DDT: passievasione_processo
    EvasioneAccumulata,  // the same, the invoices summing their DDTs
    Cancellazione,       // an invoice made from orders, at phase "D" of its deletion: passievasione_processo
    Contabilita,         // the printed invoices of AziendaRipresaContab: ripresacontab_processo
};

// The company `base` on `motore`, made once, to be copied for each run.
std::unique_ptr<AziendaCopiabile> NuovaAzienda(Motore motore, Base base);

// The suite program that runs the jobs of `base` and their recovery.
QString Programma(Base base);

// The journal of the company `copia`, "Tipo/NumReg/Gestione@Stato" by type, year and number.
QString Giornale(const QString& copia);

// The phase writes of a job's run (`programma` with `argomenti`), as its
// program reports them (CARDELLO_SCRIVI_FASI): "Tipo/NumReg@Fase" in order.
// The run must end.
QStringList FasiDellaCorsa(const QString& programma, const QStringList& argomenti);

// The arguments of the ledger's recovery of the job where it stands on the
// company `copia`, after the company: `modo` (the posting mode and open
// items, "A S"), the step of its journal row (the invoice's, not a child's),
// its question answered with `risposta`; empty when no job is left.
QStringList RecuperoContabile(const QStringList& modo, const QString& copia, const QString& risposta);
