#pragma once

#include "platform/util/dialetto.h"

#include <QSqlDatabase>
#include <cstdint>

// Stock data of a demo company: articles and causals of the stock engine,
// and stock movements staged for posting, with serial numbers and lots.

// What the staged movements are made of.
struct OpzioniMagazzino {
    int anno = 2024;
    long primoNumero = 1;  // number of the first movement
    int movimenti = 10;
    int righe = 10;           // detail rows per movement
    int terziConLivelli = 1;  // of every three movements, how many use articles with levels (two level rows per row)
    int matricole = 1;        // serial numbers per detail row
    int lotti = 1;            // lot rows per detail row
    int articoli = 200;
    uint64_t seme = 7;  // a different seed gives other quantities and values for the same rows
};

// Writes, in one transaction, the masters of the stock demo: warehouses
// "01" and "02", the causals "MGC" (purchase load from a supplier) and "MGS"
// (sale unload), `articoli` articles "MG00001"... (every third managed by
// two levels), their lot register rows. Failures raise ErroreRuntime.
void ScriviAnagraficheMagazzinoDemo(QSqlDatabase& db, Dialetto dialetto, const OpzioniMagazzino& opzioni);

// Writes, in one transaction, the headers (when missing) and the staged
// rows of the movements: detail rows, level rows, serials and lots. The
// same options give the same rows.
void ScriviMovimentiDemo(QSqlDatabase& db, Dialetto dialetto, const OpzioniMagazzino& opzioni);
