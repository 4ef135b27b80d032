#include "engines/stock/aggmovmagdaapp.h"
#include "frame/core/contestoazienda.h"
#include "frame/locks/fasi.h"
#include "frame/locks/gggestrs.h"
#include "frame/messages/servizio_messaggi.h"
#include "jobs/recovery/run/riprimovddt.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "tests/stock/altroprogrammaalpasso.h"
#include "tests/stock/aziendamag.h"

#include <optional>

namespace {

const QDate Marzo(2024, 3, 15);

// A DDT's stock movement posted by the stock engine, then undone.
class RipriMovDdtTest : public SuMagazzino {
protected:
    // Posts movement `numReg` (the sale of 3 ART1 after a load of 10) with a
    // serial number and a lot row, and takes its lock.
    QString MovimentoBloccato(long numReg)
    {
        EXPECT_EQ(Posta(numReg, "SCA", Marzo, "ART1", 3, 9), 0);
        Inserisci("MovMagMatr",
                  {{"Anno", 2024}, {"NumReg", qlonglong(numReg)}, {"RigLiv", 1}, {"Matricola", "M1"}, {"TipOpe", "S"}});
        Inserisci("MovMagRintraccia", {{"Anno", 2024},
                                       {"NumReg", qlonglong(numReg)},
                                       {"RigLiv", 1},
                                       {"Articolo", "ART1"},
                                       {"GruppoCliFor", "06"},
                                       {"MastroCliFor", "01"},
                                       {"ContoCliFor", "000001"},
                                       {"Lotto", "L1"},
                                       {"NrProgLotto", 1}});
        return Blocca(numReg);
    }
    long Resto(long numReg)
    {
        long n = 0;
        for (const char* t : {"MovMagTes", "MovMagDett", "MovMagMatr", "MovMagRintraccia"})
            n += Conta(QString::fromLatin1(t), QStringLiteral("NumReg = %1").arg(numReg));
        return n;
    }
    int Annulla(long numReg, QString& lock, QString& errori, bool chiudi = false)
    {
        int numero = -1;
        stato.emplace(DialogoRipristino::Ddt, ContestoAzienda::Corrente(), avanzamento, gestRs);
        RipriMovDdt(*stato, 2024, numReg, lock, numero, errori, chiudi);
        return numero;
    }

