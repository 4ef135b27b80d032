#include "platform/data/presenzapropria.h"

#include "platform/data/recinto.h"
#include "platform/util/errore.h"
#include "platform/util/motivosistema.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ErroreRuntime Errore(const QString& cartella, int codice)
{
    return ErroreRuntime(3000,
                         QStringLiteral("Impossibile registrare la presenza del programma nella cartella '%1': %2.")
                             .arg(cartella, MotivoSistema(codice)));
}

// Creates the folder `cartella` when missing, with the company's permissions.
void CreaCartella(const QString& cartella, const PermessiAzienda& permessi)
{
    if (::mkdir(QFile::encodeName(cartella).constData(), 0700) == 0) {
        permessi.DaiACartella(cartella);
        return;
    }
    if (errno != EEXIST) throw Errore(cartella, errno);
}

std::atomic<int>& AttesaRiscrittura()
{
    static std::atomic<int> attesa{0};
    return attesa;
}

std::atomic<bool>& UccisioneAllaCreazione()
{
    static std::atomic<bool> uccidi{false};
    return uccidi;
}

// How often a rename refused for a moment is tried again, at most.
constexpr int kTentativiRinomina = 4;

// A refusal of a rename that lasts a moment: a server that does not replace a
// file another client holds open (SMB), or a file busy for an instant.
bool RifiutoMomentaneo(int codice)
{
    return codice == EBUSY || codice == EACCES || codice == ETXTBSY;
}

// Now on the clock that goes on while the machine is suspended, in nanoseconds.
qint64 Adesso()
{
    timespec t = {};
    ::clock_gettime(CLOCK_BOOTTIME, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Writes `testo` whole at the end of the file `fd`: false, with errno, when it cannot.
bool ScriviTutto(int fd, const QByteArray& testo)
{
    qsizetype scritti = 0;
    while (scritti < testo.size()) {
        const ssize_t n = ::write(fd, testo.constData() + scritti, static_cast<size_t>(testo.size() - scritti));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        scritti += n;
    }
    return true;
}

}  // namespace

// The host keeps letters, digits, "-", "_" and "." only.
QString PresenzaPropria::NuovoNome()
{
    QString host = QuestoProcesso().host;
    for (QChar& c : host)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'_' && c != u'.') c = u'_';
    return QStringLiteral("%1-%2-%3.presenza")
        .arg(host.left(64))
        .arg(QuestoProcesso().pid)
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0'));
}

PresenzaPropria::PresenzaPropria(const QString& azienda, bool bloccoByte)
    : PresenzaPropria(azienda, bloccoByte, std::make_shared<OsservatorePresenze>(Cartella(azienda), NuovoNome()))
{
}

PresenzaPropria::PresenzaPropria(const QString& azienda, bool bloccoByte, std::shared_ptr<OsservatorePresenze> altri)
    : m_cartella(Cartella(azienda)), m_nome(altri->Propria()), m_permessi(azienda), m_altri(std::move(altri))
{
    m_contenuto.periodo = PeriodoPresenze();
    m_contenuto.via = Via().identita;
    m_contenuto.nomeVia = Via().nome;
    m_contenuto.blocchi = Via().blocchi;
    m_contenuto.bloccoByte = bloccoByte;
    CreaCartella(m_cartella, m_permessi);
    try {
        Scrivi();
    } catch (const ErroreRuntime&) {
        ::rmdir(QFile::encodeName(m_cartella).constData());
        throw;
    }
    const std::chrono::milliseconds periodo(m_contenuto.periodo);
    m_riscrittura = std::thread([this, periodo] {
        OgniPeriodo(periodo, [this] {
            // Already late: no rewrite that would make the others take the program for running again.
            if (Terminata()) return false;
            // A failure here is met again, and raised, by the program's next
            // Pubblica; meanwhile the others see the entry unchanged, as that
            // of a program that no longer reaches the folder.
            try {
                Scrivi();
            } catch (const ErroreRuntime&) {
            }
            return !m_terminata;
        });
    });
    m_lettura = std::thread([this, periodo] {
        OgniPeriodo(periodo, [this] {
            // A failure here is met again, and raised, by the program's next reading.
            try {
                m_altri->Leggi();
            } catch (const ErroreRuntime&) {
            }
            return !m_terminata;
        });
    });
}

PresenzaPropria::~PresenzaPropria()
{
    {
        const std::lock_guard fermo(m_fermo);
        m_fine = true;
    }
    m_sveglia.notify_all();
    m_lettura.join();
    m_riscrittura.join();
    RimuoviPresenza(m_cartella, m_nome);
}

QString PresenzaPropria::Percorso(const QString& azienda)
{
    const QFileInfo info(azienda);
    return info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
}

QString PresenzaPropria::Cartella(const QString& azienda)
{
    return Percorso(azienda) + kSuffissoPresenze;
}

void PresenzaPropria::Lavoro(quint64 chiave, bool tenuta)
{
    const QMutexLocker blocco(&m_mutex);
    if (tenuta)
        m_contenuto.lavori.insert(chiave);
    else
        m_contenuto.lavori.remove(chiave);
}

void PresenzaPropria::Presa(quint64 chiave, bool tenuta)
{
    const QMutexLocker blocco(&m_mutex);
    if (tenuta)
        m_contenuto.prese.insert(chiave);
    else
        m_contenuto.prese.remove(chiave);
}

void PresenzaPropria::Esclusiva(bool esclusiva)
{
    const QMutexLocker blocco(&m_mutex);
    m_contenuto.esclusiva = esclusiva;
}

void PresenzaPropria::Marche(bool marche)
{
    const QMutexLocker blocco(&m_mutex);
    m_contenuto.marche = marche;
}

void PresenzaPropria::Pubblica()
{
    Scrivi();
}

