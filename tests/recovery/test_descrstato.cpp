/*
 * Runs the functions that turn a journal phase code into its Italian description through one table
 * of cases, then checks one padded code on its own. Each row carries the function to call, so the
 * same code can be tried against several tables, where its meaning differs or is absent.
 */
#include "jobs/recovery/run/descrstato.h"

#include <gtest/gtest.h>

namespace {

struct CasoStato {
    QString (*descrizione)(const QString&);
    const char* stato;
    const char* testo;
};

TEST(DescrStato, OgniTabellaDaIlSuoTestoSenzaRiguardoAlleMaiuscole)
{
    // "e" and "b" must find their text in lower case, while "33" must give nothing although "3" is
    // known, so a code counts as a whole. Trailing and double blanks in the expected texts are
    // part of the comparison.
    const CasoStato casi[] = {
        {DescrStatoFat, "0", "Lock iniziale della testata"},
        {DescrStatoFat, "3", "Inizio dell'aggiornamento dei dettagli "},
        {DescrStatoFat, "e", "Creazione delle provvigioni agenti"},
        {DescrStatoFat, "b", "Cancellazione dei dettagli prima di aggiornare con quelli nel file di appoggio"},
        {DescrStatoFat, "F", ""},
        {DescrStatoFat, "f", ""},
        {DescrStatoFat, "33", ""},
        {DescrStatoFat, "", ""},
        {DescrStatoRipFat, "g", "Cancellazione delle provvigioni agenti"},
        {DescrStatoRipFat, "4", "Ripristino: Aggiornamento testata"},
        {DescrStatoRipFat, "7", ""},
        {DescrStatoEvaDdt, "5", "Evasione Ddt. Blocco DDT per inizio evasione."},
        {DescrStatoEvaDdt, "0", "Evasione Ddt. Blocco FATTURA per evasione Ddt."},
        {DescrStatoEvaDdt, "1", ""},
        {DescrStatoDdt, "0", "Lock  iniziale della testata del DDT"},
        {DescrStatoDdt, "5", "Lock  iniziale della testata del DDT"},
        {DescrStatoDdt, "4", "Tolgo il flag di stampato nella testata del Ddt."},
        {DescrStatoDdt, "E", ""},
        {DescrStatoRipDdt, "0", "Ripristino: Lock iniziale della testata del DDT"},
        {DescrStatoRipDdt, "C", ""},
        {DescrStatoMov, "0", "Creazione file d'appoggio"},
        {DescrStatoMov, "c", "Creazione Dettagli Movimento collegato di trasformazione"},
        {DescrStatoMov, "8", "Cambio testata per Ricalcolo Prezzi: Dettagli in disaggiornamento"},
        {DescrStatoMov, "D", ""},
        {DescrStatoMov, "", ""},
    };
    // The message on failure shows only the code; the expected text tells which function's row it
    // was.
    for (const CasoStato& caso : casi)
        EXPECT_EQ(caso.descrizione(QString::fromLatin1(caso.stato)), QString::fromUtf8(caso.testo)) << caso.stato;
}

TEST(DescrStato, UnCodiceCircondatoDaSpaziSiLeggeComeIlGiornaleLoLegge)
{
    // The blanks around "7" must not turn a known code into an unknown one, which would give an
    // empty text.
    EXPECT_EQ(DescrStatoFat(QStringLiteral(" 7 ")), QStringLiteral("Gestione dettagli"));
}

}  // namespace
