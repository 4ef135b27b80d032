/*
 * Checks how a date is placed against the accounting years: open, closed, earlier, later, or
 * undecidable because the parameters are wrong. Each test writes the menu parameters through
 * Imposta, then checks both the outcome returned and the year, which is passed by reference and is
 * input as well as output. The last test does the same with AnniContabili, which keeps the
 * parameters it found when it was built.
 */
#include "frame/arith/anno_contabile.h"
#include "frame/core/contestoazienda.h"
#include "tests/support/menuprova.h"

#include <gtest/gtest.h>

namespace {

class AnnoContabile : public ::testing::Test {
protected:
    // Dates are day/month/year text, as in "31/12/2026". They are stored unchecked, so that a test
    // can also pass text that is no date.
    void Imposta(const char* annoCorr, const char* inizio, const char* fine, const char* apertoPrec)
    {
        menu.parametri[QStringLiteral("CoGe.AnnoCorr")] = QString::fromLatin1(annoCorr);
        menu.parametri[QStringLiteral("CoGe.DataInizCont")] = QString::fromLatin1(inizio);
        menu.parametri[QStringLiteral("CoGe.DataFineCont")] = QString::fromLatin1(fine);
        menu.parametri[QStringLiteral("CoGe.ApertoPrec")] = QString::fromLatin1(apertoPrec);
    }

