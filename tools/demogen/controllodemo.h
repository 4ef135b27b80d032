#pragma once

#include "tools/demogen/casuale.h"
#include "tools/demogen/scrittura.h"

#include <QDate>

// The lock rows of four interrupted jobs: an invoice locked for printing,
// a DDT locked for printing, an invoice whose update stopped after its
// header was locked, by another user, and the posting into the ledger of a
// printed invoice, stopped before its transit entry was written (the ledger
// recovery resumes it). Each names an existing document of the year (number
// 0 skips that row).
void ScriviLockDemo(Scrittura& s, int anno, int ultimaFattura, int penultimaFattura, int ultimoDdt,
                    int fatturaInContabilizzazione, QDate data);

// Received e-invoices that another program staged: `numero` headers with
// their general data, rows, VAT and payment rows.
void ScriviFattureRicevuteDemo(Scrittura& s, Casuale& caso, int anno, int numero);
