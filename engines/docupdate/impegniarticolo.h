#pragma once

#include "frame/core/contestoazienda.h"
#include "platform/util/currency.h"

#include <QString>
#include <cstdint>

// An order row (or order level row) whose fulfilled quantity a de-update has
// just reduced, with what its commitment depends on.
struct RigaImpegno {
    int16_t anno = 0;   // year of the order row
    QString magazzino;  // the order's warehouse
    QString articolo;
    QString livello1;  // empty for a row without levels
    QString livello2;
    Currency qtaOrdinata;
    Currency qtaEvasaDopo;  // fulfilled quantity as just written
    Currency qtaEvasaPrima;
    Currency qtaResa;  // what the undone document row had taken
    Currency valEuro;
    Currency valLire;
    bool chiusa = false;  // the row was fulfilled ("E") before
    QString tipoIva;
    double aliquota = 0;
    QString prezziIvati;
    QString artMag;          // "S": the article is kept in stock
    QString carScar;         // load/unload code of the document's stock causal
    QString causaleDiBa;     // bill-of-materials causal; empty for level rows
    QString magScaricoComp;  // warehouse of the components; empty for level rows
};

// Commits again, in ArticoliProg, the quantity that a customer-order row got
// back: QtaImpCli (and the values ValImpCli, ValImpCliLire, net of VAT when
// the order's prices include it) of the article's summary rows in the order's
// warehouse, for the order's year and every later year. A row that was
// closed commits its ordered quantity less the fulfilled one; any other row
// the quantity given back. With bills of materials in use ("Ditta.InstDiBa"
// "S") and a bill-of-materials causal, the components receive the link
// quantities through every level of the bill; an error of the explosion (a
// component not on file, a bill that contains itself or goes deeper than
// fifty levels) is shown and the explosion stops, the rest stays as written.
// Runs inside the caller's transaction; database errors of the article's own
// rows reach the caller.
void AggImpegniArticolo(const ContestoAzienda& contesto, const RigaImpegno& riga);
