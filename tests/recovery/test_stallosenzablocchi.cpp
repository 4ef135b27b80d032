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
// alone. The same holds when other programs of the stopped one's own way
// watched its entry go stale meanwhile, on a mount without the locks or on
// the local path with them: they keep it. Only where its entry is removed by
// hand does the local program take the job over: the first one, woken, then
// says that it was taken for ended, not that the disk failed.
#include "platform/data/dbazienda.h"
#include "platform/data/presenzapropria.h"
#include "tests/locks/altroprogramma.h"
#include "tests/recovery/basecaso.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/interruzione.h"
#include "tests/support/montaggiofuse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <string>

namespace {

enum class Lato { Montaggio, Locale };

// A posting killed after its second phase write, on the rollback journal: a
// job for the ledger's recovery, and the company the recovery run alone ends with.
class CasoStallo : public ::testing::Test {
protected:
    CasoStallo() : m_giornale(GiornaleSqlite::Rollback) {}

    void SetUp() override
    {
        m_azienda = NuovaAzienda(Motore::Sqlite, Base::Contabilita);
        m_programma = Programma(Base::Contabilita);
        const QStringList modo{QStringLiteral("A"), QStringLiteral("S")};
        m_interrotta = m_azienda->Copia(QStringLiteral("interrotta"));
        DbAzienda db;
        db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("Rollback"));
        db.ChiudiConnessione(db.ApriConnessione(m_interrotta));
        QProcess corsa;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CARDELLO_UCCIDI_A"), QStringLiteral("2"));
        corsa.setProcessEnvironment(ambiente);
        corsa.start(m_programma, QStringList{m_interrotta} + modo + QStringList{QStringLiteral("contabilizza")});
        ASSERT_TRUE(corsa.waitForFinished(120000));
        ASSERT_EQ(corsa.exitStatus(), QProcess::CrashExit);
        m_recupero = RecuperoContabile(modo, m_interrotta, QStringLiteral("1"));
        ASSERT_FALSE(m_recupero.isEmpty());
        const QString riferimento = m_azienda->Copia(QStringLiteral("riferimento"), m_interrotta);
        ASSERT_TRUE(CorsaFinita(m_programma, QStringList{riferimento} + m_recupero));
        m_attesa = AziendaCopiabile::Foto(riferimento);
    }

    // Starts the recovery on `via` (the copy's path, local or through a
    // mount), stopped inside its first write transaction, and waits for the stop.
    void AvviaFermo(QProcess& processo, const QString& via, const QString& periodo = QString())
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CARDELLO_FERMA_NELLA_TRANSAZIONE"), QStringLiteral("1"));
        if (!periodo.isEmpty()) ambiente.insert(QStringLiteral("CARDELLO_PERIODO_PRESENZA"), periodo);
        processo.setProcessEnvironment(ambiente);
        processo.start(m_programma, QStringList{via} + m_recupero);
        ASSERT_TRUE(AttendiFermo(processo)) << "P1 non si è fermato: " << processo.readAllStandardError().toStdString();
    }

    // Empty while `processo` is still stopped where AvviaFermo left it; else
    // how it ended or what it is doing. A stopped program does nothing by
    // itself: one found ended was killed from outside the test (a signal),
    // and what the others did next (the next opener rolls its journal back
    // as a crashed writer's) says nothing about the stall.
    static std::string NonFermo(QProcess& processo)
    {
        QFile stato(QStringLiteral("/proc/%1/stat").arg(processo.processId()));
        if (stato.open(QIODevice::ReadOnly)) {
            // "pid (name) state ...": the name may hold spaces and parentheses.
            const QByteArray riga = stato.readAll();
            const qsizetype fine = riga.lastIndexOf(") ");
            if (fine >= 0 && riga.size() > fine + 2 && riga.at(fine + 2) == 'T') return {};
        }
        if (!processo.waitForFinished(30000)) return "P1 non è più fermo e non è terminato";
        if (processo.exitStatus() == QProcess::CrashExit)
            return "P1 è stato terminato dal segnale " + std::to_string(processo.exitCode())
                   + " mentre era fermo: un segnale da fuori della prova";
        return "P1 non è più fermo: è terminato con codice " + std::to_string(processo.exitCode()) + ", "
               + processo.readAllStandardError().toStdString();
    }

    // The entries of the tests below rewritten every 200 ms: one unchanged for a second is stale.
    static constexpr unsigned long kMsFerma = 5 * 200;

    // P1 stopped on `via` to the company `stallo` as AvviaFermo stops it,
    // with the short period: the name of its entry, the only one in the folder.
    QString FermoConVoce(QProcess& p1, const QString& via, const QString& stallo)
    {
        AvviaFermo(p1, via, QStringLiteral("200"));
        if (HasFatalFailure()) return QString();
        const QStringList voci = QDir(PresenzaPropria::Cartella(stallo)).entryList(QDir::Files);
        EXPECT_EQ(voci.size(), 1);
        return voci.value(0);
    }

    // Whether the entry `voce` beside the company `stallo` is still there.
    static bool Tenuta(const QString& stallo, const QString& voce)
    {
        return QDir(PresenzaPropria::Cartella(stallo)).entryList(QDir::Files).contains(voce);
    }

    // Wakes P1, stopped by AvviaFermo: it must end by itself, the company
    // `stallo` sound and equal to the recovery run alone.
    void RisvegliaEConfronta(QProcess& p1, const QString& stallo)
    {
        Risveglia(p1);
        ASSERT_TRUE(p1.waitForFinished(120000));
        EXPECT_EQ(p1.exitStatus(), QProcess::NormalExit) << "P1 terminato dal segnale " << p1.exitCode();
        EXPECT_EQ(p1.exitCode(), 0) << p1.readAllStandardError().toStdString();
        EXPECT_EQ(IntegritaAzienda(stallo), QStringLiteral("ok"));
        const Istantanea fine = AziendaCopiabile::Foto(stallo);
        EXPECT_TRUE(TabelleCambiate(m_attesa, fine).isEmpty()) << DescriviDifferenze(m_attesa, fine);
    }

    static void Risveglia(QProcess& processo)
    {
        if (processo.state() != QProcess::NotRunning && processo.processId() > 0)
            ::kill(static_cast<pid_t>(processo.processId()), SIGCONT);
    }

    GiornaleDeiProcessi m_giornale;
    std::unique_ptr<AziendaCopiabile> m_azienda;
    QString m_programma;
    QString m_interrotta;
    QStringList m_recupero;
    Istantanea m_attesa;
};

