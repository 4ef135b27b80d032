#include "frame/locks/comlock.h"
#include "frame/locks/gggestrs.h"
#include "jobs/recovery/run/letturelock.h"
#include "platform/data/recdat.h"
#include "tests/recovery/fixturerecupero.h"

namespace {

using LettureLock = SuRecupero;

// The row the movement reader stands on, as "Tipo|Anno|NumReg".
QString RigaLetta(const StatoRipristino& stato)
{
    RecDat& rs = ggGestRs();
    return QStringList({rs.Value(stato.msRsLockMov, QStringLiteral("Tipo")).toString().trimmed(),
                        rs.Value(stato.msRsLockMov, QStringLiteral("Anno")).toString(),
                        rs.Value(stato.msRsLockMov, QStringLiteral("NumReg")).toString()})
        .join(u'|');
}

// An invoice whose stock movement has the invoice's own year and number: the
// reader takes the movement's lock, so releasing it leaves the invoice's.
TEST_P(LettureLock, IlLockDelMovimentoConLaChiaveDellaFatturaNonELaFattura)
{
    Blocca({.tipo = "F", .numReg = 37, .stato = "3", .gestione = "F"});
    Blocca({.tipo = "M", .numReg = 37, .stato = "2", .gestione = "F", .padre = "F/2024/37"});
    StatoRipristino& stato = Corsa(DialogoRipristino::Fatture, QStringLiteral("F"), 37);
    ASSERT_TRUE(LeggiRecLockMMag(stato, QStringLiteral("F")));
    EXPECT_EQ(RigaLetta(stato), QStringLiteral("M|2024|37"));
    SbloccaDocumento(stato.msRsLockMov, true);
    EXPECT_EQ(Giornale(), QStringList({"F|2024|37|3"}));
    EXPECT_TRUE(msg->Testi().isEmpty());
}

// A summary invoice: only the movement locks under it count, a DDT lock
// under the same invoice with the same job code is not a movement.
TEST_P(LettureLock, LaRiepilogativaLeggeSoloIMovimentiSottoLaFattura)
{
    Inserisci("FatTest", {{"Anno", 2024}, {"NumRif", 37}, {"Riepilogativa", "S"}});
    Blocca({.tipo = "F", .numReg = 37, .stato = "3", .gestione = "F"});
    Blocca({.tipo = "D", .numReg = 12, .stato = "5", .gestione = "F", .padre = "F/2024/37"});
    Blocca({.tipo = "M", .numReg = 37, .stato = "0", .gestione = "F", .padre = "F/2024/37"});
    Blocca({.tipo = "M", .numReg = 41, .stato = "3", .gestione = "F", .padre = "F/2024/37"});
    Blocca({.tipo = "M", .numReg = 42, .stato = "3", .gestione = "F", .padre = "F/2024/38"});
    StatoRipristino& stato = Corsa(DialogoRipristino::Fatture, QStringLiteral("F"), 37);
    ASSERT_TRUE(stato.mbRiepilogativa);
    ASSERT_TRUE(LeggiRecLockMMag(stato, QStringLiteral("F")));
    EXPECT_EQ(RigaLetta(stato), QStringLiteral("M|2024|41"));
    EXPECT_EQ(ggGestRs().RecordCount(stato.msRsLockMov), 2);
}

// The list was read while the movement's lock was the invoice's; meanwhile
// it was released and taken again under another document: it is not the
// invoice's any more, and the reader says the lock is gone.
TEST_P(LettureLock, UnMovimentoPassatoAdAltroDocumentoNonSiPrende)
{
    Blocca({.tipo = "F", .numReg = 37, .stato = "3", .gestione = "F"});
    Blocca({.tipo = "M", .numReg = 40, .stato = "2", .gestione = "F", .padre = "F/2024/37"});
    StatoRipristino& stato = Corsa(DialogoRipristino::Fatture, QStringLiteral("F"), 37);
    Esegui("UPDATE LockGest SET PadreTipo = 'D', PadreNumReg = 5 WHERE Tipo = 'M'");
    EXPECT_FALSE(LeggiRecLockMMag(stato, QStringLiteral("F")));
    ASSERT_EQ(msg->Testi().size(), 1);
    EXPECT_TRUE(msg->Testi().first().startsWith(QStringLiteral("Il record di lock non è stato trovato. [")));
    EXPECT_EQ(Giornale(), QStringList({"F|2024|37|3", "M|2024|40|2"}));
}

ISTANZIA_SU_MOTORE(LettureLock);

}  // namespace
