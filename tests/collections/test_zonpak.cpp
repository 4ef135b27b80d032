/*
 * Checks a keyed collection that keeps insertion order and finds keys whatever their case.
 * Elements are written through ImpostaValore or Aggiungi and read back by key, while chiavi lists
 * the stored spellings in order.
 */
#include "platform/collections/zonpak.h"

#include <gtest/gtest.h>

namespace {

QStringList chiavi(const Zonpak& z)
{
    QStringList elenco;
    for (const ElemZonpak& e : z.Elementi()) elenco << e.Chiave;
    return elenco;
}

TEST(Zonpak, OrdineDiInserimentoEChiaviSenzaRiguardoAlleMaiuscole)
{
    Zonpak iva;
    iva.ImpostaValore("22", 100.0);
    iva.ImpostaValore("~§~Ç", 5.0);
    iva.ImpostaValore("4", 10.0);
    EXPECT_EQ(chiavi(iva), (QStringList{"22", "~§~Ç", "4"}));

    // The case rule goes beyond ASCII: ç finds the element stored under Ç.
    EXPECT_TRUE(iva.Esiste("~§~ç"));
    EXPECT_EQ(iva.LeggiValore("~§~ç").toDouble(), 5.0);
    EXPECT_FALSE(iva.Esiste("10"));
    EXPECT_FALSE(iva.LeggiValore("10").isValid());
}

TEST(Zonpak, ImpostaValoreCreaPoiSostituisce)
{
    Zonpak conti;
    conti.ImpostaValore("0102000123", 10);
    conti.ImpostaValore("C01D2026", 1);
    conti.ImpostaValore("c01d2026", 2);
    EXPECT_EQ(conti.Conta(), 2);
    EXPECT_EQ(conti.LeggiValore("C01D2026").toInt(), 2);
    // The element keeps the key it was created with and its place.
    EXPECT_EQ(chiavi(conti), (QStringList{"0102000123", "C01D2026"}));

    // Unlike ImpostaValore, Aggiungi refuses a key already present and leaves its value alone; it
    // takes the value first, then the key.
    EXPECT_FALSE(conti.Aggiungi(99, "C01d2026"));
    EXPECT_EQ(conti.LeggiValore("C01D2026").toInt(), 2);
    EXPECT_TRUE(conti.Aggiungi(7, "Nuovo"));
    EXPECT_EQ(chiavi(conti).last(), QStringLiteral("Nuovo"));

    conti.Svuota();
    EXPECT_EQ(conti.Conta(), 0);
    EXPECT_FALSE(conti.Esiste("Nuovo"));
    // Emptying also forgets the old spelling, so the key is now kept in lower case.
    conti.ImpostaValore("nuovo", 1);
    EXPECT_EQ(chiavi(conti), QStringList{"nuovo"});
}

}  // namespace
