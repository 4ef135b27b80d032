// The presence entries beside a company file: their text, written whole at
// every rewrite, the judgement of another program's entry by its counter as
// this program watches it (never by a time), the program's own judgement of
// a rewrite that hangs, the taking of the file for a journal switch or an
// upgrade, and the permissions of what is created.
#include "platform/data/contenutopresenza.h"
#include "platform/data/erroridb.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/periodopresenze.h"
#include "platform/data/presenzafile.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/processopresente.h"
#include "platform/util/errore.h"
#include "tests/support/macchinacarica.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The period the entries written by hand in these tests declare.
constexpr int kPeriodo = 100;

// A program of another machine, as its entry names it.
ContenutoPresenza Altrove(quint64 contatore, bool esclusiva = false)
{
    ContenutoPresenza contenuto;
    contenuto.contatore = contatore;
    contenuto.periodo = kPeriodo;
    contenuto.processo = {.host = QStringLiteral("ufficio-3"),
                          .macchina = QStringLiteral("un'altra macchina"),
                          .pid = 4242,
                          .avvio = QStringLiteral("1"),
                          .utente = QStringLiteral("VERDI"),
                          .postazione = QStringLiteral("UFFICIO-3")};
    contenuto.esclusiva = esclusiva;
    // Through a share that carries SQLite's locks: judged by its counter alone.
    contenuto.via = QStringLiteral("un'altra macchina|0:99");
    contenuto.nomeVia = QStringLiteral("la cartella di rete cifs di //server/ditta su /mnt/ditta");
    contenuto.blocchi = true;
    return contenuto;
}

mode_t Modo(const QString& percorso)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(percorso).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class Presenze : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile file(m_azienda);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("non un database: le presenze non lo leggono");
    }

    const QString& Azienda() const { return m_azienda; }
    QString Cartella() const { return PresenzaPropria::Cartella(m_azienda); }
    QString Voce() const { return Cartella() + QStringLiteral("/ufficio-3-4242-00.presenza"); }
    // True once the other machine's program wrote its entry.
    bool Scritta() const
    {
        for (QDeadlineTimer limite(10000); !limite.hasExpired(); QThread::msleep(5))
            if (QFileInfo::exists(Voce())) return true;
        return false;
    }
    // Writes the entry of the other machine's program, its file's time set far from now.
    void Scrivi(const QByteArray& testo, qint64 secondi = 0)
    {
        QDir().mkpath(Cartella());
        QSaveFile file(Voce());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testo);
        ASSERT_TRUE(file.commit());
        if (secondi != 0) {
            const struct timeval tempi[2] = {{secondi, 0}, {secondi, 0}};
            ASSERT_EQ(::utimes(QFile::encodeName(Voce()).constData(), tempi), 0);
        }
    }

private:
    QTemporaryDir m_cartella;
    QString m_azienda = m_cartella.filePath(QStringLiteral("l'azienda è qui.db"));
};