class StalloSenzaBlocchi : public CasoStallo, public ::testing::WithParamInterface<Lato> {};

TEST_P(StalloSenzaBlocchi, LAltraViaNonApreLAziendaDelProgrammaFermo)
{
    const QString programma = m_programma;
    const QStringList recupero = m_recupero;
    const QString stallo = m_azienda->Copia(QStringLiteral("stallo"), m_interrotta);
    const MontaggioFuse montaggio(QFileInfo(stallo).absolutePath());
    if (!montaggio.Motivo().empty()) GTEST_SKIP() << montaggio.Motivo();
    const QString suMontaggio = montaggio.Percorso(QFileInfo(stallo).fileName());
    const bool primoSulMontaggio = GetParam() == Lato::Montaggio;
    const QString viaPrimo = primoSulMontaggio ? suMontaggio : stallo;
    const QString viaSecondo = primoSulMontaggio ? stallo : suMontaggio;

    QProcess p1;
    AvviaFermo(p1, viaPrimo);
    if (HasFatalFailure()) return;
    const auto ripresa = qScopeGuard([&p1] { Risveglia(p1); });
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
    RisvegliaEConfronta(p1, stallo);
}

// Two programs of one computer through one mount without the locks: the
// first stopped inside a write transaction of the recovery; the second open
// beside it, through the same mount, for longer than the first's entry takes
// to go stale, then closed; apart, a third that runs the same recovery there,
// watches the entry until it is decided, takes the first for ended and is
// refused by the SQLite lock the first still holds. They share the first's
// locks, but not the programs of the other ways: the first's entry stays, so
// that a program on the local path is still refused, and once the first wakes
// and ends, the company is sound and equal to the recovery run alone.
TEST_F(CasoStallo, LoStessoMontaggioNonToglieLaVoceDelProgrammaFermo)
{
    const QString stallo = m_azienda->Copia(QStringLiteral("stessavia"), m_interrotta);
    const MontaggioFuse montaggio(QFileInfo(stallo).absolutePath());
    if (!montaggio.Motivo().empty()) GTEST_SKIP() << montaggio.Motivo();
    const QString suMontaggio = montaggio.Percorso(QFileInfo(stallo).fileName());
    QProcess p1;
    const QString voce = FermoConVoce(p1, suMontaggio, stallo);
    const auto ripresa = qScopeGuard([&p1] { Risveglia(p1); });
    if (HasFailure()) return;

    {
        AltroProgramma accanto(suMontaggio, {.utente = QStringLiteral("ROSSI"), .rifiutabile = true});
        EXPECT_EQ(accanto.Avvio(), QStringLiteral("pronto"));
        QThread::msleep(3 * kMsFerma);
        ASSERT_EQ(NonFermo(p1), "");
        EXPECT_TRUE(Tenuta(stallo, voce)) << "tolta dal programma aperto accanto";
        accanto.Termina();
    }
    {
        QProcess prova;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CARDELLO_PERIODO_PRESENZA"), QStringLiteral("200"));
        prova.setProcessEnvironment(ambiente);
        prova.setProcessChannelMode(QProcess::MergedChannels);
        prova.start(m_programma, QStringList{suMontaggio} + m_recupero);
        if (!prova.waitForFinished(120000)) prova.kill();
        prova.waitForFinished(30000);
        const QString uscita = QString::fromUtf8(prova.readAll());
        EXPECT_TRUE(uscita.contains(QStringLiteral("Database bloccato da un altro programma"))) << uscita.toStdString();
        EXPECT_FALSE(uscita.contains(QStringLiteral("fine"))) << uscita.toStdString();
        ASSERT_EQ(NonFermo(p1), "") << "durante il recupero sullo stesso montaggio: " << uscita.toStdString();
        EXPECT_TRUE(Tenuta(stallo, voce)) << "tolta dal programma che ha provato il recupero: " << uscita.toStdString();
    }
    QString uscita;
    EXPECT_FALSE(CorsaFinita(m_programma, QStringList{stallo} + m_recupero, &uscita));
    EXPECT_TRUE(uscita.contains(QStringLiteral("rifiutata 3260 "))) << uscita.toStdString();
    ASSERT_EQ(NonFermo(p1), "");
    EXPECT_TRUE(QFileInfo::exists(stallo + QStringLiteral("-journal")));
    RisvegliaEConfronta(p1, stallo);
}

