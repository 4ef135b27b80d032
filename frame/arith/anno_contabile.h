#pragma once

#include <QDate>

// Outcomes of LeggiAnnoContabile.
enum EsitoAnnoContabile : int {
    AnnoContabileAperto = 0,        // current year, or previous year still open ("CoGe.ApertoPrec" "S")
    AnnoContabileChiuso = 1,        // previous year, no longer open
    AnnoContabileErrato = 3,        // a parameter is missing or not convertible
    AnnoContabilePrecedente = 4,    // before the previous year
    AnnoContabileSuccessivo = 5,    // after the current year
};

// The accounting year of a date, from the company parameters "CoGe.AnnoCorr",
// "CoGe.DataInizCont", "CoGe.DataFineCont" and "CoGe.ApertoPrec" (read at
// every call). `anno` receives the year; on entry -1 asks, for a date outside
// the current and previous years, for the year that contains it (years added
// and taken away by calendar, 29 February becoming 28); otherwise 0 then.
int LeggiAnnoContabile(const QDate& data, int& anno);