// What an entry holds reads back the same, whatever the user's name holds; a
// text that is not a whole entry (cut while being rewritten, changed, of an
// unknown kind) is read as one that may hold any key.
TEST_F(Presenze, IlTestoDellaVoceSiRileggeUguale)
{
    ContenutoPresenza contenuto = Altrove(7, true);
    contenuto.processo.utente = QStringLiteral("Niccolò D'Amico\nriga due %41 | x");
    contenuto.lavori = {1, 0xFFFFFFFFFFFFFFFFULL};
    contenuto.prese = {0x0123456789ABCDEFULL};
    contenuto.marche = true;
    const QByteArray testo = contenuto.Testo();
    const ContenutoPresenza letto = ContenutoPresenza::DaTesto(testo);
    ASSERT_TRUE(letto.leggibile);
    EXPECT_EQ(letto.contatore, 7u);
    EXPECT_EQ(letto.periodo, kPeriodo);
    EXPECT_EQ(letto.processo.utente, contenuto.processo.utente);
    EXPECT_EQ(letto.processo.macchina, contenuto.processo.macchina);
    EXPECT_EQ(letto.processo.pid, 4242);
    EXPECT_TRUE(letto.esclusiva);
    EXPECT_TRUE(letto.marche);
    EXPECT_EQ(letto.lavori, contenuto.lavori);
    EXPECT_EQ(letto.prese, contenuto.prese);
    EXPECT_TRUE(letto.Tiene(1) && letto.Prende(0x0123456789ABCDEFULL));
    EXPECT_FALSE(letto.Tiene(2) || letto.Prende(1));

    QByteArray cambiato = testo;
    cambiato[cambiato.size() - 3] = 'x';
    for (const QByteArray& guasto :
         {testo.left(testo.size() - 5), cambiato, QByteArray("presenza 2\n"), QByteArray()}) {
        const ContenutoPresenza illeggibile = ContenutoPresenza::DaTesto(guasto);
        EXPECT_FALSE(illeggibile.leggibile) << guasto.toStdString();
        EXPECT_TRUE(illeggibile.Tiene(2) && illeggibile.Prende(2)) << guasto.toStdString();
    }
}

// A message names another program by what its entry tells: the user and the
// workstation, the host where the menu gave no workstation, and says when
// neither is known.
TEST(ProcessoPresente, SiNominaConUtenteEPostazione)
{
    const struct {
        const char* utente;
        const char* postazione;
        const char* host;
        const char* atteso;
    } casi[] = {
        {"Niccolò D'Amico", "UFFICIO-2", "pc-2", "utente Niccolò D'Amico, postazione UFFICIO-2"},
        {"ROSSI", "", "pc-2", "utente ROSSI, postazione pc-2"},
        {"", "UFFICIO-2", "pc-2", "postazione UFFICIO-2"},
        {" ", "", "", "utente e postazione non noti"},
    };
    for (const auto& caso : casi) {
        ProcessoPresente processo;
        processo.host = QString::fromUtf8(caso.host);
        processo.utente = QString::fromUtf8(caso.utente);
        processo.postazione = QString::fromUtf8(caso.postazione);
        EXPECT_EQ(processo.Chi(), QString::fromUtf8(caso.atteso)) << caso.atteso;
    }
}

// Another machine's entry counts as present from its first reading; alive
// once its counter changes, whatever time its file shows (the clocks of two
// machines differ); stale once the counter stays the same for a few of its
// periods, also while the file is rewritten with it unchanged: taken for
// ended, never removed by a reader.
TEST_F(Presenze, UnaVoceSiGiudicaDalContatoreCheCambia)
{
    OsservatorePresenze osservatore(Cartella());
    EXPECT_TRUE(osservatore.Leggi().isEmpty());
    Scrivi(Altrove(1).Testo(), 946684800);  // the file says 1 January 2000
    QList<AltraPresenza> altre = osservatore.Leggi();
    ASSERT_EQ(altre.size(), 1);
    EXPECT_FALSE(altre.first().viva);
    EXPECT_EQ(altre.first().contenuto.processo.utente, QStringLiteral("VERDI"));
    QElapsedTimer tempo;
    tempo.start();
    for (quint64 contatore = 2; tempo.elapsed() < 15 * kPeriodo; ++contatore) {
        QThread::msleep(kPeriodo);
        Scrivi(Altrove(contatore).Testo(), contatore % 2 ? 4102444800 : 946684800);  // 2100, 2000
        altre = osservatore.Leggi();
        ASSERT_EQ(altre.size(), 1);
        EXPECT_TRUE(altre.first().viva);
    }
    // Rewritten, the counter unchanged: the program stopped counting.
    tempo.restart();
    for (;;) {
        altre = osservatore.Leggi();
        ASSERT_EQ(altre.size(), 1);
        if (altre.first().fermaTenuta || tempo.elapsed() >= 100 * kPeriodo) break;
        QThread::msleep(kPeriodo / 2);
        Scrivi(Altrove(99).Testo());
    }
    EXPECT_TRUE(altre.first().fermaTenuta);
    EXPECT_GE(tempo.elapsed(), kPeriodiPresenzaFerma * kPeriodo);
    EXPECT_TRUE(QFileInfo::exists(Voce()));
}

