/*
 * Checks amount arithmetic against tables of worked results: VAT added and taken out, discounts
 * applied and undone, line values, comparison after rounding, and percentages that code a rate and
 * a share in one number. Table rows run through loops, and several double results are repeated
 * with Currency so that both overloads stay in step. VAT rounding also depends on a global
 * setting, which the VAT tests change through a scoped guard.
 */
#include "frame/arith/confronta_importi.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/iva.h"
#include "frame/arith/percentuale_piede.h"
#include "frame/arith/sconti.h"
#include "platform/util/errore.h"

#include <gtest/gtest.h>

namespace {

// Sets the personal VAT rounding setting for one test.
class ArrotIvaEuro {
public:
    // Saves the global before the body overwrites it; the destructor puts it back even when an
    // expectation fails or the tested call throws.
    explicit ArrotIvaEuro(const char* valore) : m_prima(gsArrotIvaEuro)
    {
        gsArrotIvaEuro = QString::fromLatin1(valore);
    }
    ~ArrotIvaEuro() { gsArrotIvaEuro = m_prima; }

private:
    QString m_prima;
};

Currency C(double valore)
{
    return Currency::fromDouble(valore);
}

struct CasoIva {
    const char* arrotIvaEuro;
    double importo;
    double aliquota;
    int decimali;
    double atteso;
};

TEST(Iva, CalcolaIvaSuDoubleECurrency)
{
    // 22 % of 10.01 is 2.2022: "A" gives the nearest cent, 2.20, while "S" goes up to 2.21. With 0
    // decimals "A" also goes away from zero, giving 3. Lower case counts as upper case.
    const CasoIva casi[] = {
        {"A", 100, 22, 2, 22},       {"S", 10.01, 22, 2, 2.21},  // 2.2022 away from zero
        {"s", -10.01, 22, 2, -2.21}, {"A", 10.01, 22, 2, 2.2},
        {"A", 0.25, 10, 2, 0.03},                             // exact half 0.025
        {"A", -0.25, 10, 2, -0.03},  {"A", 10.01, 22, 0, 3},  // fewer than 2 decimals: away from zero
        {"A", -10.01, 22, 0, -3},    {"A", 1936.27, 22, 0, 426},
        {"A", 10, 5.5, 2, 0.55},     {"A", 1234567.89, 22, 2, 271604.94},  // 271604.9358
    };
    for (const auto& c : casi) {
        // Built inside the loop, so the earlier setting is back before the next row sets its own.
        ArrotIvaEuro impostazione(c.arrotIvaEuro);
        EXPECT_EQ(CalcolaIva(c.importo, c.aliquota, c.decimali), c.atteso) << c.importo << " " << c.arrotIvaEuro;
        EXPECT_EQ(CalcolaIva(C(c.importo), c.aliquota, c.decimali), C(c.atteso)) << c.importo << " " << c.arrotIvaEuro;
    }
}

TEST(Iva, ScorporaIvaNonSuperaMaiIlLordo)
{
    // Here importo is the gross and atteso the net. For 0.30, 0.30 / 1.22 = 0.2459 rounds to 0.25,
    // whose VAT of 0.055 rounds to 0.06; the sum of 0.31 exceeds the gross, so the net drops to
    // 0.24.
    const CasoIva casi[] = {
        {"A", 122, 22, 2, 100},   {"A", 0.30, 22, 2, 0.24},  // 0.25 + 0.06 would give 0.31
        {"A", 0.05, 10, 2, 0.04}, {"A", 0.31, 22, 2, 0.25},  // 0.25 + 0.06 = 0.31: the nearest stays
        {"S", 100, 22, 2, 81.96},                            // truncated: 81.967...
        {"A", 100, 22, 0, 81},    {"A", 10.123456, 0, 2, 10.123456},
    };
    for (const auto& c : casi) {
        ArrotIvaEuro impostazione(c.arrotIvaEuro);
        EXPECT_EQ(ScorporaIva(c.importo, c.aliquota, c.decimali), c.atteso) << c.importo;
        if (c.aliquota != 0) {
            EXPECT_EQ(ScorporaIva(C(c.importo), c.aliquota, c.decimali), C(c.atteso)) << c.importo;
        }
    }
}

TEST(Iva, AggiungiIvaArrotondaPrimaLImporto)
{
    ArrotIvaEuro impostazione("A");
    EXPECT_EQ(AggiungiIva(100.0, 22, 2, QStringLiteral("A")), 122);
    EXPECT_EQ(AggiungiIva(10.005, 22, 2, QStringLiteral("A")), 12.21);  // 10.01 + 2.20
    EXPECT_EQ(AggiungiIva(10.009, 22, 2, QStringLiteral("T")), 12.2);   // 10.00 + 2.20
    EXPECT_EQ(AggiungiIva(C(10.005), 22, 2, QStringLiteral("A")), C(12.21));
    // A zero rate returns the amount as it came, without even the first rounding.
    EXPECT_EQ(AggiungiIva(10.12345, 0, 2, QStringLiteral("A")), 10.12345);
}

struct CasoSconto {
    double valore;
    double percentuale;
    int decimali;
    // With -1 the result is rounded to decimali; with 0 a worked-out discount keeps eight decimals
    // instead.
    int arrotonda;
    double atteso;
};

TEST(Sconti, ApplicaETogliSconto)
{
    const CasoSconto applica[] = {
        {100, 100, 2, -1, 0},
        {100, 10, 2, -1, 90},
        {100, -10, 2, -1, 110},
        {10.05, 50, 1, -1, 5.0},              // 5.025 -> 5.0
        {1, 33.333333333, 2, 0, 0.66666667},  // eight decimals
    };
    for (const auto& c : applica) {
        EXPECT_EQ(ApplicaSconto(c.valore, c.percentuale, c.decimali, c.arrotonda), c.atteso) << c.valore;
        // The last two arguments are in the opposite order from ApplicaSconto; both are ints, so a
        // swap would compile silently.
        EXPECT_EQ(ValoreScontato(c.valore, c.percentuale, c.arrotonda, c.decimali), c.atteso) << c.valore;
    }
    EXPECT_EQ(ApplicaSconto(C(19.99), 15, 2, -1), C(16.99));  // 16.9915

    // Undoing 10 % divides by 0.9, so 90 gives 100. A 100 % discount cannot be undone that way:
    // the value comes back unchanged, rounded only when arrotonda is -1.
    const CasoSconto togli[] = {
        {90, 10, 2, -1, 100},        {50, 100, 2, -1, 50},
        {50.126, 100, 2, -1, 50.13}, {50.123456789, 100, 2, 0, 50.123456789},
        {10, 3, 2, -1, 10.31},       {10, 3, 2, 0, 10.30927835},
    };
    for (const auto& c : togli) {
        EXPECT_EQ(TogliSconto(c.valore, c.percentuale, c.decimali, c.arrotonda), c.atteso) << c.valore;
        EXPECT_EQ(ValoreLordoSconto(c.valore, c.percentuale, c.arrotonda, c.decimali), c.atteso) << c.valore;
    }
    EXPECT_EQ(TogliSconto(C(90), 10, 2, -1), C(100));
    EXPECT_EQ(DecimaliMoneta(QStringLiteral("USD"), 3), 3);
}

TEST(Sconti, ValoriDiRiga)
{
    EXPECT_EQ(ImportoRigaScontato(10.5, 3, 10, -1, 2), 28.35);  // 3 x 9.45
    // With arrotonda 0 the two decimals are not applied, so 3 x 0.333 stays 0.999.
    EXPECT_EQ(ImportoRigaScontato(C(0.333), 3, 0, 0, 2), C(0.999));
    EXPECT_EQ(PrezzoLordoDaImporto(200.0, 2, 10, -1, 2), 111.11);
    // 10 / 3 = 3.33; the 100 % discount leaves the unit price as it is.
    EXPECT_EQ(PrezzoLordoDaImporto(C(10), 3, 100, -1, 2), C(3.33));
    try {
        // A zero quantity must throw error 11; FAIL is reached only if nothing is thrown.
        PrezzoLordoDaImporto(200.0, 0, 10, -1, 2);
        FAIL() << "attesa la divisione per zero";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), 11);
    }
}

