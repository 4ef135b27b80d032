/*
 * Checks the tree of VAT lines, their counter-accounts and the items by cost centre and accrual
 * under each, through its keyed lookups, its forwarding accessors and its discount levels. A line
 * is added to the root first, then a counter-account to the line, then further items to the
 * counter-account; an access by key fails if that step was skipped. Accessors such as odImpon
 * return references, so a test writes through one path and reads the same amount back through
 * another. Expected failures are run inside ErroreDi, and the number it returns is compared with
 * the constants below.
 */
#include "engines/footer/scive.h"
#include "tests/footer/stampavaluta.h"
#include "tests/support/erroredi.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr long Mancante = 5;
constexpr long Doppia = 457;
constexpr long FuoriIntervallo = 9;

Currency C(double valore)
{
    return Currency::fromDouble(valore);
}

TEST(AlberoIva, ChiaviSenzaRiguardoAlleMaiuscole)
{
    scIve ive;
    ive.AddIva(QStringLiteral("a22"));
    EXPECT_TRUE(ive.obEsiste(QStringLiteral("A22")));
    EXPECT_EQ(ErroreDi([&] { ive.AddIva(QStringLiteral("A22")); }), Doppia);
    EXPECT_EQ(ive.ocCollIva.Conta(), 1);
    // The line keeps the spelling it was first added with; the lookup key ignores case, the stored
    // code does not change.
    EXPECT_EQ(ive.ogIva(QStringLiteral("A22")).osIva, QStringLiteral("a22"));

    scIva& riga = ive.ogIva(QStringLiteral("a22"));
    riga.AddControP(QStringLiteral("04a"), QStringLiteral("cc"), QString());
    EXPECT_TRUE(riga.obCPEsiste(QStringLiteral("04A")));
    EXPECT_TRUE(riga.obCdcCompEsiste(QStringLiteral("04A"), QStringLiteral("CC"), QString()));
    // The account alone decides the duplicate: an empty centre instead of "cc" does not make it a
    // new counter-account.
    EXPECT_EQ(ErroreDi([&] { riga.AddControP(QStringLiteral("04A"), QString(), QString()); }), Doppia);
    // AddControP above already created the item for this centre, so adding it again fails.
    EXPECT_EQ(ErroreDi([&] { riga.AddCdcComp(QStringLiteral("04A"), QStringLiteral("CC"), QString()); }), Doppia);
    EXPECT_EQ(riga.ogControp(QStringLiteral("04a")).ocCdcCompetenza.Conta(), 1);
}

// Every access with a key that is not in the tree fails with the missing-key
// error; none creates an item or answers a default.
TEST(AlberoIva, ChiaveMancanteSollevaErrore)
{
    scIve ive;
    ive.AddIva(QStringLiteral("22"));
    scIva& riga = ive.ogIva(QStringLiteral("22"));
    riga.AddControP(QStringLiteral("0401"), QStringLiteral("C1"), QStringLiteral("G01/01/2024"));

    // Each access is wrapped in a function so that it runs inside ErroreDi, not while the table is
    // being built.
    const std::pair<const char*, std::function<void()>> accessi[] = {
        {"ogIva", [&] { ive.ogIva(QStringLiteral("10")); }},
        {"forwarder", [&] { ive.odImpon(QStringLiteral("10")) = C(1); }},
        {"odMerceSco", [&] { ive.odMerceSco(QStringLiteral("10"), 1); }},
        {"ogControp", [&] { riga.ogControp(QStringLiteral("0402")); }},
        {"AddCdcComp conto mancante", [&] { riga.AddCdcComp(QStringLiteral("0402"), QString(), QString()); }},
        {"obCdcCompEsiste conto mancante", [&] { riga.obCdcCompEsiste(QStringLiteral("0402"), QString(), QString()); }},
        {"odCP centro mancante",
         [&] { riga.odCPImpon(QStringLiteral("0401"), false, QStringLiteral("C2"), QString()); }},
        {"ogCdcComp", [&] { riga.ogCdcComp(QStringLiteral("0401"), QString(), QString()); }},
    };
    for (const auto& [nome, accesso] : accessi) EXPECT_EQ(ErroreDi(accesso), Mancante) << nome;
    EXPECT_EQ(ive.ocCollIva.Conta(), 1);
    EXPECT_EQ(riga.ocCollControPte.Conta(), 1);
    // The counter-account answers for its own items without raising.
    EXPECT_FALSE(riga.ogControp(QStringLiteral("0401")).obCdcCompEsiste(QStringLiteral("C2"), QString()));
}

TEST(AlberoIva, ContropartitaNasceConLaSuaVoce)
{
    scIva riga;
    riga.AddControP(QStringLiteral("0401"), QString(), QString());
    const scControP& conto = riga.ogControp(QStringLiteral("0401"));
    ASSERT_EQ(conto.ocCdcCompetenza.Conta(), 1);
    EXPECT_EQ(conto.ocCdcCompetenza.Primo().osKey, QStringLiteral("CD"));

    riga.AddCdcComp(QStringLiteral("0401"), QStringLiteral("C1"), QStringLiteral("M01/01/202431/12/2024"));
    // The key is "C", the centre, "D", then the accrual text; with both empty it shrinks to the
    // "CD" checked above.
    EXPECT_EQ(conto.ocCdcCompetenza.Ultimo().osKey, QStringLiteral("CC1DM01/01/202431/12/2024"));
    EXPECT_EQ(conto.ocCdcCompetenza.Ultimo().osCentroDiCosto, QStringLiteral("C1"));
}

