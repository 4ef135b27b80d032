#pragma once

#include "tools/demogen/casuale.h"
#include "tools/demogen/scrittura.h"

#include <QDate>

// The lock rows of three interrupted jobs: an invoice locked for printing,
// a DDT locked for printing, and an invoice whose update stopped after its
// header was locked, by another user. Each names an existing document of the
// year (number 0 skips that row).
void ScriviLockDemo(Scrittura& s, int anno, int ultimaFattura, int penultimaFattura, int ultimoDdt, QDate data);

// Received e-invoices that another program staged: `numero` headers with
// their general data, rows, VAT and payment rows.
void ScriviFattureRicevuteDemo(Scrittura& s, Casuale& caso, int anno, int numero);