TEST(ConfrontaImporti, ArrotondaPrimaDiConfrontare)
{
    EXPECT_EQ(ConfrontaImporti(1.004, 1.001, -2), 0);
    // The nearest double to 1.005 lies just below it, yet the half must still round up to 1.01.
    EXPECT_EQ(ConfrontaImporti(1.005, 1.0, -2), 1);
    EXPECT_EQ(ConfrontaImporti(0.1 + 0.2, 0.3, -8), 0);
    EXPECT_EQ(ConfrontaImporti(-0.000000006, 0.0, -8), -1);
    EXPECT_EQ(ConfrontaImporti(C(1.0049), C(1), -2), 0);
    EXPECT_EQ(ConfrontaImporti(QVariant(QStringLiteral("12,5")), QVariant(12.5), -2), 0);
    // Text is read with a dot for thousands and a comma for decimals.
    EXPECT_EQ(ConfrontaImporti(QVariant(QStringLiteral("1.234,565")), QVariant(1234.57), -2), 0);
    EXPECT_EQ(ConfrontaImporti(QVariant::fromValue(C(2.5)), QVariant(3), 0), 0);
    EXPECT_THROW(ConfrontaImporti(QVariant(QStringLiteral("abc")), QVariant(1), -2), ErroreRuntime);
}