// pbConto True reaches the counter-account's own amount whatever centre and
// accrual say; False reaches the item of that centre and accrual.
TEST(AlberoIva, AccessoContropartitaEVoce)
{
    scIva riga;
    riga.AddControP(QStringLiteral("0401"), QStringLiteral("C1"), QString());
    riga.odCPImpon(QStringLiteral("0401"), true, QStringLiteral("X"), QStringLiteral("Y")) = C(10);
    // The += also shows that a new item starts from zero, since 4 is read back below.
    riga.odCPImpon(QStringLiteral("0401"), false, QStringLiteral("C1"), QString()) += C(4);
    riga.odCPSIvaOmaggioT(QStringLiteral("0401"), true) = C(2);
    EXPECT_EQ(riga.ogControp(QStringLiteral("0401")).odImpon, C(10));
    EXPECT_EQ(riga.ogCdcComp(QStringLiteral("0401"), QStringLiteral("C1"), QString()).odImpon, C(4));
    EXPECT_EQ(riga.ogControp(QStringLiteral("0401")).odIvaOmaggioT, C(2));
}

TEST(AlberoIva, MerceAiLivelliDiSconto)
{
    scIva riga;
    riga.odMerce = C(7);
    // No level prepared: every level reads the goods, level 0 included.
    for (int16_t livello : {0, 1, 5}) EXPECT_EQ(riga.odMerceSco(livello), 7.0) << livello;
    EXPECT_EQ(ErroreDi([&] { riga.odMerceSco(1, 3.0); }), FuoriIntervallo);

    riga.PrepMerceSco(2);
    riga.odMerceSco(1, 10.0);
    riga.odMerceSco(2, 20.0);
    // Growing from 2 to 4 levels keeps levels 1 and 2 and fills 3 and 4 with the last one, 20.
    riga.PrepMerceSco(4);
    EXPECT_EQ(riga.oiNumSconti, 4);
    EXPECT_EQ(riga.odMerceSco(1), 10.0);
    EXPECT_EQ(riga.odMerceSco(3), 20.0);
    EXPECT_EQ(riga.odMerceSco(4), 20.0);
    // Reading past the prepared levels falls back to the goods, 7, whereas writing there fails, as
    // checked below.
    EXPECT_EQ(riga.odMerceSco(5), 7.0);
    // Asking for fewer levels than exist changes nothing: the count stays 4 and level 4 keeps its
    // 20.
    riga.PrepMerceSco(3);
    EXPECT_EQ(riga.oiNumSconti, 4);
    EXPECT_EQ(riga.odMerceSco(4), 20.0);
    EXPECT_EQ(ErroreDi([&] { riga.odMerceSco(-1); }), FuoriIntervallo);
    EXPECT_EQ(ErroreDi([&] { riga.odMerceSco(5, 1.0); }), FuoriIntervallo);
}

TEST(AlberoIva, OrdineDiInserimentoERimozione)
{
    scIve ive;
    for (const char* codice : {"22", "04", "E1", "10"}) ive.AddIva(QString::fromLatin1(codice));
    ive.ocCollIva.Rimuovi(QStringLiteral("e1"));
    QStringList visti;
    for (const scIva& riga : ive.ocCollIva) visti << riga.osIva;
    EXPECT_EQ(visti, QStringList({"22", "04", "10"}));
    // "10" came after the removed line, so this checks that lookup by key still finds an item
    // whose position has shifted.
    EXPECT_EQ(ive.ogIva(QStringLiteral("10")).osIva, QStringLiteral("10"));

    scIva& riga = ive.ogIva(QStringLiteral("04"));
    for (const char* conto : {"B", "A", "C"}) riga.AddControP(QString::fromLatin1(conto), QString(), QString());
    // Z goes in before M so that sorted keys would give a different order from insertion; "CD"
    // leads because AddControP created it.
    riga.AddCdcComp(QStringLiteral("A"), QStringLiteral("Z"), QString());
    riga.AddCdcComp(QStringLiteral("A"), QStringLiteral("M"), QString());
    QStringList conti;
    for (const scControP& conto : riga.ocCollControPte) conti << conto.osConto;
    EXPECT_EQ(conti, QStringList({"B", "A", "C"}));
    QStringList voci;
    for (const scControPCDCComp& voce : riga.ogControp(QStringLiteral("A")).ocCdcCompetenza) voci << voce.osKey;
    EXPECT_EQ(voci, QStringList({"CD", "CZD", "CMD"}));

    ive.Clear();
    EXPECT_EQ(ive.ocCollIva.Conta(), 0);
    // The keys must go together with the items, or a cleared tree would still report its codes as
    // present.
    for (const char* codice : {"22", "04", "E1", "10"}) EXPECT_FALSE(ive.obEsiste(QString::fromLatin1(codice)));
}

}  // namespace