// A program on the local path of the computer that holds the file, which
// carries SQLite's locks, stopped inside a write transaction of the
// recovery; a second program on the same path open beside it for longer than
// the first's entry takes to go stale, then closed: it shares the first's
// lock and takes it for ended, yet leaves its entry, which is all a program
// through a mount without the locks sees. That program is refused; once the
// first wakes and ends, the company is sound and equal to the recovery run
// alone.
TEST_F(CasoStallo, UnaViaConIBlocchiNonToglieLaVoceDelProgrammaFermo)
{
    const QString stallo = m_azienda->Copia(QStringLiteral("locale"), m_interrotta);
    const MontaggioFuse montaggio(QFileInfo(stallo).absolutePath());
    if (!montaggio.Motivo().empty()) GTEST_SKIP() << montaggio.Motivo();
    const QString suMontaggio = montaggio.Percorso(QFileInfo(stallo).fileName());
    QProcess p1;
    const QString voce = FermoConVoce(p1, stallo, stallo);
    const auto ripresa = qScopeGuard([&p1] { Risveglia(p1); });
    if (HasFailure()) return;
    {
        AltroProgramma accanto(stallo, {.utente = QStringLiteral("ROSSI"), .rifiutabile = true});
        EXPECT_EQ(accanto.Avvio(), QStringLiteral("pronto"));
        QThread::msleep(3 * kMsFerma);
        ASSERT_EQ(NonFermo(p1), "");
        accanto.Termina();
    }
    EXPECT_TRUE(Tenuta(stallo, voce)) << "tolta dal programma della stessa via";
    QString uscita;
    EXPECT_FALSE(CorsaFinita(m_programma, QStringList{suMontaggio} + m_recupero, &uscita));
    EXPECT_TRUE(uscita.contains(QStringLiteral("rifiutata 3260 "))) << uscita.toStdString();
    ASSERT_EQ(NonFermo(p1), "");
    EXPECT_TRUE(QFileInfo::exists(stallo + QStringLiteral("-journal")));
    RisvegliaEConfronta(p1, stallo);
}

// The stopped program's entry removed by hand (as the administrator's
// command removes it, sure that the program is closed): the local program
// opens the company, rolls the stopped one's journal back and takes its job
// over. Woken before its own rewrite of its entry could find it gone (its
// period far longer than the test), the first program's commit fails as a
// disk error (its journal went under it), and it must say that it was
// taken for ended: the user then knows what happened, and that the job is
// to be opened again, not that the disk broke.
TEST_F(CasoStallo, SvegliatoDopoCheLAltraViaHaPresoIlLavoroNonParlaDelDisco)
{
    const QString stallo = m_azienda->Copia(QStringLiteral("voce"), m_interrotta);
    const MontaggioFuse montaggio(QFileInfo(stallo).absolutePath());
    if (!montaggio.Motivo().empty()) GTEST_SKIP() << montaggio.Motivo();
    QProcess p1;
    AvviaFermo(p1, montaggio.Percorso(QFileInfo(stallo).fileName()), QStringLiteral("60000"));
    if (HasFatalFailure()) return;
    const auto ripresa = qScopeGuard([&p1] { Risveglia(p1); });
    const QString cartella = PresenzaPropria::Cartella(stallo);
    const QStringList voci = QDir(cartella).entryList(QDir::Files);
    ASSERT_EQ(voci.size(), 1);
    ASSERT_TRUE(QFile::remove(cartella + u'/' + voci.first()));
    QString uscita;
    EXPECT_TRUE(CorsaFinita(m_programma, QStringList{stallo} + m_recupero, &uscita)) << uscita.toStdString();
    ASSERT_EQ(NonFermo(p1), "");

    Risveglia(p1);
    ASSERT_TRUE(p1.waitForFinished(120000));
    const QString errori = QString::fromUtf8(p1.readAllStandardError());
    EXPECT_TRUE(errori.contains(QStringLiteral("Errore n°3295 : Il programma è rimasto fermo")))
        << errori.toStdString();
    EXPECT_FALSE(errori.contains(QStringLiteral("3043"))) << errori.toStdString();
}

std::string NomeLato(const ::testing::TestParamInfo<Lato>& lato)
{
    return lato.param == Lato::Montaggio ? "PrimoSulMontaggio" : "PrimoLocale";
}

INSTANTIATE_TEST_SUITE_P(Vie, StalloSenzaBlocchi, ::testing::Values(Lato::Montaggio, Lato::Locale), NomeLato);

}  // namespace