// The entry of a program of this machine that no longer runs is stale at
// once; that of one that runs is judged by its counter.
TEST_F(Presenze, LaVoceDiUnProcessoFinitoDiQuestaMacchinaCadeSubito)
{
    QProcess finito;
    finito.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
    ASSERT_TRUE(finito.waitForStarted(10000));
    const qint64 pid = finito.processId();
    ASSERT_TRUE(finito.waitForFinished(10000));
    ContenutoPresenza contenuto = Altrove(1);
    contenuto.processo = QuestoProcesso();
    contenuto.processo.pid = pid;
    Scrivi(contenuto.Testo());
    OsservatorePresenze osservatore(Cartella());
    EXPECT_TRUE(osservatore.Leggi().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Voce()));

    contenuto.processo = QuestoProcesso();
    Scrivi(contenuto.Testo());
    EXPECT_EQ(osservatore.Leggi().size(), 1);
}

// Taking the file: another program's entry refuses it while it cannot be
// judged; watched until stale, it still does (it stays, and the taker names
// it), until the administrator removes it; an entry that stays alive always
// does.
TEST_F(Presenze, IlFileSiPrendeSoloSenzaAltriProgrammi)
{
    PresenzaFile presenza(Azienda());
    Scrivi(Altrove(1).Testo());
    EXPECT_FALSE(presenza.Esclusiva(false));
    QElapsedTimer tempo;
    tempo.start();
    EXPECT_FALSE(presenza.Esclusiva(true));
    EXPECT_GE(tempo.elapsed(), (kPeriodiPresenzaFerma - 1) * kPeriodo);
    ASSERT_EQ(presenza.Ostacoli().size(), 1);
    EXPECT_TRUE(presenza.Ostacoli().first().fermaTenuta);
    EXPECT_TRUE(QFileInfo::exists(Voce()));
    ASSERT_TRUE(RimuoviPresenza(Cartella(), QFileInfo(Voce()).fileName()));
    EXPECT_TRUE(presenza.Esclusiva(true));
    presenza.Condivisa();

    std::atomic<bool> fine = false;
    std::thread viva([&] {
        for (quint64 contatore = 1; !fine; ++contatore) {
            Scrivi(Altrove(contatore).Testo());
            QThread::msleep(kPeriodo);
        }
    });
    ASSERT_TRUE(Scritta());
    EXPECT_FALSE(presenza.Esclusiva(true));
    // The refusal knows whose entry made it, to name it.
    ASSERT_EQ(presenza.Ostacoli().size(), 1);
    EXPECT_EQ(presenza.Ostacoli().first().contenuto.processo.Chi(),
              QStringLiteral("utente VERDI, postazione UFFICIO-3"));
    // Another connection of this program on the file refuses it too.
    fine = true;
    viva.join();
    QFile::remove(Voce());
    {
        PresenzaFile seconda(Azienda());
        EXPECT_FALSE(presenza.Esclusiva(true));
        EXPECT_TRUE(presenza.Ostacoli().isEmpty());
    }
    EXPECT_TRUE(presenza.Esclusiva(true));
    presenza.Condivisa();
}

// Every connection of the program reads the others through one observer,
// which never counts the program's own entry among them: also a connection
// that only reads and opened before the entry was written, which would
// otherwise wait for the program's own write as for another program's.
TEST_F(Presenze, IlProgrammaNonSiContaTraGliAltriInQualunqueOrdineApraIlFile)
{
    PresenzaFile lettura(Azienda(), false);
    ASSERT_FALSE(lettura.VocePropria());
    PresenzaFile scrittura(Azienda());
    ASSERT_TRUE(scrittura.VocePropria());
    EXPECT_EQ(lettura.Altri(), scrittura.Altri());
    EXPECT_TRUE(lettura.Altri()->Leggi().isEmpty());
    Scrivi(Altrove(1).Testo());
    const QList<AltraPresenza> altre = lettura.Altri()->Leggi();
    ASSERT_EQ(altre.size(), 1);
    EXPECT_EQ(altre.first().contenuto.processo.host, QStringLiteral("ufficio-3"));
}

