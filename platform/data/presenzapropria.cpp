#include "platform/data/presenzapropria.h"

#include "platform/data/erroridb.h"
#include "platform/data/recinto.h"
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

// Why this program cannot write its entry in `cartella` (`codice`: errno), in
// words that say what the folder needs.
ErroreRuntime Errore(const QString& cartella, int codice)
{
    if (codice == EACCES || codice == EPERM) {
        return ErroreRuntime(3000, QStringLiteral("Questo programma non può scrivere nella cartella '%1', dove ogni "
                                                  "programma che modifica l'azienda lascia la propria presenza perché "
                                                  "gli altri lo vedano: serve il permesso di scrittura su quella "
                                                  "cartella per ogni utente dell'azienda.")
                                       .arg(cartella));
    }
    return ErroreRuntime(3000, QStringLiteral("Questo programma non può scrivere la propria presenza nella cartella "
                                              "'%1', dove ogni programma che modifica l'azienda la lascia perché gli "
                                              "altri lo vedano: %2.")
                                   .arg(cartella, MotivoSistema(codice)));
}

// Why a folder of entries is refused: `come` says what it is.
ErroreRuntime CartellaRifiutata(const QString& cartella, const QString& come)
{
    return ErroreRuntime(3000, QStringLiteral("La cartella '%1', dove ogni programma che modifica l'azienda lascia la "
                                              "propria presenza perché gli altri lo vedano, %2: da un altro computer "
                                              "potrebbe essere un'altra cartella, e i programmi non si vedrebbero. "
                                              "Con tutti i programmi chiusi, l'amministratore la sostituisca con una "
                                              "cartella vera accanto al file dell'azienda.")
                                   .arg(cartella, come));
}

// The folder of the entries is the same for every way to the company file
// only when it is a real folder beside it, on the file's own device: a
// symbolic link is resolved by each computer that follows it (an absolute
// target through a share leads to a folder of that computer), another device
// may be mounted there on one computer and not on another.
void ControllaCartella(const QString& cartella, const QString& azienda)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(cartella).constData(), &info) != 0) throw Errore(cartella, errno);
    if (S_ISLNK(info.st_mode)) throw CartellaRifiutata(cartella, QStringLiteral("è un collegamento simbolico"));
    if (!S_ISDIR(info.st_mode)) throw CartellaRifiutata(cartella, QStringLiteral("non è una cartella"));
    struct stat file = {};
    if (::stat(QFile::encodeName(azienda).constData(), &file) == 0 && file.st_dev != info.st_dev)
        throw CartellaRifiutata(cartella, QStringLiteral("è su un altro disco o un altro montaggio"));
}

