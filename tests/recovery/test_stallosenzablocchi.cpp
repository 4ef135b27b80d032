// A share that does not carry SQLite's locks (a bindfs mount: FUSE keeps them
// on its own side, as sshfs does): a program that reaches the company through
// it is stopped inside a write transaction of the ledger's recovery, its
// rollback journal on the disk, while a program on the local path of the same
// computer starts the same recovery; and the other way round. The second
// program must not open the company at all (a reader that found the journal
// without seeing its writer's lock would roll it back under that writer, and
// the woken writer's commit would then overwrite the other's pages: a
// corrupt file), nor may the journal be switched beside it. Once the first
// program ends, the company must be sound and equal to the same recovery run
// alone.
#include "platform/data/dbazienda.h"
#include "tests/recovery/basecaso.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/interruzione.h"
#include "tests/support/montaggiofuse.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <csignal>
#include <gtest/gtest.h>
#include <string>

namespace {

enum class Lato { Montaggio, Locale };

class StalloSenzaBlocchi : public ::testing::TestWithParam<Lato> {
protected:
    StalloSenzaBlocchi() : m_giornale(GiornaleSqlite::Rollback) {}

    GiornaleDeiProcessi m_giornale;
};

TEST_P(StalloSenzaBlocchi, LAltraViaNonApreLAziendaDelProgrammaFermo)
{
    const std::unique_ptr<AziendaCopiabile> azienda = NuovaAzienda(Motore::Sqlite, Base::Contabilita);
    const QString programma = Programma(Base::Contabilita);
    const QStringList modo{QStringLiteral("A"), QStringLiteral("S")};
    // A posting killed after its second phase write: a job for the ledger's recovery.
    const QString interrotta = azienda->Copia(QStringLiteral("interrotta"));
    {
        DbAzienda db;
        db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("Rollback"));
        db.ChiudiConnessione(db.ApriConnessione(interrotta));
        QProcess corsa;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CARDELLO_UCCIDI_A"), QStringLiteral("2"));
        corsa.setProcessEnvironment(ambiente);
        corsa.start(programma, QStringList{interrotta} + modo + QStringList{QStringLiteral("contabilizza")});
        ASSERT_TRUE(corsa.waitForFinished(120000));
        ASSERT_EQ(corsa.exitStatus(), QProcess::CrashExit);
    }
    const QStringList recupero = RecuperoContabile(modo, interrotta, QStringLiteral("1"));
    ASSERT_FALSE(recupero.isEmpty());
    const QString riferimento = azienda->Copia(QStringLiteral("riferimento"), interrotta);
    ASSERT_TRUE(CorsaFinita(programma, QStringList{riferimento} + recupero));
    const Istantanea attesa = AziendaCopiabile::Foto(riferimento);

    const QString stallo = azienda->Copia(QStringLiteral("stallo"), interrotta);
    const MontaggioFuse montaggio(QFileInfo(stallo).absolutePath());
    if (!montaggio.Motivo().empty()) GTEST_SKIP() << montaggio.Motivo();
    const QString suMontaggio = montaggio.Percorso(QFileInfo(stallo).fileName());
    const bool primoSulMontaggio = GetParam() == Lato::Montaggio;
    const QString viaPrimo = primoSulMontaggio ? suMontaggio : stallo;
    const QString viaSecondo = primoSulMontaggio ? stallo : suMontaggio;

    QProcess p1;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_FERMA_NELLA_TRANSAZIONE"), QStringLiteral("1"));
    p1.setProcessEnvironment(ambiente);
    p1.start(programma, QStringList{viaPrimo} + recupero);
    ASSERT_TRUE(AttendiFermo(p1)) << "P1 non si è fermato: " << p1.readAllStandardError().toStdString();
    const auto riprendi = [&p1] {
        if (p1.state() != QProcess::NotRunning && p1.processId() > 0)
            ::kill(static_cast<pid_t>(p1.processId()), SIGCONT);
    };
    const auto ripresa = qScopeGuard(riprendi);
    EXPECT_TRUE(QFileInfo::exists(stallo + QStringLiteral("-journal")));

    QString uscita;
    EXPECT_FALSE(CorsaFinita(programma, QStringList{viaSecondo} + recupero, &uscita));
    EXPECT_TRUE(uscita.contains(QStringLiteral("rifiutata 3260 "))) << uscita.toStdString();
    QProcess registroWal;
    registroWal.setProcessChannelMode(QProcess::MergedChannels);
    registroWal.start(QStringLiteral(CARDELLO_PROGRAMMA),
                      {QStringLiteral("--aggiorna-azienda"), QStringLiteral("--registro-wal"), viaSecondo});
    ASSERT_TRUE(registroWal.waitForFinished(60000));
    EXPECT_EQ(registroWal.exitCode(), 1);
    EXPECT_TRUE(registroWal.readAll().contains("errore 3260")) << "il registro WAL non è stato rifiutato";
    EXPECT_TRUE(QFileInfo::exists(stallo + QStringLiteral("-journal")));

    riprendi();
    ASSERT_TRUE(p1.waitForFinished(120000));
    EXPECT_EQ(p1.exitCode(), 0) << p1.readAllStandardError().toStdString();
    EXPECT_EQ(IntegritaAzienda(stallo), QStringLiteral("ok"));
    const Istantanea fine = AziendaCopiabile::Foto(stallo);
    EXPECT_TRUE(TabelleCambiate(attesa, fine).isEmpty()) << DescriviDifferenze(attesa, fine);
}

std::string NomeLato(const ::testing::TestParamInfo<Lato>& lato)
{
    return lato.param == Lato::Montaggio ? "PrimoSulMontaggio" : "PrimoLocale";
}

INSTANTIATE_TEST_SUITE_P(Vie, StalloSenzaBlocchi, ::testing::Values(Lato::Montaggio, Lato::Locale), NomeLato);

}  // namespace