// An opening waits while another program takes the file for itself, and
// refuses, saying so, when it goes on taking it.
TEST_F(Presenze, UnAperturaAttendeChiPrendeIlFile)
{
    PresenzaFile presenza(Azienda());
    std::atomic<int> esclusiva = 8;  // rewrites still to make with the file taken; then it is given back
    std::atomic<bool> fine = false;
    std::thread altro([&] {
        for (quint64 contatore = 1; !fine; ++contatore) {
            Scrivi(Altrove(contatore, esclusiva > 0).Testo());
            if (esclusiva > 0) --esclusiva;
            QThread::msleep(kPeriodo);
        }
    });
    ASSERT_TRUE(Scritta());
    QElapsedTimer tempo;
    tempo.start();
    EXPECT_NO_THROW(presenza.AttendiSenzaEsclusive());
    EXPECT_GE(tempo.elapsed(), 5 * kPeriodo);

    esclusiva = 1000000;
    QThread::msleep(3 * kPeriodo);
    try {
        presenza.AttendiSenzaEsclusive();
        ADD_FAILURE() << "aperto un file preso da un altro programma";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), ErroriDb::DatiBloccati);
        EXPECT_TRUE(e.descrizione().contains(QStringLiteral("preso in uso esclusivo da un altro programma")))
            << e.descrizione().toStdString();
    }
    fine = true;
    altro.join();
}

// What a program creates beside the company has the company file's
// permissions whatever the program's umask, and goes when it closes.
TEST_F(Presenze, LaPresenzaHaIPermessiDellAziendaESeNeVaConLaChiusura)
{
    ASSERT_EQ(::chmod(QFile::encodeName(Azienda()).constData(), 0660), 0);
    const mode_t maschera = ::umask(077);
    {
        PresenzaFile presenza(Azienda());
        ::umask(maschera);
        EXPECT_EQ(Modo(Cartella()), 0770u);
        const QStringList voci = QDir(Cartella()).entryList(QDir::Files);
        ASSERT_EQ(voci.size(), 1);
        EXPECT_EQ(Modo(Cartella() + u'/' + voci.first()), 0660u);
        const ContenutoPresenza mia = [&] {
            QFile file(Cartella() + u'/' + voci.first());
            return file.open(QIODevice::ReadOnly) ? ContenutoPresenza::DaTesto(file.readAll()) : ContenutoPresenza();
        }();
        EXPECT_TRUE(mia.leggibile);
        EXPECT_EQ(mia.processo.pid, QuestoProcesso().pid);
        EXPECT_EQ(mia.periodo, PeriodoPresenze());
    }
    ::umask(maschera);
    EXPECT_FALSE(QFileInfo::exists(Cartella()));
}

