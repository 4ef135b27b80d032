/*
 * Feeds argument lists to LeggiOpzioni and compares the message it returns, where an empty text
 * means the line was accepted. A second step reads the first, valid list again and checks the
 * values stored in the options.
 */
#include "tools/demogen/opzioni.h"

#include <gtest/gtest.h>

TEST(OpzioniDemo, RigaDiComando)
{
    struct Caso {
        QStringList argomenti;
        QString errore;
    };
    // The document count is tried at 100000, which passes, and just outside the range at 0 and
    // 100001. Messages about a bad value end with the text as typed, so "dieci" is quoted back
    // unchanged.
    const QList<Caso> casi = {
        {{"--azienda", "a.db", "--documenti", "100000", "--seme", "9", "--anno", "2025", "--menu", "m.db"}, ""},
        {{"--documenti", "10"}, "Indicare il database dell'azienda con --azienda"},
        {{"--azienda", "a.db"}, "Indicare il numero di documenti con --documenti"},
        {{"--azienda", "a.db", "--documenti", "0"}, "Il numero di documenti deve essere compreso tra 1 e 100000: 0"},
        {{"--azienda", "a.db", "--documenti", "100001"},
         "Il numero di documenti deve essere compreso tra 1 e 100000: 100001"},
        {{"--azienda", "a.db", "--documenti", "dieci"},
         "Il numero di documenti deve essere compreso tra 1 e 100000: dieci"},
        {{"--azienda", "a.db", "--documenti", "5", "--seme", "-1"},
         "Il seme deve essere un numero intero non negativo: -1"},
        {{"--azienda", "a.db", "--documenti", "5", "--anno", "24"}, "L'anno deve essere compreso tra 1990 e 2099: 24"},
        {{"--azienda", "a.db", "--documenti"}, "Manca il valore dell'opzione --documenti"},
        {{"--azienda", "a.db", "--documenti", "5", "--righe", "3"}, "Opzione sconosciuta: --righe"},
        {{"--azienda", "a.db", "--documenti", "5", "--anni", "0"},
         "Il numero di anni deve essere compreso tra 1 e 10: 0"},
        {{"--azienda", "a.db", "--documenti", "5", "--anni", "1"}, ""},
    };
    for (const Caso& caso : casi) {
        // Fresh options for each case keep values read from one line out of the next.
        OpzioniDemo opzioni;
        EXPECT_EQ(LeggiOpzioni(caso.argomenti, opzioni), caso.errore) << caso.argomenti.join(' ').toStdString();
    }
    OpzioniDemo opzioni;
    // Stops the test if the line is refused, since the fields below would then mean nothing.
    ASSERT_EQ(LeggiOpzioni(casi[0].argomenti, opzioni), "");
    EXPECT_EQ(opzioni.documenti, 100000);
    EXPECT_EQ(opzioni.seme, 9u);
    EXPECT_EQ(opzioni.anno, 2025);
    EXPECT_EQ(opzioni.menu, "m.db");
    // This line has no --anni, so 3 is the value that holds when the option is absent.
    EXPECT_EQ(opzioni.anni, 3);
}