    MenuProva menu;
    // Points at `menu`, so a later Imposta is seen by the next call that reads the parameters. The
    // database is null: these answers need only the parameters.
    const ContestoAzienda azienda{.db = nullptr, .connessione = QString(), .dialetto = Dialetto::Sqlite, .menu = &menu};
};

struct CasoAnno {
    QDate data;
    // What `anno` holds before the call. For a date outside the current and previous years, -1
    // asks for its year, while the other values used here, 0 and 7, come back as 0.
    int annoInEntrata;
    int esito;
    int anno;
};

TEST_F(AnnoContabile, AnnoSolareAperto)
{
    Imposta("2026", "01/01/2026", "31/12/2026", "S");
    // The current year starts on 01/01/2026, so the previous one starts on 01/01/2025 and
    // 31/12/2024 is the first day too early. The row that enters with 7 shows that an old value
    // does not survive the call.
    const CasoAnno casi[] = {
        {QDate(2026, 1, 1), 0, AnnoContabileAperto, 2026},
        {QDate(2026, 12, 31), 0, AnnoContabileAperto, 2026},
        {QDate(2025, 1, 1), 0, AnnoContabileAperto, 2025},  // previous year, still open
        {QDate(2024, 12, 31), 0, AnnoContabilePrecedente, 0},
        {QDate(2024, 12, 31), -1, AnnoContabilePrecedente, 2024},
        {QDate(2021, 6, 30), -1, AnnoContabilePrecedente, 2021},
        {QDate(2027, 1, 1), 7, AnnoContabileSuccessivo, 0},
        {QDate(2027, 1, 1), -1, AnnoContabileSuccessivo, 2027},
        {QDate(2030, 3, 3), -1, AnnoContabileSuccessivo, 2030},
    };
    for (const auto& c : casi) {
        int anno = c.annoInEntrata;
        EXPECT_EQ(LeggiAnnoContabile(azienda, c.data, anno), c.esito) << c.data.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(anno, c.anno) << c.data.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(AnnoContabile, AnnoPrecedenteChiusoSoloSeNonS)
{
    const char* valori[] = {"s", "N", ""};
    const int esiti[] = {AnnoContabileAperto, AnnoContabileChiuso, AnnoContabileChiuso};
    for (int i = 0; i < 3; ++i) {
        // With a year that starts in July, 01/07/2025 is the first day of the previous year,
        // numbered 2025. A lower-case "s" keeps it open; "N" and an empty value close it.
        Imposta("2026", "01/07/2026", "30/06/2027", valori[i]);
        int anno = 0;
        EXPECT_EQ(LeggiAnnoContabile(azienda, QDate(2025, 7, 1), anno), esiti[i]) << valori[i];
        EXPECT_EQ(anno, 2025);
    }
}

TEST_F(AnnoContabile, VentinoveFebbraio)
{
    // An accounting year starting on 29 February: a year earlier is 28 February.
    Imposta("2024", "29/02/2024", "27/02/2025", "N");
    int anno = 0;
    EXPECT_EQ(LeggiAnnoContabile(azienda, QDate(2023, 2, 28), anno), AnnoContabileChiuso);
    EXPECT_EQ(anno, 2023);
    anno = -1;
    // One day before the previous year begins, so the date falls in the year before that: 2024 - 2
    // = 2022.
    EXPECT_EQ(LeggiAnnoContabile(azienda, QDate(2023, 2, 27), anno), AnnoContabilePrecedente);
    EXPECT_EQ(anno, 2022);
    anno = -1;
    // The current year ends on 27/02/2025; a year later to the day is still inside the following
    // one, 2025.
    EXPECT_EQ(LeggiAnnoContabile(azienda, QDate(2026, 2, 27), anno), AnnoContabileSuccessivo);
    EXPECT_EQ(anno, 2025);
}

TEST_F(AnnoContabile, ParametriMancantiOErrati)
{
    // Each row spoils one parameter: year empty, year not a number, start not a date, end empty.
    // The date asked for lies within 2026, so only the parameters can cause the error.
    const char* casi[][3] = {
        {"", "01/01/2026", "31/12/2026"},
        {"duemila", "01/01/2026", "31/12/2026"},
        {"2026", "non una data", "31/12/2026"},
        {"2026", "01/01/2026", ""},
    };
    for (const auto& c : casi) {
        Imposta(c[0], c[1], c[2], "S");
        int anno = -1;
        EXPECT_EQ(LeggiAnnoContabile(azienda, QDate(2026, 5, 5), anno), AnnoContabileErrato)
            << c[0] << " " << c[1] << " " << c[2];
        // The year is cleared even though -1 asked for it.
        EXPECT_EQ(anno, 0);
    }
}

// A run's years answer as the single calls, from the parameters as they
// were when it began: later changes are not seen, a missing parameter
// answers every date with the error.
TEST_F(AnnoContabile, AnniDiUnaCorsaLettiUnaVolta)
{
    Imposta("2026", "01/07/2026", "30/06/2027", "N");
    const AnniContabili anni(azienda);
    // Years start on 1 July, so 03/03/2024 belongs to the one begun in 2023 and 03/03/2028 to the
    // one begun in 2027.
    const CasoAnno casi[] = {
        {QDate(2026, 7, 1), 0, AnnoContabileAperto, 2026},
        {QDate(2025, 7, 1), 0, AnnoContabileChiuso, 2025},
        {QDate(2024, 3, 3), -1, AnnoContabilePrecedente, 2023},
        {QDate(2028, 3, 3), -1, AnnoContabileSuccessivo, 2027},
    };
    for (const auto& c : casi) {
        int anno = c.annoInEntrata;
        // Each call gets its own copy, because the first one overwrites the value it receives.
        int annoSingolo = c.annoInEntrata;
        EXPECT_EQ(anni.Leggi(c.data, anno), c.esito) << c.data.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(anno, c.anno) << c.data.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(LeggiAnnoContabile(azienda, c.data, annoSingolo), c.esito);
        EXPECT_EQ(annoSingolo, c.anno);
    }
    Imposta("2027", "01/07/2027", "30/06/2028", "S");
    int anno = 0;
    EXPECT_EQ(anni.Leggi(QDate(2026, 7, 1), anno), AnnoContabileAperto);
    EXPECT_EQ(anno, 2026);
    // With the new parameters the previous year would start on 01/07/2026 and this date would be
    // earlier still; the old ones make it the closed year 2025.
    EXPECT_EQ(anni.Leggi(QDate(2025, 7, 1), anno), AnnoContabileChiuso);

    Imposta("2026", "", "30/06/2027", "S");
    // Building the object on a missing start date does not throw; the error comes back from Leggi.
    const AnniContabili senzaInizio(azienda);
    anno = -1;
    EXPECT_EQ(senzaInizio.Leggi(QDate(2026, 7, 1), anno), AnnoContabileErrato);
    EXPECT_EQ(anno, 0);
}

}  // namespace