// A program whose entry cannot be written (a file stands where the folder of
// the entries goes) holds no lock on the byte of the ways either: held with
// no entry saying so, that lock would tell another program of this computer
// that the locks of its way reach here.
TEST_F(Presenze, SenzaVoceNonTieneIlByteDellaVia)
{
    {
        QFile alPostoDellaCartella(Cartella());
        ASSERT_TRUE(alPostoDellaCartella.open(QIODevice::WriteOnly));
    }
    const PresenzaFile presenza(Azienda());
    EXPECT_FALSE(presenza.ErroreVoce().isEmpty());
    const int altra = ::open(QFile::encodeName(Azienda()).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(altra, 0);
    struct flock blocco = {};
    blocco.l_type = F_WRLCK;
    blocco.l_whence = SEEK_SET;
    blocco.l_start = 0x40000401;
    blocco.l_len = 1;
    EXPECT_EQ(::fcntl(altra, F_OFD_GETLK, &blocco), 0);
    EXPECT_EQ(blocco.l_type, F_UNLCK);
    ::close(altra);
}

// The counter of this program's own entry, as its file holds it now.
quint64 ContatoreProprio(const QString& cartella)
{
    const QStringList voci = QDir(cartella).entryList(QDir::Files);
    for (const QString& voce : voci) {
        QFile file(cartella + u'/' + voce);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const ContenutoPresenza contenuto = ContenutoPresenza::DaTesto(file.readAll());
        if (contenuto.leggibile && contenuto.processo.pid == QuestoProcesso().pid) return contenuto.contatore;
    }
    return 0;
}

// A share slow to open the others' entries (half a second each, four other
// programs): the program reads them on a thread of its own, so its own entry
// is still rewritten every period and it never takes itself for ended.
TEST_F(Presenze, UnaLetturaLentaDegliAltriNonFermaIlProgramma)
{
    std::atomic<bool> fine = false;
    std::thread altri([&] {
        for (quint64 contatore = 1; !fine; ++contatore) {
            for (int n = 1; n <= 4; ++n) {
                QDir().mkpath(Cartella());
                QSaveFile file(Cartella() + QStringLiteral("/ufficio-%1-4242-00.presenza").arg(n));
                if (file.open(QIODevice::WriteOnly)) {
                    ContenutoPresenza contenuto = Altrove(contatore);
                    contenuto.processo.pid = 4242 + n;
                    file.write(contenuto.Testo());
                    file.commit();
                }
            }
            QThread::msleep(kPeriodo);
        }
    });
    {
        PresenzaFile presenza(Azienda());
        const LetturaPresenzeRallentata lenta(500);
        const quint64 inizio = ContatoreProprio(Cartella());
        for (QElapsedTimer tempo; !tempo.isValid() || tempo.elapsed() < 6 * kPeriodoPresenze; QThread::msleep(50)) {
            if (!tempo.isValid()) tempo.start();
            ASSERT_FALSE(presenza.VocePropria()->Terminata()) << "dopo " << tempo.elapsed() << " ms";
        }
        EXPECT_GE(ContatoreProprio(Cartella()) - inizio, 5u);
    }
    fine = true;
    altri.join();
}

// The counter of this program's entry `voce`, as its file holds it now; 0 when it cannot be read.
quint64 ContatoreDi(const QString& cartella, const PresenzaPropria& voce)
{
    QFile file(cartella + u'/' + voce.Nome());
    return file.open(QIODevice::ReadOnly) ? ContenutoPresenza::DaTesto(file.readAll()).contatore : 0;
}

// A share that does not answer for three seconds, the period the real one:
// the others would wait five, so the program never takes itself for ended,
// neither while its rewrite hangs nor once it went through.
TEST_F(Presenze, UnaPausaDiTreSecondiDellaCartellaNonFermaIlProgramma)
{
    PresenzaPropria voce(Azienda());
    std::optional<RiscritturaPresenzaSospesa> sospesa(std::in_place, 3 * kPeriodoPresenze);
    QElapsedTimer tempo;
    tempo.start();
    for (; tempo.elapsed() < 13 * kPeriodoPresenze / 2; QThread::msleep(10)) {
        // The rewrite of the first period hangs by now: none after it may.
        if (sospesa && tempo.elapsed() >= 5 * kPeriodoPresenze / 2) {
            EXPECT_EQ(ContatoreDi(Cartella(), voce), 1u) << "la riscrittura non è rimasta sospesa";
            sospesa.reset();
        }
        ASSERT_FALSE(voce.Terminata()) << "dopo " << tempo.elapsed() << " ms";
    }
    EXPECT_GE(ContatoreDi(Cartella(), voce), 3u);
    EXPECT_NO_THROW(voce.Pubblica());
}

// A rewrite that hangs past the time the others allow: the program tells,
// without waiting for it, that they may take it for ended, half a period
// before they can (from the start of its last write), and not sooner.
TEST_F(Presenze, UnaRiscritturaBloccataOltreCinquePeriodiFermaIlProgramma)
{
    QElapsedTimer tempo;
    tempo.start();
    PresenzaPropria voce(Azienda());
    const qint64 scritta = tempo.elapsed();  // its first write started between 0 and this
    std::optional<RiscritturaPresenzaSospesa> sospesa(std::in_place, 6 * kPeriodoPresenze);
    qint64 ultimaNo = 0;
    qint64 primaSi = -1;
    while (tempo.elapsed() < 8 * kPeriodoPresenze) {
        const qint64 prima = tempo.elapsed();
        const bool terminata = voce.Terminata();
        if (terminata) {
            primaSi = tempo.elapsed();
            break;
        }
        ultimaNo = prima;
        QThread::msleep(10);
    }
    const qint64 limite = kPeriodiPresenzaFerma * kPeriodoPresenze - kPeriodoPresenze / 2;
    ASSERT_GE(primaSi, 0) << "mai terminato";
    EXPECT_GE(primaSi, limite);
    EXPECT_LE(ultimaNo, limite + scritta);
    // Once the share answers, the late rewrite writes nothing, nor does any later one.
    sospesa.reset();
    EXPECT_THROW(voce.Pubblica(), ErroreRuntime);
    EXPECT_EQ(ContatoreDi(Cartella(), voce), 1u);
}

// A program rewrites its entry as fast as it can for two seconds, beside its
// own short period, on a busy machine: another that reads the folder all the
// while finds the entry at every reading, and always whole.
TEST_F(Presenze, UnaVoceRiscrittaSiLeggeSempreIntera)
{
    const PeriodoPresenzeSimulato periodo(50);
    PresenzaPropria voce(Azienda());
    const MacchinaCarica occupati;
    std::atomic<bool> fine = false;
    int riscritture = 0;
    std::thread scrittore([&] {
        for (; !fine; ++riscritture) voce.Pubblica();
    });
    OsservatorePresenze lettore(Cartella());
    int letture = 0;
    int mancanti = 0;
    int illeggibili = 0;
    QElapsedTimer tempo;
    tempo.start();
    for (; tempo.elapsed() < 2000; ++letture) {
        const QList<AltraPresenza> altre = lettore.Leggi();
        if (altre.size() != 1)
            ++mancanti;
        else if (!altre.first().contenuto.leggibile)
            ++illeggibili;
    }
    fine = true;
    scrittore.join();
    EXPECT_EQ(mancanti, 0) << "su " << letture << " letture";
    EXPECT_EQ(illeggibili, 0) << "su " << letture << " letture";
    EXPECT_GE(letture, 100);
    EXPECT_GE(riscritture, 100);
}

// What a program killed while writing its entry leaves beside it is no
// entry: the readers skip it, alone or beside the entry; and the removal of
// the entry (by its program, a reader or the administrator) takes it too,
// and the folder once it is left empty.
TEST_F(Presenze, IlTestoLasciatoAMetaNonEUnaVoceESeNeVaConLei)
{
    const QString nome = QFileInfo(Voce()).fileName();
    const QString mezzo = Cartella() + u'/' + NomeInScrittura(nome);
    QDir().mkpath(Cartella());
    ASSERT_TRUE(QFile(mezzo).open(QIODevice::WriteOnly));
    OsservatorePresenze lettore(Cartella());
    EXPECT_TRUE(lettore.Leggi().isEmpty());
    Scrivi(Altrove(2).Testo());
    const QList<AltraPresenza> altre = lettore.Leggi();
    ASSERT_EQ(altre.size(), 1);
    EXPECT_EQ(altre.first().nome, nome);
    EXPECT_TRUE(altre.first().contenuto.leggibile);

    ASSERT_TRUE(RimuoviPresenza(Cartella(), nome));
    EXPECT_FALSE(QFileInfo::exists(mezzo));
    EXPECT_FALSE(QFileInfo::exists(Cartella()));
    errno = 0;
    EXPECT_FALSE(RimuoviPresenza(Cartella(), nome));
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
