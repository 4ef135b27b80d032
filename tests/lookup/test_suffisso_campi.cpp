#include "frame/lookup/suffisso_campi.h"

#include <gtest/gtest.h>

namespace {

TEST(SuffissoCampi, DallaBaseDalCodiceEDalTasto)
{
    struct Caso {
        QVariant base;
        const char* codice;
        int tasto;
        const char* suffisso;
    };
    const Caso casi[] = {
        // Base left out: F2 adds nothing, other keys the letter of the code.
        {QVariant(), "Cassa", 113, ""},
        {QVariant(), "cassa", 114, "3"},
        {QVariant(), "Gruppo", 120, "1"},
        {QVariant(), "F01", 114, "2"},
        {QVariant(), "A01", 114, "0"},
        {QVariant(), "", -1, "0"},
        // A numeric base.
        {QStringLiteral("5"), "cassa", 114, "5"},
        {QStringLiteral("-2"), "cassa", 113, "2"},
        {QStringLiteral("-4"), "cassa", 113, "0"},
        {QStringLiteral("-2"), "cassa", 114, "3"},
        {QStringLiteral("-2"), "A01", 114, "0"},
        // A family letter as base: kept when the code has none.
        {QStringLiteral("g"), "A01", 114, "1"},
        {QStringLiteral("g"), "cassa", 114, "3"},
        {QStringLiteral("g1"), "cassa", 114, "1"},
        {QStringLiteral("g7"), "A01", 113, "7"},
        // "x": a fixed base.
        {QStringLiteral("xc"), "Cassa", 113, "0"},
        {QStringLiteral("xa"), "abc", 114, "0"},
        {QStringLiteral("xa"), "fab", 114, "2"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(SuffissoCampi(c.base, QString::fromUtf8(c.codice), c.tasto), QString::fromUtf8(c.suffisso))
            << c.base.toString().toStdString() << " " << c.codice << " " << c.tasto;
}

}  // namespace
