#pragma once

#include <QDate>
#include <optional>

class MenuClient;
struct ContestoAzienda;

// Outcomes of LeggiAnnoContabile.
enum EsitoAnnoContabile : int {
    AnnoContabileAperto = 0,      // current year, or previous year still open ("CoGe.ApertoPrec" "S")
    AnnoContabileChiuso = 1,      // previous year, no longer open
    AnnoContabileErrato = 3,      // a parameter is missing or not convertible
    AnnoContabilePrecedente = 4,  // before the previous year
    AnnoContabileSuccessivo = 5,  // after the current year
};

// The accounting year of a date, from the company parameters "CoGe.AnnoCorr",
// "CoGe.DataInizCont", "CoGe.DataFineCont" and "CoGe.ApertoPrec" (read at
// every call). `anno` receives the year; on entry -1 asks, for a date outside
// the current and previous years, for the year that contains it (years added
// and taken away by calendar, 29 February becoming 28); otherwise 0 then.
// A parameter missing or not convertible gives AnnoContabileErrato, year 0.
int LeggiAnnoContabile(const ContestoAzienda& contesto, const QDate& data, int& anno);

// LeggiAnnoContabile for the many dates of one run: the parameters are read
// once, the first three when it is built, "CoGe.ApertoPrec" at the first
// date of the previous year.
class AnniContabili {
public:
    explicit AnniContabili(const ContestoAzienda& contesto);
    int Leggi(const QDate& data, int& anno) const;

private:
    bool ApertoPrecedente() const;

    MenuClient* m_menu;
    bool m_letti = false;
    int m_corrente = 0;
    QDate m_inizio;
    QDate m_fine;
    mutable std::optional<bool> m_apertoPrec;
};
