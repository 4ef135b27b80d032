/*
 * Checks how an interrupted job's dialog, kind and phase pick its recovery step, without running a
 * step or touching a database. One test feeds fixed triples to PassoDi and compares the step
 * names. Another goes the opposite way: it takes the entries RamiPasso lists and asks PassoDi for
 * each one's step, so list and dispatcher cannot drift apart unnoticed. The ledger entries from
 * RamiPassoContab are compared as text only.
 */
#include "jobs/recovery/run/eseguipasso.h"
#include "jobs/recovery/run/passicontab.h"

#include <gtest/gtest.h>

namespace {

struct CasoPasso {
    DialogoRipristino dialogo;
    const char* gestione;
    const char* stato;
    const char* passo;  // empty: no step
};

constexpr auto Fat = DialogoRipristino::Fatture;
constexpr auto Ddt = DialogoRipristino::Ddt;

TEST(PassoDi, LeTabelleDecisionaliDeiDueDialoghi)
{
    // The rows without a step matter as much as the others. Phase "77" gives none although "7"
    // gives RiprDocGest, so a phase has to match whole, not by its first character. The same pair
    // can also differ by dialog: "1"/"0" has a step for Ddt and none for Fat, "2"/"0" the reverse.
    const CasoPasso casi[] = {
        {Fat, "F", "5", "RiprDocInizStampa"},
        {Fat, "F", "1", "RiprDocStampa"},
        {Fat, "F", "2", "RiprDocCreaMovAppo"},
        {Fat, "F", "C", "RiprDocAggMovColl"},
        {Fat, "F", "3", "RiprDocAggMovApp"},
        {Fat, "F", "e", "RiprDocCreaProvv"},
        {Fat, "F", "F", "RiprDocCreaProvvFine"},
        {Fat, "F", "0", "RiprDocCrea"},
        {Fat, "F", "9", "RiprDocCrea"},
        {Fat, "f", "u", "RiprDocCrea"},
        {Fat, "F", "7", "RiprDocGest"},
        {Fat, "F", "a", "RiprDocGest"},
        {Fat, "F", "P", "RiprDocGest"},
        {Fat, "F", "B", "RiprDocCancMod"},
        {Fat, "F", "8", "RiprDocAggDet"},
        {Fat, "F", "S", "RiprDocSpese"},
        {Fat, "F", "D", "RiprDisAggDocProv"},
        {Fat, "F", "6", "RiprMovCancTest"},
        {Fat, "F", "4", ""},
        {Fat, "F", "G", ""},
        {Fat, "F", "", ""},
        {Fat, "F", "77", ""},
        {Fat, "2", "0", "RiprRiprDocLock"},
        {Fat, "2", "c", "RiprRiprDocLock"},
        {Fat, "2", "1", "RiprRiprDocDelMov"},
        {Fat, "2", "G", "RiprRiprDocCancProv"},
        {Fat, "2", "4", "RiprRiprDocAggTest"},
        {Fat, "2", "7", ""},
        {Fat, "0", "5", "RiprEvaDDT"},
        {Fat, "0", "Z", "RiprEvaDDT"},
        {Fat, "D", "7", ""},
        {Fat, "1", "0", ""},
        {Ddt, "D", "5", "RiprDocInizStampa"},
        {Ddt, "D", "3", "RiprDocAggMovApp"},
        {Ddt, "d", "u", "RiprDocCrea"},
        {Ddt, "D", "7", "RiprDocGest"},
        {Ddt, "D", "6", "RiprMovCancTest"},
        {Ddt, "D", "C", ""},
        {Ddt, "D", "E", ""},
        {Ddt, "D", "F", ""},
        {Ddt, "D", "4", ""},
        {Ddt, "1", "0", "RiprRiprDocLock"},
        {Ddt, "1", "1", "RiprRiprDocDelMov"},
        {Ddt, "1", "4", "RiprRiprDocAggTest"},
        {Ddt, "1", "C", ""},
        {Ddt, "1", "G", ""},
        {Ddt, "0", "5", ""},
        {Ddt, "F", "7", ""},
        {Ddt, "2", "0", ""},
    };
    for (const CasoPasso& caso : casi) {
        const std::optional<PassoRipristino> passo =
            PassoDi(caso.dialogo, QString::fromLatin1(caso.gestione), QString::fromLatin1(caso.stato));
        // A missing step becomes an empty string, so Fat "F"/"4" compares "" with "" and passes.
        EXPECT_EQ(passo ? passo->nome.toStdString() : std::string(), caso.passo)
            << (caso.dialogo == Fat ? "fatture " : "ddt ") << caso.gestione << "/" << caso.stato;
    }
}

// The entries listed as data are those the dispatcher looks up: each phase
// of an entry gives its step, an entry of any phase gives it for a phase no
// other entry names, and every step of the tables above is listed.
TEST(PassoDi, IRamiElencatiSonoQuelliCheIlDispatcherSceglie)
{
    const QList<RamoPasso> rami = RamiPasso();
    QStringList passi;
    int orfani = 0;
    for (const RamoPasso& ramo : rami) {
        passi << ramo.passo;
        // An orphan entry is not looked up through PassoDi; it only has to belong to Ddt and is
        // counted, so that the skip cannot hide further entries.
        if (ramo.orfano) {
            EXPECT_EQ(ramo.dialogo, Ddt);
            ++orfani;
            continue;
        }
        // An empty phase list means any phase, and "Z" stands for it. This holds only while no
        // entry of the same kind names "Z" itself.
        const QStringList fasi = ramo.fasi.isEmpty() ? QStringList{QStringLiteral("Z")} : ramo.fasi;
        for (const QString& fase : fasi) {
            const std::optional<PassoRipristino> passo = PassoDi(ramo.dialogo, ramo.gestione, fase);
            EXPECT_EQ(passo ? passo->nome : QString(), ramo.passo)
                << ramo.gestione.toStdString() << "/" << fase.toStdString();
        }
    }
    EXPECT_EQ(orfani, 1);
    // The total includes the orphan entry, so adding or removing an entry means updating this sum.
    EXPECT_EQ(rami.size(), 15 + 5 + 1 + 1 + 12 + 3);
    // The loop above cannot notice a step missing from the list, so the names are checked here.
    // RiprMancaPadre is in no row of the first test's table.
    for (const char* passo :
         {"RiprDocAggMovColl",   "RiprDocCreaProvv",  "RiprDocCreaProvvFine", "RiprDocInizStampa", "RiprDocStampa",
          "RiprDocCreaMovAppo",  "RiprDocAggMovApp",  "RiprDocCrea",          "RiprDocGest",       "RiprDocCancMod",
          "RiprDocAggDet",       "RiprDocSpese",      "RiprDisAggDocProv",    "RiprMovCancTest",   "RiprRiprDocLock",
          "RiprRiprDocCancProv", "RiprRiprDocDelMov", "RiprRiprDocAggTest",   "RiprEvaDDT",        "RiprMancaPadre"})
        EXPECT_TRUE(passi.contains(QLatin1String(passo))) << passo;
}

// The ledger dialog's entries: "A" whatever its phase, "4" and "7" at "0" released, past it resumed.
TEST(PassoDi, IRamiDelDialogoContabile)
{
    QStringList rami;
    for (const RamoPasso& ramo : RamiPassoContab()) {
        // The dialog is checked here because the text built next leaves it out.
        EXPECT_EQ(ramo.dialogo, DialogoRipristino::Contabilita);
        // No phases leave two slashes together, as in "A//RiprContabMovConFat". The final
        // comparison also fixes the order of the entries.
        rami << ramo.gestione + u'/' + ramo.fasi.join(u',') + u'/' + ramo.passo;
    }
    EXPECT_EQ(rami, QStringList({"A//RiprContabMovConFat", "4/0/RiprDocLockConta", "4//RiprContabFat",
                                 "7/0/RiprDocLockRipri", "7//RiprDocContRip"}));
}

}  // namespace
