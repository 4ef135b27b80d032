#pragma once

#include "frame/core/accumulatoreerrori.h"
#include "platform/util/currency.h"

#include <QDate>
#include <QList>
#include <QString>

class AnagraficheScadenze;
struct ContestoAzienda;

// The error lines of one payment-schedule computation. Every error is
// counted; the first 30 are written as "Errore n°" + number + " : " + text +
// " in " + gsPassoScad + CR LF, the 31st as fourteen dots, later ones not at all.
struct ErroriScad {
    int giNumErrScad = 0;
    QString gsErroriScad;
    QString gsPassoScad = QStringLiteral("Calcolo scadenze");

    void AccodaErrScad(long plNumero, const QString& psTesto);

private:
    AccumulatoreErrori mErrori;
};

// The payment schedule of a document: due dates and instalment amounts from
// the payment terms `psPagamento` of table Pagamenti and the customer's
// excluded months in PianoConti (`psGruppo`, `psMastro`, `psConto`). Reads the
// company `contesto` and writes nothing.
//
// Lists run from index 1: instalment k is at index k, index 0 is unused.
// `pdImporto` is the amount without VAT, `pdIva` the VAT; amounts are rounded
// to `piDecimali` decimals, to the nearest.
//
// Charges, `piTipoSpese`:
//   1  one charge per instalment is computed here into `pvSpeseScad`:
//      `pcPercSpese` percent of the instalment, rounded with the mode letter
//      `psArrotSpese` to a multiple of `pcArrotSpese`, then raised to
//      `pdMinSpese` or lowered to `pdMaxSpese` (0 or less: no such limit);
//   2  the caller gives them in `pvSpeseScad`, and `pdImporto` includes them;
//   with any mode above 0 each instalment's charge is added to its amount;
//   0 or less: no charges.
//
// `pAnagrafiche`: the master rows kept for a run of computations on the same
// company (see AnagraficheScadenze); none: this call reads its own.
//
// Outputs: `patScadenze`, `padImporti`, `piNumScad`, `ptDecorrenza` (the start
// date of the schedule), and the errors met in `piNumErrori` and `psErrori`
// (see ErroriScad; step "Calcolo scadenze"); nothing is raised.
// - An empty payment code, or one that Pagamenti lacks: no instalments, both
//   lists hold index 0 only, no error.
// - A customer that PianoConti lacks: the error "Manca il cliente con codice :"
//   + group-ledger-account, and no schedule.
// - A negative NumScad: `piNumScad` takes it and no schedule is computed.
// - NumScad 0: one instalment of amount plus VAT on the document date.
// - Any failure (a column the terms lack, a charge list of mode 2 shorter than
//   the instalments, a bad rounding mode) ends the computation with its error
//   line; the lists hold what was computed before it.
void CalcScadenze(const ContestoAzienda& contesto, QDate ptDataDoc, double pdImporto, double pdIva,
                  const QString& psPagamento, const QString& psGruppo, const QString& psMastro, const QString& psConto,
                  int piDecimali, QList<QDate>& patScadenze, QList<double>& padImporti, int& piNumScad,
                  int& piNumErrori, QString& psErrori, int piTipoSpese, Currency pcPercSpese,
                  QList<double>& pvSpeseScad, Currency pcArrotSpese, const QString& psArrotSpese, double pdMinSpese,
                  double pdMaxSpese, QDate& ptDecorrenza, AnagraficheScadenze* pAnagrafiche = nullptr);
