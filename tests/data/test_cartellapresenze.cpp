// The folder of the presence entries as users and shares may leave it:
// something named like an entry that is no file hangs no reader and counts
// as an entry that cannot be read; a folder that is a symbolic link is
// refused for writing; a share that cannot rename a file over another stops
// no program, and leaves nothing beside the entry; a rewrite that fails says
// what happened.
#include "platform/data/erroridb.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/periodopresenze.h"
#include "platform/data/presenzafile.h"
#include "platform/data/presenzapropria.h"
#include "platform/util/errore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class CartellaPresenze : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_cartella.isValid());
        QFile file(m_azienda);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("non un database: le presenze non lo leggono");
    }

    const QString& Azienda() const { return m_azienda; }
    QString Presenze() const { return PresenzaPropria::Cartella(m_azienda); }
    QString Altrove() const { return m_cartella.filePath(QStringLiteral("altrove")); }

    // Runs `azione` on a thread of its own, and says whether it ended within
    // five seconds; one that waits on the pipe `pipe` is let go by opening it
    // for writing, so that the test ends either way.
    static bool Finisce(const std::function<void()>& azione, const QString& pipe)
    {
        std::atomic<bool> finita = false;
        std::thread lavoro([&] {
            azione();
            finita = true;
        });
        const QDeadlineTimer limite(5000);
        while (!finita && !limite.hasExpired()) QThread::msleep(10);
        const bool inTempo = finita;
        while (!finita) {
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            QThread::msleep(10);
        }
        lavoro.join();
        return inTempo;
    }

private:
    QTemporaryDir m_cartella;
    QString m_azienda = m_cartella.filePath(QStringLiteral("l'azienda è qui.db"));
};

// A pipe, a folder and a link named like entries: listed as entries that
// cannot be read, of a way without the locks, never opened; the opening of
// the company is refused at once, naming what is there; each goes with the
// administrator's removal, the link without its target.
TEST_F(CartellaPresenze, QuelloCheNonEUnFileNonFermaNessuno)
{
    ASSERT_TRUE(QDir().mkpath(Presenze()));
    ASSERT_TRUE(QDir().mkpath(Altrove()));
    const QString pipe = Presenze() + QStringLiteral("/tubo.presenza");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    ASSERT_TRUE(QDir().mkpath(Presenze() + QStringLiteral("/cartella.presenza")));
    ASSERT_EQ(::symlink(QFile::encodeName(Altrove()).constData(),
                        QFile::encodeName(Presenze() + QStringLiteral("/collegamento.presenza")).constData()),
              0);

    OsservatorePresenze lettore(Presenze());
    QList<AltraPresenza> altre;
    ASSERT_TRUE(Finisce([&] { altre = lettore.Leggi(); }, pipe)) << "la lettura si è fermata sulla pipe";
    ASSERT_EQ(altre.size(), 3);
    for (const AltraPresenza& altra : altre) {
        SCOPED_TRACE(altra.nome.toStdString());
        EXPECT_FALSE(altra.regolare);
        EXPECT_FALSE(altra.contenuto.leggibile);
        EXPECT_TRUE(altra.senzaBlocchiComuni);
    }

    QString rifiuto;
    ASSERT_TRUE(Finisce(
        [&] {
            try {
                PresenzaFile presenza(Azienda());
                presenza.ControllaVie();
            } catch (const ErroreRuntime& e) {
                rifiuto = QString::number(e.numero()) + u' ' + e.descrizione();
            }
        },
        pipe))
        << "l'apertura si è fermata sulla pipe";
    EXPECT_TRUE(rifiuto.startsWith(QStringLiteral("3260 "))) << rifiuto.toStdString();
    EXPECT_TRUE(rifiuto.contains(QStringLiteral("non è un file"))) << rifiuto.toStdString();
    EXPECT_TRUE(rifiuto.contains(QStringLiteral("cardello --togli-presenze"))) << rifiuto.toStdString();

    for (const AltraPresenza& altra : altre) EXPECT_TRUE(RimuoviPresenza(Presenze(), altra.nome)) << errno;
    EXPECT_TRUE(QFileInfo(Altrove()).isDir());
    EXPECT_FALSE(QFileInfo::exists(Presenze()));
    PresenzaFile presenza(Azienda());
    EXPECT_NO_THROW(presenza.ControllaVie());
    EXPECT_TRUE(presenza.ErroreVoce().isEmpty());
}

