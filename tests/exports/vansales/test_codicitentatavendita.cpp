/*
 * Feeds rows of codes to CodiciDiUnTipo and checks the two tables it builds, one of values and one
 * of descriptions. Value and description are passed as functions, so the test can count how often
 * a value is really read. The two tables share their keys, which is how each value is paired with
 * its description.
 */
#include "jobs/exports/vansales/run/codicitentatavendita.h"

#include <gtest/gtest.h>

namespace {

struct RigaCodici {
    QString codice;
    QString elenco;
    QString descrizione;
};

}  // namespace

// The code tables list each code once, with the value and description of the
// first row that had it, whatever case the later rows write it in; a code met
// again is not read again.
TEST(CodiciDiUnTipo, OgniCodiceUnaVoltaConValoreEDescrizioneDellaPrimaRiga)
{
    // In the last case the first row has an empty value, yet it still claims code "22": the later
    // row with a value is ignored.
    const struct {
        const char* caso;
        QList<RigaCodici> righe;
        QStringList elencati;
        QStringList descrizioni;
    } casi[] = {
        {"codici diversi nell'ordine letto",
         {{"TV30", "TV30", "Rimessa 30"}, {"TV60", "TV60", "Rimessa 60"}},
         {"TV30", "TV60"},
         {"Rimessa 30", "Rimessa 60"}},
        {"lo stesso codice ripetuto",
         {{"TV30", "TV30", "Rimessa 30"}, {"TV30", "altro", "Altra"}, {"TV30", "altro", "Altra"}},
         {"TV30"},
         {"Rimessa 30"}},
        {"lo stesso codice in maiuscolo e minuscolo",
         {{"tv30", "tv30", "minuscolo"}, {"TV30", "TV30", "maiuscolo"}, {"Tv30", "Tv30", "misto"}},
         {"tv30"},
         {"minuscolo"}},
        {"un codice senza valore da elencare",
         {{"22", "", "Aliquota 22"}, {"22", "22", "Aliquota 22 bis"}},
         {""},
         {"Aliquota 22"}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        CodiciDiUnTipo codici;
        int letture = 0;
        for (const RigaCodici& riga : caso.righe) {
            codici.Aggiungi(
                riga.codice,
                [&] {
                    // Only value readings are counted, not those of the description.
                    ++letture;
                    return riga.elenco;
                },
                [&] { return riga.descrizione; });
        }
        QStringList elencati;
        QStringList descrizioni;
        for (const ElemZonpak& elemento : codici.Codici().Elementi()) {
            elencati << elemento.Valore.toString();
            descrizioni << codici.Descrizioni().LeggiValore(elemento.Chiave).toString();
        }
        EXPECT_EQ(elencati, caso.elencati);
        EXPECT_EQ(descrizioni, caso.descrizioni);
        // This comparison is case-sensitive, so "tv30", "TV30" and "Tv30" allow three readings
        // although one code is listed, while "TV30" three times allows one.
        QStringList distinti;
        for (const RigaCodici& riga : caso.righe) {
            if (!distinti.contains(riga.codice)) distinti << riga.codice;
        }
        EXPECT_EQ(letture, distinti.size()) << "un codice già letto tale e quale è stato letto di nuovo";
    }
}
