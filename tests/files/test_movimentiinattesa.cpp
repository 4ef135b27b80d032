/*
 * Checks that MovimentiInAttesa gives back the movements it was given, unchanged and in the order
 * they were added. Movimento builds a movement from its index alone, so a reading callback can
 * rebuild the expected one from a running counter instead of keeping a copy. Uguali then compares
 * the two part by part, including the differences that plain equality hides.
 */
#include "frame/files/movimentiinattesa.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// A movement whose every part depends on `i`: keys of several kinds, lines
// of varied length (some longer than the blocks the file is written in),
// reasons and master record codes with null, empty and accented texts.
MovimentoInAttesa Movimento(int i)
{
    MovimentoInAttesa m;
    // The kinds of key differ in type and length: two integers of different width, text with a
    // number, a date with a null that still has type int, and a single double.
    switch (i % 4) {
    case 0: m.chiave = {2024, qlonglong(i) * 1000003}; break;
    case 1: m.chiave = {QStringLiteral("FT"), i}; break;
    case 2: m.chiave = {QDate(2024, 1, 1).addDays(i % 300), QVariant(QMetaType::fromType<int>())}; break;
    default: m.chiave = {2.5 * i}; break;
    }
    m.file = i % 3;
    // Indexes 7, 507, 1007 and so on get lines of about 1.5 million bytes; the others get 40 to
    // 239.
    m.linee = QByteArray(i % 500 == 7 ? 1500000 + i : 40 + i % 200, char('a' + i % 26));
    // There are three states: 1 has a text, 6 has a reason that is present but null, and 2 has no
    // reason.
    if (i % 5 == 1) m.motivo = i % 2 ? QStringLiteral("conto 06 01 %1 inesistente (è così)").arg(i) : QString();
    for (int a = 0; a < i % 4; ++a) {
        m.anagrafiche.append({QStringLiteral("PianoConti"), QString::number(a), QString(), QLatin1String("")});
    }
    return m;
}

// A failed ASSERT leaves only this function, so the reading that called it goes on to the next
// movement.
void Uguali(const MovimentoInAttesa& letto, const MovimentoInAttesa& atteso, bool anagrafiche)
{
    ASSERT_EQ(letto.chiave.size(), atteso.chiave.size());
    for (qsizetype k = 0; k < atteso.chiave.size(); ++k) {
        // QVariant equality can convert between numeric types, and a null QString equals an empty
        // one, so type and nullness are checked apart from the value.
        EXPECT_EQ(letto.chiave[k].metaType(), atteso.chiave[k].metaType());
        EXPECT_EQ(letto.chiave[k].isNull(), atteso.chiave[k].isNull());
        EXPECT_EQ(letto.chiave[k], atteso.chiave[k]);
    }
    EXPECT_EQ(letto.file, atteso.file);
    EXPECT_EQ(letto.linee, atteso.linee);
    ASSERT_EQ(letto.motivo.has_value(), atteso.motivo.has_value());
    if (atteso.motivo) {
        EXPECT_EQ(*letto.motivo, *atteso.motivo);
        EXPECT_EQ(letto.motivo->isNull(), atteso.motivo->isNull());
    }
    if (!anagrafiche) {
        EXPECT_TRUE(letto.anagrafiche.isEmpty());
        return;
    }
    ASSERT_EQ(letto.anagrafiche, atteso.anagrafiche);
    for (qsizetype a = 0; a < atteso.anagrafiche.size(); ++a) {
        for (qsizetype p = 0; p < atteso.anagrafiche[a].size(); ++p) {
            EXPECT_EQ(letto.anagrafiche[a][p].isNull(), atteso.anagrafiche[a][p].isNull());
        }
    }
}

TEST(MovimentiInAttesa, RiletteTutteUgualiENellOrdineConOSenzaAnagrafiche)
{
    for (const int numero : {0, 1, 3, 2000}) {
        MovimentiInAttesa attesa;
        for (int i = 0; i < numero; ++i) attesa.Aggiungi(Movimento(i));
        EXPECT_EQ(attesa.Numero(), numero);
        // The same store is read twice, so a reading must not use up the movements.
        for (const bool anagrafiche : {true, false}) {
            int letti = 0;
            attesa.Rileggi(anagrafiche,
                           [&](const MovimentoInAttesa& m) { Uguali(m, Movimento(letti++), anagrafiche); });
            // Without this count a reading that never called back would pass.
            EXPECT_EQ(letti, numero);
        }
    }
}

TEST(MovimentiInAttesa, AggiuntiDopoUnaRiletturaVengonoDopoIPrimi)
{
    MovimentiInAttesa attesa;
    for (int i = 0; i < 30; ++i) attesa.Aggiungi(Movimento(i));
    // A full reading between the two groups shows that later additions go to the end, wherever the
    // reading left off.
    attesa.Rileggi(true, [](const MovimentoInAttesa&) {});
    for (int i = 30; i < 60; ++i) attesa.Aggiungi(Movimento(i));
    int letti = 0;
    attesa.Rileggi(true, [&](const MovimentoInAttesa& m) { Uguali(m, Movimento(letti++), true); });
    EXPECT_EQ(letti, 60);
}

}  // namespace