TEST(ConfrontaImporti, SecondoValoreNull)
{
    // A typed null, distinct from the invalid QVariant(). As second value it equals only an empty
    // string in these cases; even null against null gives 1.
    const QVariant nullo(QMetaType::fromType<double>());
    EXPECT_EQ(ConfrontaImporti(QVariant(QString()), nullo, -2), 0);
    EXPECT_EQ(ConfrontaImporti(QVariant(), nullo, -2), 1);
    EXPECT_EQ(ConfrontaImporti(QVariant(QString()), QVariant(), -2), 0);
    EXPECT_EQ(ConfrontaImporti(QVariant(0), nullo, -2), 1);
    EXPECT_EQ(ConfrontaImporti(nullo, nullo, -2), 1);
    EXPECT_EQ(ConfrontaImporti(QVariant(QStringLiteral("x")), QVariant(), -2), 1);
}

TEST(PercentualePiede, PercentualeSempliceECodificata)
{
    // From 100 up the percentage is coded: 2000.5 is a rate of 2000 / 100 = 20 on a share of 0.5,
    // or 50 %. Below 100 it is a plain rate.
    struct Caso {
        double importo;
        double percentuale;
        double ritenuta;
        double importoDopo;
    } casi[] = {
        {1000, 20, 200, 1000},
        {1000, 2000.5, 100, 500},          // 20 % of half
        {1000, 2000, 200, 1000},           // no share: the whole amount
        {1000, 100, 10, 1000},             // 1 % of the whole
        {333.33, 2000.5, 33.334, 166.67},  // the half rounded first
        {1000.005, 2000, 200.002, 1000.01},
        {999.99, 99.99999999, 999.989999900001, 999.99},
    };
    for (const auto& c : casi) {
        // The call writes the rounded share back into importo, so each row needs its own copy.
        Currency importo = C(c.importo);
        EXPECT_DOUBLE_EQ(PercentualePiede(importo, c.percentuale, 2), c.ritenuta) << c.percentuale;
        EXPECT_EQ(importo, C(c.importoDopo)) << c.percentuale;
    }
}

TEST(PercentualePiede, ScomponiPercentuale)
{
    struct Caso {
        double percentuale;
        double aliquota;
        double quota;
    } casi[] = {{2000.5, 20, 50}, {2000, 20, 100}, {1500.255, 15, 25.5}, {100, 1, 100}, {2000.99999, 20, 100}};
    for (const auto& c : casi) {
        // Starts at -1, which no row expects, so an output left unset fails.
        double aliquota = -1;
        double quota = -1;
        ScomponiPercentuale(c.percentuale, aliquota, quota);
        EXPECT_EQ(aliquota, c.aliquota) << c.percentuale;
        EXPECT_EQ(quota, c.quota) << c.percentuale;
    }
}

}  // namespace