bool PresenzaPropria::Terminata()
{
    if (!m_terminata && InRitardo(Adesso())) Termina();
    return m_terminata;
}

void PresenzaPropria::Termina()
{
    if (RecintoAttivo()) m_terminata = true;
}

// Every write, the first included, renames a whole text over the entry. A
// later one finds the entry, or finds that another program removed it as
// stale: the program was taken for ended.
void PresenzaPropria::Scrivi()
{
    const std::lock_guard scrittura(m_scrittura);
    const bool prima = m_scritta.load() == 0;
    // No reader can see this write's counter before this moment.
    const qint64 inizio = Adesso();
    if (const int attesa = AttesaRiscrittura().load(); attesa > 0 && !prima)
        std::this_thread::sleep_for(std::chrono::milliseconds(attesa));
    // Already late: no write that would make the others take the program for running again.
    if (!prima && InRitardo(Adesso())) Termina();
    if (m_terminata) throw ErroreProgrammaTerminato();
    QByteArray testo;
    {
        const QMutexLocker blocco(&m_mutex);
        ++m_contenuto.contatore;
        m_contenuto.processo = QuestoProcesso();
        testo = m_contenuto.Testo();
    }
    const QByteArray percorso = QFile::encodeName(m_cartella + u'/' + m_nome);
    if (!prima && ::access(percorso.constData(), F_OK) != 0 && errno == ENOENT) {
        Termina();
        if (m_terminata) throw ErroreProgrammaTerminato();
    }
    const QByteArray appoggio = QFile::encodeName(m_cartella + u'/' + NomeInScrittura(m_nome));
    ScriviInAppoggio(appoggio, testo);
    Rinomina(appoggio, percorso);
    // The new counter reached the entry later than the others allow: they
    // may have taken the program for ended before it did.
    if (!prima && InRitardo(Adesso())) Termina();
    m_scritta = inizio;
}

// The others take the entry for ended once they saw its counter unchanged for
// kPeriodiPresenzaFerma of its periods on their own clock, counted from when
// they first saw it, which is never before the write that put it there
// started (m_scritta). The program takes itself for ended half a period
// sooner: the margin covers what it may still do once it is late (the step
// under way when it next asks, its threads' scheduling) and the rates of two
// machines' clocks, so that a share that pauses for less than the others
// wait stops no program. Never sooner than a period and a second after that
// start: a period shortened for the tests would otherwise take a busy
// machine's scheduling for a stall (the company's record of a take-over
// decides for sure).
bool PresenzaPropria::InRitardo(qint64 adesso) const
{
    const qint64 periodo = qint64(m_contenuto.periodo) * 1000000;
    const qint64 limite =
        std::max(kPeriodiPresenzaFerma * periodo - periodo / 2, periodo + qint64(kPeriodoPresenze) * 1000000);
    return adesso - m_scritta.load() > limite;
}

void PresenzaPropria::ScriviInAppoggio(const QByteArray& percorso, const QByteArray& testo) const
{
    const int fd = Crea(percorso);
    if (fd < 0) throw Errore(m_cartella, errno);
    if (UccisioneAllaCreazione().load()) std::raise(SIGKILL);
    const bool scritta = ScriviTutto(fd, testo);
    const int codice = errno;
    // A network file system reports a failed write at the close.
    const bool chiusa = ::close(fd) == 0;
    if (scritta && chiusa) return;
    const int motivo = scritta ? errno : codice;
    // The error raised says what failed; a file left behind would block nobody.
    ::unlink(percorso.constData());
    throw Errore(m_cartella, motivo);
}

void PresenzaPropria::Rinomina(const QByteArray& appoggio, const QByteArray& percorso) const
{
    const std::chrono::microseconds pausa(std::max(1000, m_contenuto.periodo * 1000 / (10 * kTentativiRinomina)));
    for (int tentativo = 1;; ++tentativo) {
        if (::rename(appoggio.constData(), percorso.constData()) == 0) return;
        const int codice = errno;
        if (!RifiutoMomentaneo(codice) || tentativo > kTentativiRinomina) {
            // The error raised says what failed; a file left behind would block nobody.
            ::unlink(appoggio.constData());
            throw Errore(m_cartella, codice);
        }
        std::this_thread::sleep_for(pausa);
    }
}

int PresenzaPropria::Crea(const QByteArray& percorso) const
{
    constexpr int kModi = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    int fd = ::open(percorso.constData(), kModi, m_permessi.ModoFile());
    if (fd < 0 && errno == ENOENT) {
        // The folder was removed meanwhile by the last program that left it.
        CreaCartella(m_cartella, m_permessi);
        fd = ::open(percorso.constData(), kModi, m_permessi.ModoFile());
    }
    // Created now: the company's permissions, whatever this program's umask.
    if (fd >= 0) m_permessi.DaiAFile(fd);
    return fd;
}

void PresenzaPropria::OgniPeriodo(std::chrono::milliseconds periodo, const std::function<bool()>& passo)
{
    std::unique_lock fermo(m_fermo);
    auto prossima = std::chrono::steady_clock::now();
    while (!m_fine) {
        prossima += periodo;
        if (m_sveglia.wait_until(fermo, prossima, [this] { return m_fine; })) break;
        fermo.unlock();
        const bool avanti = passo();
        fermo.lock();
        if (!avanti) break;
        const auto adesso = std::chrono::steady_clock::now();
        if (adesso > prossima + periodo) prossima = adesso;
    }
}

RiscritturaPresenzaSospesa::RiscritturaPresenzaSospesa(int millisecondi) : m_attesa(AttesaRiscrittura(), millisecondi)
{
}

PresenzaUccisaAllaCreazione::PresenzaUccisaAllaCreazione() : m_uccidi(UccisioneAllaCreazione(), true) {}