    AvanzamentoNullo avanzamento;
    RecDat gestRs;
    std::optional<StatoRipristino> stato;
};

TEST_P(RipriMovDdtTest, IlMovimentoSparisceEIProgressiviTornanoComePrima)
{
    ASSERT_EQ(Posta(1, "CAR", Marzo, "ART1", 10, 4), 0);
    const QStringList prima = Riga("SELECT QtaCarico, QtaScarico, ValScarico FROM ArticoliProg");
    QString lock = MovimentoBloccato(2);
    EXPECT_NE(Riga("SELECT QtaCarico, QtaScarico, ValScarico FROM ArticoliProg"), prima);
    Inserisci("MovMagLiv", {{"Anno", 2024}, {"NumReg", 2}, {"RigLiv", 1}, {"Livello1", "S"}, {"Livello2", "BLU"}});
    m_menu.parametri.insert(QStringLiteral("Mag.GesTaglie"), QStringLiteral("n"));

    QString errori = QStringLiteral("vecchi errori");
    EXPECT_EQ(Annulla(2, lock, errori), 0);
    EXPECT_TRUE(errori.isEmpty());
    EXPECT_EQ(Resto(2), 0);
    EXPECT_EQ(Riga("SELECT QtaCarico, QtaScarico, ValScarico FROM ArticoliProg"), prima);
    EXPECT_EQ(StatoLock(2), QString());
    // Levels not managed: the level rows are left alone; the lock recordset stays open.
    EXPECT_EQ(Conta("MovMagLiv", "NumReg = 2"), 1);
    EXPECT_TRUE(ggGestRs().Esiste(lock));
    ggGestRs().Close(lock);
}

TEST_P(RipriMovDdtTest, UnLockNonScrivibileNonToccaIlMovimento)
{
    QString lock = MovimentoBloccato(2);
    Esegui("DELETE FROM LockGest");
    QString errori;
    EXPECT_EQ(Annulla(2, lock, errori), 1);
    EXPECT_EQ(errori, QStringLiteral("Errore n°3021 : Errore nel locaggio, Movimento n.rif 2 anno 2024 in  di Evade "
                                     "Ddt\r\n"));
    EXPECT_EQ(Resto(2), 4);
    ggGestRs().Close(lock);
}

TEST_P(RipriMovDdtTest, RigheNonStornateLascianoIlLockASeiEUnSecondoGiroFinisce)
{
    Esegui("UPDATE MagCausali SET QualeProgrQta = 2 WHERE MagCausale = 'CNT'");
    ASSERT_EQ(Posta(3, "CNT", Marzo, "ART1", 2, 4), 0);
    QString lock = Blocca(3);
    Esegui("UPDATE MagCausali SET QualeProgrQta = 9 WHERE MagCausale = 'CNT'");

    QString errori;
    EXPECT_EQ(Annulla(3, lock, errori), 1);
    EXPECT_TRUE(errori.startsWith(QStringLiteral("Errore n°")));
    EXPECT_TRUE(
        errori.endsWith(QStringLiteral(" : Righe non disaggiornate, Movimento n.rif 3 anno 2024 in  di "
                                       "Evade Ddt\r\n")))
        << errori.toStdString();
    EXPECT_EQ(StatoLock(3), QStringLiteral("6"));
    EXPECT_EQ(Conta("MovMagTes", "NumReg = 3"), 1);
    EXPECT_EQ(Conta("MovMagDett", "NumReg = 3"), 1);

    Esegui("UPDATE MagCausali SET QualeProgrQta = 2 WHERE MagCausale = 'CNT'");
    EXPECT_EQ(Annulla(3, lock, errori, true), 0);
    EXPECT_TRUE(errori.isEmpty());
    EXPECT_EQ(Resto(3), 0);
    EXPECT_EQ(StatoLock(3), QString());
    EXPECT_EQ(Numero("SELECT ProgrQta2 FROM ArticoliProg"), 0);
    EXPECT_FALSE(ggGestRs().Esiste(lock));
}

// Another user holds the movement's rows from the moment the lock reaches
// "6": the reversal retries, asks, and on "No" leaves the row as it was; the
// undo reports it, deletes nothing and keeps the lock at "6". Once the rows
// are free, a second run finishes.
TEST_P(RipriMovDdtTest, RigheBloccateDaUnAltroUtenteLascianoIlLockASeiEUnSecondoGiroFinisce)
{
    const QString progressivi = QStringLiteral("SELECT QtaCarico, QtaScarico, ValScarico FROM ArticoliProg");
    ASSERT_EQ(Posta(1, "CAR", Marzo, "ART1", 10, 4), 0);
    const QStringList prima = Riga(progressivi);
    QString lock = MovimentoBloccato(2);
    const QStringList venduto = Riga(progressivi);

    DbAzienda altro;
    const QString conn = altro.ApriConnessione(Prova().NomeDb());
    SenzaAttesaSuiBlocchi();
    OsservatoreFasi = [&](const QString&, int, long, const QString& fase) {
        if (fase != QLatin1String("6") || altro.LivelloTransazione(conn) > 0) return;
        altro.BeginTrans(conn);
        altro.Execute(conn, "UPDATE MovMagDett SET Qta = Qta WHERE Anno = 2024 AND NumReg = 2");
    };
    m_msg->RispondiBox(RispNo);

    QString errori;
    EXPECT_EQ(Annulla(2, lock, errori), 1);
    EXPECT_EQ(errori, QStringLiteral("Errore n°3260 : Righe non disaggiornate, Movimento n.rif 2 anno 2024 in  di "
                                     "Evade Ddt\r\n"));
    EXPECT_EQ(m_msg->Ultimo().testo.section(QStringLiteral("\r\n"), 0, 0),
              QStringLiteral("Dati in uso da altri: RIPROVARE"));
    // The user declined the retry: no error report follows the question.
    EXPECT_TRUE(m_finestre.errori.isEmpty());
    altro.Rollback(conn);
    altro.ChiudiConnessione(conn);
    OsservatoreFasi = nullptr;
    EXPECT_EQ(StatoLock(2), QStringLiteral("6"));
    EXPECT_EQ(Resto(2), 4);
    EXPECT_EQ(Riga(progressivi), venduto);

    EXPECT_EQ(Annulla(2, lock, errori, true), 0);
    EXPECT_TRUE(errori.isEmpty());
    EXPECT_EQ(Resto(2), 0);
    EXPECT_EQ(StatoLock(2), QString());
    EXPECT_EQ(Riga(progressivi), prima);
}

// An undo stopped after the header's delete, before the lock's (as an earlier
// run that deleted them apart could be): a movement with neither header nor
// rows is undone, and the next run only releases its lock and what is left of
// its serial and lot rows. A header gone with rows still there stays an error
// and keeps the lock.
TEST_P(RipriMovDdtTest, SenzaTestataNeRigheIlMovimentoEAnnullatoESiRilasciaIlLock)
{
    ASSERT_EQ(Posta(1, "CAR", Marzo, "ART1", 10, 4), 0);
    QString lock = MovimentoBloccato(2);
    QString errori;
    Esegui("DELETE FROM MovMagTes WHERE NumReg = 2");
    EXPECT_EQ(Annulla(2, lock, errori), 1);
    EXPECT_TRUE(errori.contains(QStringLiteral("Righe non disaggiornate"))) << errori.toStdString();
    EXPECT_EQ(StatoLock(2), QStringLiteral("6"));
    EXPECT_EQ(Conta("MovMagDett", "NumReg = 2"), 1);

    Esegui("DELETE FROM MovMagDett WHERE NumReg = 2");
    const QStringList progressivi = Riga("SELECT QtaCarico, QtaScarico, ValScarico FROM ArticoliProg");
    EXPECT_EQ(Annulla(2, lock, errori, true), 0);
    EXPECT_TRUE(errori.isEmpty()) << errori.toStdString();
    EXPECT_EQ(Resto(2), 0);
    EXPECT_EQ(StatoLock(2), QString());
    EXPECT_FALSE(ggGestRs().Esiste(lock));
    EXPECT_EQ(Riga("SELECT QtaCarico, QtaScarico, ValScarico FROM ArticoliProg"), progressivi);
}

// The undo that read a sale of eight rows over two articles, stalled at its
// third row while another program undid the movement (the recovery of its
// job), then went on: it stops at that row and says why, so that every row
// is reversed once and the summaries are as before the sale; the header and
// the lock are that program's, already gone.
TEST_P(RipriMovDdtTest, RigheGiaDisaggiornateDaUnAltroProgrammaFermanoLAnnullo)
{
    const QString scarichi =
        QStringLiteral("SELECT Articolo, QtaScarico, ValScaUC FROM ArticoliProg ORDER BY Articolo");
    ASSERT_EQ(Posta(1, "CAR", Marzo, "ART1", 100, 4), 0);
    ASSERT_EQ(Posta(2, "CAR", Marzo, "ART2", 100, 2), 0);
    const QList<QStringList> prima = Righe(scarichi);
    Testata(3, "SCA", Marzo.addDays(1));
    for (int riga = 1; riga <= 8; ++riga) RigaApp(3, riga, riga % 2 ? "ART1" : "ART2", riga, 9);
    QString lock = Blocca(3);
    ASSERT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, 3, true, false, lock, false), 0);
    ASSERT_EQ(Righe(scarichi), (QList<QStringList>{{"ART1", "16", "64"}, {"ART2", "20", "40"}}));

    AvanzamentoNullo altroAvanzamento;
    RecDat altroGestRs;
    const StatoRipristino altro(DialogoRipristino::Ddt, ContestoAzienda::Corrente(), altroAvanzamento, altroGestRs);
    int altriErrori = -1;
    QString testoAltro;
    AltroProgrammaAlPasso fermoAlTerzo(3, [&] { RipriMovDdt(altro, 2024, 3, lock, altriErrori, testoAltro, false); });
    const StatoRipristino primo(DialogoRipristino::Ddt, ContestoAzienda::Corrente(), fermoAlTerzo, gestRs);
    int numErrori = -1;
    QString errori;

    RipriMovDdt(primo, 2024, 3, lock, numErrori, errori, false);

    EXPECT_EQ(altriErrori, 0) << testoAltro.toStdString();
    EXPECT_EQ(numErrori, 1);
    EXPECT_EQ(errori, QStringLiteral("Errore n°3167 : Righe già disaggiornate da un altro programma, Movimento n.rif 3 "
                                     "anno 2024 in  di Evade Ddt\r\n"));
    EXPECT_EQ(Righe(scarichi), prima);
    EXPECT_EQ(Resto(3), 0);
    EXPECT_EQ(StatoLock(3), QString());
    ggGestRs().Close(lock);
}

ISTANZIA_SU_MOTORE(RipriMovDdtTest);

}  // namespace
