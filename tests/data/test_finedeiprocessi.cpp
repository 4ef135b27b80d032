// When a reader may take another program's process for ended, and so remove
// its entry: only where its /proc shows the writer's processes as the writer
// sees them. The writer here is this test's own process, which runs; each
// reader reads a /proc built by the test (ProcSimulato) that shows it with
// another start time, as a /proc of another pid namespace or another time
// namespace would: unless the reader's view is its own and the writer's, the
// entry stays. An entry whose way lacks the locks goes only once its process
// is found gone at two readings a period apart, its counter unchanged.
#include "platform/data/contenutopresenza.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/processopresente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

// The period the entries of these tests declare.
constexpr int kPeriodoFine = 100;

QByteArray Collegamento(const char* percorso)
{
    char destinazione[256] = {};
    const ssize_t n = ::readlink(percorso, destinazione, sizeof destinazione - 1);
    return n > 0 ? QByteArray(destinazione, n) : QByteArray();
}

QByteArray Contenuto(const QString& percorso)
{
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A /proc in `radice` that names the process `proprio` as the reader's own,
// with the pid namespace of this one and the time namespace `tempo`, and
// shows this process started `spostamento` ticks later than it did.
void CreaProc(const QString& radice, qint64 proprio, const QByteArray& tempo, qint64 spostamento)
{
    const QString pid = QString::number(::getpid());
    ASSERT_TRUE(QDir().mkpath(radice + QStringLiteral("/sys/kernel/random")));
    QFile avvio(radice + QStringLiteral("/sys/kernel/random/boot_id"));
    ASSERT_TRUE(avvio.open(QIODevice::WriteOnly));
    avvio.write(Contenuto(QStringLiteral("/proc/sys/kernel/random/boot_id")));
    avvio.close();
    const QString ns = radice + u'/' + QString::number(proprio) + QStringLiteral("/ns");
    ASSERT_TRUE(QDir().mkpath(ns));
    ASSERT_TRUE(QDir().mkpath(radice + u'/' + pid));
    ASSERT_EQ(::symlink(QByteArray::number(proprio).constData(), QFile::encodeName(radice + QStringLiteral("/self"))),
              0);
    ASSERT_EQ(::symlink(Collegamento("/proc/self/ns/pid").constData(), QFile::encodeName(ns + QStringLiteral("/pid"))),
              0);
    ASSERT_EQ(::symlink(tempo.constData(), QFile::encodeName(ns + QStringLiteral("/time"))), 0);
    // "pid (name) state ... start time" (the 22nd field, the 20th after the name).
    QByteArray stat = Contenuto(QStringLiteral("/proc/self/stat"));
    const qsizetype fine = stat.lastIndexOf(')');
    QList<QByteArray> campi = stat.mid(fine + 2).split(' ');
    ASSERT_GT(campi.size(), 19);
    campi[19] = QByteArray::number(campi.at(19).toLongLong() + spostamento);
    stat = stat.left(fine + 2) + campi.join(' ');
    QFile file(radice + u'/' + pid + QStringLiteral("/stat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(stat);
}

// The entry of this very program, which runs, as a program of another way
// without SQLite's locks wrote it.
ContenutoPresenza QuestoProgramma(quint64 contatore)
{
    ContenutoPresenza contenuto;
    contenuto.contatore = contatore;
    contenuto.periodo = kPeriodoFine;
    contenuto.processo = QuestoProcesso();
    contenuto.via = QStringLiteral("un montaggio di un altro computer|0:7");
    contenuto.nomeVia = QStringLiteral("il montaggio FUSE di prova");
    contenuto.blocchi = false;
    return contenuto;
}

void Scrivi(const QString& voce, const ContenutoPresenza& contenuto)
{
    QSaveFile file(voce);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contenuto.Testo());
    ASSERT_TRUE(file.commit());
}

// The pid of a process that ran and ended.
qint64 PidFinito()
{
    QProcess finito;
    finito.start(QStringLiteral("true"), {});
    if (!finito.waitForStarted(10000)) return 0;
    const qint64 pid = finito.processId();
    finito.waitForFinished(10000);
    return pid;
}

// A folder of entries of its own.
class FineDeiProcessi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_cartella.isValid());
        ASSERT_TRUE(QDir().mkpath(Presenze()));
    }

    QString Presenze() const { return m_cartella.filePath(QStringLiteral("l'azienda.db-presenze")); }
    QString Voce(const QString& nome) const { return Presenze() + u'/' + nome + QStringLiteral(".presenza"); }
    QString Cartella() const { return m_cartella.path(); }

private:
    QTemporaryDir m_cartella;
};

// Whether the entry `voce` is still there after three readings over two of its periods.
bool RestaDopoTreLetture(OsservatorePresenze& lettore, const QString& voce)
{
    for (int lettura = 0; lettura < 3; ++lettura) {
        if (lettura > 0) QThread::msleep(kPeriodoFine + 20);
        lettore.Leggi();
    }
    return QFileInfo::exists(voce);
}