// The folder of the entries as a link (with an absolute target, which each
// computer that follows it through a share resolves on its own disks): the
// program writes no entry anywhere, says why, naming the folder, and is never
// granted the file for itself; the link stays.
TEST_F(CartellaPresenze, UnaCartellaCheECollegamentoNonSiScrive)
{
    ASSERT_TRUE(QDir().mkpath(Altrove()));
    ASSERT_EQ(::symlink(QFile::encodeName(Altrove()).constData(), QFile::encodeName(Presenze()).constData()), 0);
    PresenzaFile presenza(Azienda());
    EXPECT_TRUE(presenza.ErroreVoce().contains(QStringLiteral("'%1'").arg(Presenze())))
        << presenza.ErroreVoce().toStdString();
    EXPECT_TRUE(presenza.ErroreVoce().contains(QStringLiteral("collegamento simbolico")))
        << presenza.ErroreVoce().toStdString();
    EXPECT_FALSE(presenza.VocePropria());
    EXPECT_TRUE(QDir(Altrove()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    try {
        presenza.Esclusiva();
        ADD_FAILURE() << "file preso senza presenza";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), ErroriDb::SolaLettura);
        EXPECT_TRUE(e.descrizione().contains(QStringLiteral("collegamento simbolico")))
            << e.descrizione().toStdString();
        EXPECT_TRUE(e.descrizione().contains(QStringLiteral("non è stato toccato"))) << e.descrizione().toStdString();
    }
    EXPECT_TRUE(QFileInfo(Presenze()).isSymLink());
}

// A share that cannot rename a file over another (an SFTP server without
// the POSIX rename): the entry is rewritten in place, so the program runs on,
// its writes go through, and nothing but the entry is left in the folder.
TEST_F(CartellaPresenze, UnaCondivisioneCheNonRinominaSopraNonFermaIlProgramma)
{
    const RinominaSopraRifiutata rifiutata;
    const PeriodoPresenzeSimulato periodo(100);
    PresenzaPropria voce(Azienda());
    QElapsedTimer tempo;
    tempo.start();
    while (tempo.elapsed() < 1500) {
        ASSERT_FALSE(voce.Terminata()) << "dopo " << tempo.elapsed() << " ms";
        ASSERT_NO_THROW(voce.Pubblica());
        QThread::msleep(50);
    }
    EXPECT_NO_THROW(voce.Pubblica());
    EXPECT_EQ(QDir(Presenze()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{voce.Nome()});
}

// Rewrites that fail (a full disk): the write asked for says so, naming the
// folder; once the others may take the program for ended, it knows it, and
// says that its entry could not be rewritten and why, not that it stalled.
TEST_F(CartellaPresenze, UnaRiscritturaCheFallisceDiceCosaESuccesso)
{
    const PeriodoPresenzeSimulato periodo(100);
    PresenzaPropria voce(Azienda());
    const RiscritturaPresenzaFallita piena(ENOSPC);
    try {
        voce.Pubblica();
        ADD_FAILURE() << "riscrittura riuscita su un disco pieno";
    } catch (const ErroreRuntime& e) {
        EXPECT_TRUE(e.descrizione().contains(QStringLiteral("'%1'").arg(Presenze()))) << e.descrizione().toStdString();
        EXPECT_TRUE(e.descrizione().contains(QStringLiteral("il disco è pieno"))) << e.descrizione().toStdString();
    }
    for (const QDeadlineTimer limite(5000); !voce.Terminata() && !limite.hasExpired();) QThread::msleep(20);
    ASSERT_TRUE(voce.Terminata());
    const ErroreRuntime termine = voce.ErroreTermine();
    EXPECT_EQ(termine.numero(), ErroriDb::DiscoPieno);
    EXPECT_TRUE(termine.descrizione().contains(QStringLiteral("non è riuscito ad aggiornare la propria presenza")))
        << termine.descrizione().toStdString();
    EXPECT_TRUE(termine.descrizione().contains(QStringLiteral("il disco è pieno")))
        << termine.descrizione().toStdString();
    EXPECT_FALSE(termine.descrizione().contains(QStringLiteral("rimasto fermo")))
        << termine.descrizione().toStdString();
    try {
        voce.Pubblica();
        ADD_FAILURE() << "scrittura riuscita dopo il termine";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), ErroriDb::DiscoPieno);
    }
}

}  // namespace
