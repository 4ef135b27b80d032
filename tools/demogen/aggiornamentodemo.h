#pragma once

#include "platform/util/dialetto.h"

#include <QSqlDatabase>
#include <cstdint>

// A company for the document-update runs (commissions, closing of invoices
// made from DDTs): the masters they read (currencies, VAT codes, document
// type "FT", payment terms "RD" without charge and "RB3C" with a collection
// charge of 2,00 on three instalments, customers that accept bank charges
// with amount bands from 0 ("RD") and 1.000 ("RB3C"), agent "T1" on the goods
// total, agent "R1" per row with sub-agent "S1"), then `fatture` invoices of
// `righe` rows each in year `anno`, each with both agents, journal row
// "F" at phase "C" and, when `listaChiusura`, also on the worklist DocDaElab
// of an interrupted DDT-to-invoice run (journal Gestione "0", phase "1").
// Invoice totals keep away from the band bound, so that the charge never
// moves an invoice into another band. The same options give the same rows;
// one transaction, rolled back on failure (ErroreRuntime).
struct OpzioniAggiornamento {
    int fatture = 100;
    int righe = 5;
    int anno = 2024;
    bool listaChiusura = false;
    bool dueAgentiPerRiga = false;  // both slots on agent "R1", row by row
    uint64_t seme = 7;
};

void GeneraAziendaAggiornamento(QSqlDatabase& db, Dialetto dialetto, const OpzioniAggiornamento& opzioni);

// Parameters the runs read from the menu: the user of the journal rows.
inline constexpr const char UtenteAggiornamento[] = "DEMO";
