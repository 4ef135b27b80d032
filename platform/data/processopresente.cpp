#include "platform/data/processopresente.h"

#include <QFile>
#include <QMutex>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <unistd.h>
#include <utility>

namespace {

// What this program knows of itself. Never destroyed: the thread that
// rewrites a presence entry may still read it while the program's statics
// are destroyed at its end.
struct Stato {
    QMutex mutex;
    std::optional<QString> simulata;
    QString utente;
    QString postazione;
    QString host;
    QString macchina;
    qint64 pid = 0;
    QString avvio;
};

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

Stato& Questo()
{
    static Stato* stato = [] {
        auto* nuovo = new Stato();
        nuovo->host = QSysInfo::machineHostName();
        nuovo->macchina = MacchinaReale();
        nuovo->pid = ::getpid();
        nuovo->avvio = Avvio(QStringLiteral("self"));
        return nuovo;
    }();
    return *stato;
}

}  // namespace

bool ProcPropria()
{
    char collegamento[32] = {};
    const ssize_t n = ::readlink("/proc/self", collegamento, sizeof collegamento - 1);
    return n > 0 && QByteArray(collegamento, n) == QByteArray::number(::getpid());
}

ProcessoPresente QuestoProcesso()
{
    Stato& stato = Questo();
    const QMutexLocker blocco(&stato.mutex);
    return {.host = stato.simulata ? *stato.simulata : stato.host,
            .macchina = stato.simulata ? QStringLiteral("simulata/") + *stato.simulata : stato.macchina,
            .pid = stato.pid,
            .avvio = stato.avvio,
            .utente = stato.utente,
            .postazione = stato.postazione};
}

QString ProcessoPresente::Chi() const
{
    const QString nome = utente.trimmed();
    const QString dove = PostazioneDaMostrare().trimmed();
    if (nome.isEmpty() && dove.isEmpty()) return QStringLiteral("utente e postazione non noti");
    if (nome.isEmpty()) return QStringLiteral("postazione %1").arg(dove);
    if (dove.isEmpty()) return QStringLiteral("utente %1").arg(nome);
    return QStringLiteral("utente %1, postazione %2").arg(nome, dove);
}

void ImpostaUtenteEPostazione(const QString& utente, const QString& postazione)
{
    Stato& stato = Questo();
    const QMutexLocker blocco(&stato.mutex);
    stato.utente = utente;
    stato.postazione = postazione;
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

MacchinaSimulata::MacchinaSimulata(const QString& nome) : m_simulata(Questo().simulata, nome, &Questo().mutex) {}
