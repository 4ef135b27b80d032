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

// The stock side of the document update: the sale causal "SCA" (the stock
// causal of "FT"), articles ART01 .. ART20 kept in stock, the order document
// type "OV", and one of:
//  - MovimentoProprio: `documenti` invoices of `righe` stock rows, each with
//    its empty movement header (number = invoice number), journal row "F" at
//    phase "C" and posting lock "M" at "0";
//  - Riepilogativa: `fatture` summary invoices, each made from `documenti` DDTs of
//    `righe` rows, each DDT with its posted movement (number = DDT number,
//    rate 1) and lock "M" at "0"; the invoice prices every row at 1,25 its DDT
//    value, at the rate 1,25, with journal row "F" at "C";
//  - DaOrdini: `fatture` invoices, each made from `documenti` customer orders of `righe`
//    rows, each order fulfilled and locked ("O" at "D"), the invoice's journal
//    row "F" at "D", with the committed quantities of the articles;
//  - EvasioneInterrotta: a DDT-to-invoice run of user UtenteAggiornamento
//    stopped halfway: `fatture` invoices, each made from `documenti` DDTs of
//    `righe` rows, each DDT with its posted movement (number = DDT number),
//    its journal row ("D", Gestione "0", phase "5") and its movement's lock
//    ("M", Gestione "E", phase "0", parent the DDT); every invoice has its
//    journal row ("F", Gestione "0", phase "0"), one expense row, e-invoice
//    data of header and rows, one instalment, a serial number and a lot on
//    its first row; the first `chiuse` invoices are on the run's worklist
//    (DocDaElab "EvaRipriEddt", "C"); with `altraRiga` every even invoice
//    also has a row of no DDT; with `accumulata` the invoices sum their DDTs
//    (RagDDT "A", FatAccum links, rows without AnnoRifProv/NumRifProv).
// No DDT price is 0. One transaction; the same options give the same rows.
struct OpzioniMovimenti {
    enum Tipo { MovimentoProprio, Riepilogativa, DaOrdini, EvasioneInterrotta };
    Tipo tipo = MovimentoProprio;
    int documenti = 1;
    int righe = 10;
    int anno = 2024;
    int fatture = 1;  // summary invoices, or invoices made from orders; sources numbered on after each other
    int chiuse = 0;
    bool altraRiga = false;
    bool accumulata = false;
};

void GeneraMovimentiAggiornamento(QSqlDatabase& db, Dialetto dialetto, const OpzioniMovimenti& opzioni);
