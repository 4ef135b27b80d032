#include "platform/data/processopresente.h"

#include <QFile>
#include <QMutex>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <unistd.h>
#include <utility>

namespace {

QMutex& Mutex()
{
    static QMutex mutex;
    return mutex;
}

std::optional<QString>& Simulata()
{
    static std::optional<QString> nome;
    return nome;
}

QString& Utente()
{
    static QString utente;
    return utente;
}

QString& Postazione()
{
    static QString postazione;
    return postazione;
}

QByteArray Leggi(const QString& percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
    return file.readAll();
}

// The start time of the process in /proc/<pid>/stat (its 22nd field, the
// clock ticks since boot); empty when the file cannot be read.
QString Avvio(const QString& pid)
{
    const QByteArray stat = Leggi(QStringLiteral("/proc/%1/stat").arg(pid));
    // The name in parentheses may hold blanks and parentheses: the fields after it start at the last ')'.
    const qsizetype fine = stat.lastIndexOf(')');
    if (fine < 0) return {};
    const QList<QByteArray> campi = stat.mid(fine + 2).split(' ');
    // After the name: state (3rd field) ... start time (22nd), the 20th from the state.
    return campi.size() > 19 ? QString::fromLatin1(campi.at(19)) : QString();
}

// The running system and its process space, the same for every program of
// one boot of one machine that sees the same pids.
QString MacchinaReale()
{
    const QString avvio = QString::fromLatin1(Leggi(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed());
    char spazio[64] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", spazio, sizeof spazio - 1);
    return avvio + u'/' + (n > 0 ? QString::fromLatin1(spazio, n) : QString());
}

}  // namespace

ProcessoPresente QuestoProcesso()
{
    static const QString host = QSysInfo::machineHostName();
    static const QString macchina = MacchinaReale();
    static const qint64 pid = ::getpid();
    static const QString avvio = Avvio(QStringLiteral("self"));
    const QMutexLocker blocco(&Mutex());
    const std::optional<QString>& simulata = Simulata();
    return {.host = simulata ? *simulata : host,
            .macchina = simulata ? QStringLiteral("simulata/") + *simulata : macchina,
            .pid = pid,
            .avvio = avvio,
            .utente = Utente(),
            .postazione = Postazione()};
}

void ImpostaUtenteEPostazione(const QString& utente, const QString& postazione)
{
    const QMutexLocker blocco(&Mutex());
    Utente() = utente;
    Postazione() = postazione;
}

bool ProcessoFinito(const ProcessoPresente& altro)
{
    if (altro.pid <= 0 || altro.macchina != QuestoProcesso().macchina) return false;
    const QString avvio = Avvio(QString::number(altro.pid));
    if (!avvio.isEmpty()) return !altro.avvio.isEmpty() && avvio != altro.avvio;
    // Unreadable: gone, or hidden from this user (/proc mounted with hidepid);
    // the kill check tells a process that exists from one that does not.
    return ::kill(static_cast<pid_t>(altro.pid), 0) != 0 && errno == ESRCH;
}

MacchinaSimulata::MacchinaSimulata(const QString& nome)
{
    const QMutexLocker blocco(&Mutex());
    m_precedente = std::exchange(Simulata(), nome);
}

MacchinaSimulata::~MacchinaSimulata()
{
    const QMutexLocker blocco(&Mutex());
    Simulata() = m_precedente;
}