TEST_F(FineDeiProcessi, SoloUnaVistaPropriaDeiProcessiTogliePerFinito)
{
    const QByteArray tempo = Collegamento("/proc/self/ns/time");
    if (tempo.isEmpty()) GTEST_SKIP() << "questo sistema non ha gli spazi dei nomi del tempo";
    const struct {
        const char* vista;
        qint64 proprio;          // the pid the reader's /proc names as its own (0: no /proc at all)
        const char* tempo;       // the reader's time namespace (empty: this one's)
        bool resta;              // the entry of the running writer stays
        bool identitaLeggibile;  // the reader can tell its own system and view
    } casi[] = {
        // The control: the reader's own view, where that start time would
        // mean another process now has the pid.
        {"la propria, con un altro inizio", ::getpid(), "", false, true},
        {"il /proc di un altro spazio dei pid", 4242, "", true, false},
        {"un altro spazio del tempo", ::getpid(), "time:[1]", true, true},
        {"nessun /proc", 0, "", true, false},
    };
    const QString identita = QuestoProcesso().macchina;
    ASSERT_FALSE(identita.isEmpty());
    int n = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.vista);
        const QString voce = Voce(QStringLiteral("altrove-%1-00").arg(++n));
        // The folder goes with the last entry removed.
        ASSERT_TRUE(QDir().mkpath(Presenze()));
        Scrivi(voce, QuestoProgramma(1));
        const QString radice = Cartella() + QStringLiteral("/proc") + QString::number(n);
        if (caso.proprio != 0) {
            CreaProc(radice, caso.proprio, *caso.tempo ? QByteArray(caso.tempo) : tempo, 1000);
            if (HasFatalFailure()) return;
        } else {
            ASSERT_TRUE(QDir().mkpath(radice));
        }
        const ProcSimulato vista(radice);
        EXPECT_EQ(QuestoProcesso().macchina.isEmpty(), !caso.identitaLeggibile);
        EXPECT_EQ(QuestoProcesso().macchina == identita, caso.resta == false);
        EXPECT_EQ(ProcPropria(), caso.proprio == ::getpid());
        OsservatorePresenze lettore(Presenze());
        EXPECT_EQ(RestaDopoTreLetture(lettore, voce), caso.resta);
        QFile::remove(voce);
    }
}

// An entry that names no system (written where its program could not tell
// its own) is never taken for ended by its process, whatever the reader's.
TEST_F(FineDeiProcessi, UnaVoceSenzaIdentitaNonSiTogliePerFinita)
{
    const QString voce = Voce(QStringLiteral("senza-1-00"));
    ContenutoPresenza contenuto = QuestoProgramma(1);
    contenuto.processo.macchina.clear();
    contenuto.processo.pid = PidFinito();
    ASSERT_GT(contenuto.processo.pid, 0);
    contenuto.blocchi = true;
    Scrivi(voce, contenuto);
    OsservatorePresenze lettore(Presenze());
    EXPECT_TRUE(RestaDopoTreLetture(lettore, voce));
}

// A process truly gone: the entry of a way with the locks goes at the first
// reading that finds it so; one of a way without them only at a reading a
// period after the first, its counter unchanged since (a counter that moves
// in between starts the count again).
TEST_F(FineDeiProcessi, SenzaIBlocchiUnProcessoFinitoSiAccertaDueVolte)
{
    const qint64 pid = PidFinito();
    ASSERT_GT(pid, 0);
    const auto voce = [&](quint64 contatore, bool blocchi) {
        ContenutoPresenza contenuto = QuestoProgramma(contatore);
        contenuto.processo.pid = pid;
        contenuto.blocchi = blocchi;
        return contenuto;
    };
    const QString conBlocchi = Voce(QStringLiteral("con-1-00"));
    const QString senzaBlocchi = Voce(QStringLiteral("senza-1-00"));
    Scrivi(conBlocchi, voce(1, true));
    Scrivi(senzaBlocchi, voce(1, false));
    OsservatorePresenze lettore(Presenze());
    QList<AltraPresenza> altre = lettore.Leggi();
    EXPECT_FALSE(QFileInfo::exists(conBlocchi));
    ASSERT_EQ(altre.size(), 1);
    EXPECT_TRUE(altre.first().finitaDaConfermare);
    EXPECT_TRUE(altre.first().senzaBlocchiComuni);

    QThread::msleep(kPeriodoFine + 20);
    Scrivi(senzaBlocchi, voce(2, false));
    altre = lettore.Leggi();
    ASSERT_EQ(altre.size(), 1);
    EXPECT_TRUE(altre.first().finitaDaConfermare);
    altre = lettore.Leggi();
    EXPECT_EQ(altre.size(), 1);
    QThread::msleep(kPeriodoFine + 20);
    EXPECT_TRUE(lettore.Leggi().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(senzaBlocchi));
}

}  // namespace
