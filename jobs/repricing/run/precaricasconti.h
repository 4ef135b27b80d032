#pragma once

#include "frame/core/contestoazienda.h"
#include "jobs/repricing/run/scontiriga.h"

#include <QList>
#include <QString>

class LetturaAnagrafiche;

// A row whose discounts the run is about to look up: its keys and its quantity.
struct RigaSconti {
    ChiaviSconto chiavi;
    double quantita = 0;
};

// Reads the quantity discounts (when `scontoQta`) and the discount-table
// discounts of many rows with one statement per table and block of rows, and
// keeps in `lettura` the answer of each row's lookup as LeggiScontiQta and
// LeggiScontiTab ask it: each row's levels are joined with the table, and the
// row that applies is chosen as the lookup orders them (the lowest level,
// then the highest DaQuantita). On a server that is one round trip for a
// block instead of one or two for each row. Lookups already kept, or whose
// keys hold a text without value, and a block whose statement fails, are left
// to the rows, which read them one at a time and report their failures.
void PrecaricaSconti(const ContestoAzienda& contesto, LetturaAnagrafiche& lettura, const QList<RigaSconti>& righe,
                     bool scontoQta);
