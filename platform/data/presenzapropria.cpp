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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ErroreRuntime Errore(const QString& cartella, int codice)
{
    return ErroreRuntime(3000,
                         QStringLiteral("Impossibile registrare la presenza del programma nella cartella '%1': %2.")
                             .arg(cartella, MotivoSistema(codice)),
                         QStringLiteral("Presenze"));
}

// The name of this program's entry: its host (letters, digits, "-", "_" and
// "." only), its process and a random part, so that two openings never share it.
QString NomeVoce()
{
    QString host = QuestoProcesso().host;
    for (QChar& c : host)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'_' && c != u'.') c = u'_';
    return QStringLiteral("%1-%2-%3.presenza")
        .arg(host.left(64))
        .arg(QuestoProcesso().pid)
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0'));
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

// Now on the clock that goes on while the machine is suspended, in nanoseconds.
qint64 Adesso()
{
    timespec t = {};
    ::clock_gettime(CLOCK_BOOTTIME, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool ScriviTutto(int fd, const QByteArray& testo)
{
    qsizetype scritti = 0;
    while (scritti < testo.size()) {
        const ssize_t n = ::pwrite(fd, testo.constData() + scritti, static_cast<size_t>(testo.size() - scritti),
                                   static_cast<off_t>(scritti));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        scritti += n;
    }
    return ::ftruncate(fd, static_cast<off_t>(testo.size())) == 0;
}

}  // namespace

PresenzaPropria::PresenzaPropria(const QString& azienda, bool bloccoByte)
    : m_cartella(Cartella(azienda)), m_nome(NomeVoce()), m_permessi(azienda), m_osservatore(m_cartella, m_nome)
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
                m_osservatore.Leggi();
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

// The first write creates the entry; any later one finds it, or finds that
// another program removed it as stale: the program was taken for ended.
void PresenzaPropria::Scrivi()
{
    const std::lock_guard scrittura(m_scrittura);
    if (const int attesa = AttesaRiscrittura().load(); attesa > 0 && m_scritta.load() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(attesa));
    if (m_terminata) throw ErroreProgrammaTerminato();
    QByteArray testo;
    {
        const QMutexLocker blocco(&m_mutex);
        ++m_contenuto.contatore;
        m_contenuto.processo = QuestoProcesso();
        testo = m_contenuto.Testo();
    }
    const QByteArray percorso = QFile::encodeName(m_cartella + u'/' + m_nome);
    const bool prima = m_scritta.load() == 0;
    int fd = ::open(percorso.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        if (!prima) {
            Termina();
            if (m_terminata) throw ErroreProgrammaTerminato();
        }
        fd = Crea(percorso);
    }
    if (fd < 0) throw Errore(m_cartella, errno);
    const bool scritta = ScriviTutto(fd, testo);
    const int codice = errno;
    // A network file system reports a failed write at the close.
    if (::close(fd) != 0 || !scritta) throw Errore(m_cartella, scritta ? errno : codice);
    const qint64 adesso = Adesso();
    // Later than a period after the rewrite before: the others may have seen
    // the entry unchanged for as long as they take for an end.
    if (!prima && InRitardo(adesso)) Termina();
    m_scritta = adesso;
}

// Late by more than a period, and never by less than a second: a period
// shortened for the tests would otherwise take a busy machine's scheduling
// for a stall (the others still wait five periods, and the company's record
// of a take-over decides for sure).
bool PresenzaPropria::InRitardo(qint64 adesso) const
{
    const qint64 periodo = qint64(m_contenuto.periodo) * 1000000;
    return adesso - m_scritta.load() > periodo + std::max(periodo, qint64(kPeriodoPresenze) * 1000000);
}

int PresenzaPropria::Crea(const QByteArray& percorso) const
{
    int fd = ::open(percorso.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, m_permessi.ModoFile());
    if (fd < 0 && errno == ENOENT) {
        // The folder was removed meanwhile by the last program that left it.
        CreaCartella(m_cartella, m_permessi);
        fd = ::open(percorso.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, m_permessi.ModoFile());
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