// Creates the folder `cartella` when missing, with the company's
// permissions: true when it created it.
bool CreaCartella(const QString& cartella, const PermessiAzienda& permessi)
{
    if (::mkdir(QFile::encodeName(cartella).constData(), 0700) == 0) {
        permessi.DaiACartella(cartella);
        return true;
    }
    if (errno != EEXIST) throw Errore(cartella, errno);
    return false;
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

std::atomic<bool>& RinominaSopraVietata()
{
    static std::atomic<bool> vietata{false};
    return vietata;
}

std::atomic<int>& GuastoRiscrittura()
{
    static std::atomic<int> codice{0};
    return codice;
}

// Now on the clock that goes on while the machine is suspended, in nanoseconds.
qint64 Adesso()
{
    timespec t = {};
    ::clock_gettime(CLOCK_BOOTTIME, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Writes `testo` whole into the file `fd` from its first byte: false, with errno, when it cannot.
bool ScriviTutto(int fd, const QByteArray& testo)
{
    qsizetype scritti = 0;
    while (scritti < testo.size()) {
        const ssize_t n = ::pwrite(fd, testo.constData() + scritti, static_cast<size_t>(testo.size() - scritti),
                                   static_cast<off_t>(scritti));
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
    const bool creata = CreaCartella(m_cartella, m_permessi);
    try {
        ControllaCartella(m_cartella, Percorso(azienda));
        Scrivi();
    } catch (const ErroreRuntime&) {
        // A folder found here is left as it is: another user's, or the administrator's.
        if (creata) ::rmdir(QFile::encodeName(m_cartella).constData());
        throw;
    }
    const std::chrono::milliseconds periodo(m_contenuto.periodo);
    m_riscrittura = std::thread([this, periodo] {
        OgniPeriodo(periodo, [this] {
            // Already late: no rewrite that would make the others take the program for running again.
            if (Terminata()) return false;
            // A failure here is met again, and raised, by the program's next
            // Pubblica; should the rewrites go on failing, the program takes
            // itself for ended and says why (ErroreTermine).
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

ErroreRuntime PresenzaPropria::ErroreTermine() const
{
    int codice = 0;
    {
        const QMutexLocker blocco(&m_mutex);
        codice = m_codiceRiscrittura;
    }
    if (codice == 0) return ErroreProgrammaTerminato();
    const long numero = codice == ENOSPC || codice == EDQUOT ? ErroriDb::DiscoPieno
                        : codice == EIO                      ? ErroriDb::ErroreDisco
                                                             : ErroriDb::Generico;
    return ErrorePresenzaNonAggiornata(numero, m_cartella, MotivoSistema(codice));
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

// The first write renames a whole text into place; every later one rewrites
// it in place, finding the entry there, or finding it gone: the program was
// taken for ended (its process found ended, or the administrator removed it).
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
    if (m_terminata) throw ErroreTermine();
    QByteArray testo;
    {
        const QMutexLocker blocco(&m_mutex);
        ++m_contenuto.contatore;
        m_contenuto.processo = QuestoProcesso();
        testo = m_contenuto.Testo();
    }
    const QByteArray percorso = QFile::encodeName(m_cartella + u'/' + m_nome);
    int codice = 0;
    if (prima) {
        const QByteArray appoggio = QFile::encodeName(m_cartella + u'/' + NomeInScrittura(m_nome));
        codice = ScriviInAppoggio(appoggio, testo);
        if (codice == 0) codice = Rinomina(appoggio, percorso);
    } else {
        codice = Sovrascrivi(percorso, testo);
        if (codice == ENOENT) {
            Termina();
            if (m_terminata) throw ErroreTermine();
        }
    }
    {
        const QMutexLocker blocco(&m_mutex);
        m_codiceRiscrittura = codice;
    }
    if (codice != 0) throw Errore(m_cartella, codice);
    // The new counter reached the entry later than the others allow: they
    // may have taken the program for ended before it did.
    if (!prima && InRitardo(Adesso())) Termina();
    m_scritta = inizio;
}

int PresenzaPropria::Sovrascrivi(const QByteArray& percorso, const QByteArray& testo) const
{
    if (const int guasto = GuastoRiscrittura().load(); guasto != 0) return guasto;
    const int fd = ::open(percorso.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP ? EINVAL : errno;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int codice = S_ISREG(info.st_mode) ? errno : EINVAL;
        ::close(fd);
        return codice;
    }
    const bool scritta = ScriviTutto(fd, testo) && ::ftruncate(fd, static_cast<off_t>(testo.size())) == 0;
    const int codice = errno;
    // A network file system reports a failed write at the close.
    const bool chiusa = ::close(fd) == 0;
    if (!scritta) return codice;
    return chiusa ? 0 : errno;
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

int PresenzaPropria::ScriviInAppoggio(const QByteArray& percorso, const QByteArray& testo) const
{
    const int fd = Crea(percorso);
    if (fd < 0) return errno;
    if (UccisioneAllaCreazione().load()) std::raise(SIGKILL);
    const bool scritta = ScriviTutto(fd, testo);
    const int codice = errno;
    // A network file system reports a failed write at the close.
    const bool chiusa = ::close(fd) == 0;
    if (scritta && chiusa) return 0;
    const int motivo = scritta ? errno : codice;
    // The error says what failed; a file left behind would block nobody.
    ::unlink(percorso.constData());
    return motivo;
}

int PresenzaPropria::Rinomina(const QByteArray& appoggio, const QByteArray& percorso) const
{
    const bool vietata = RinominaSopraVietata().load() && ::access(percorso.constData(), F_OK) == 0;
    if (!vietata && ::rename(appoggio.constData(), percorso.constData()) == 0) return 0;
    const int codice = vietata ? EPERM : errno;
    // The error says what failed; a file left behind would block nobody.
    ::unlink(appoggio.constData());
    return codice;
}

int PresenzaPropria::Crea(const QByteArray& percorso) const
{
    constexpr int kModi = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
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

RinominaSopraRifiutata::RinominaSopraRifiutata() : m_rifiuta(RinominaSopraVietata(), true) {}

RiscritturaPresenzaFallita::RiscritturaPresenzaFallita(int codice) : m_codice(GuastoRiscrittura(), codice) {}
