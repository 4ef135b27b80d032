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
    QString radice;  // the folder read as /proc: empty for the real one (ProcSimulato)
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

// Where a link points, or nothing with errno when it cannot be read.
std::optional<QByteArray> Collegamento(const QString& percorso)
{
    char destinazione[256] = {};
    const ssize_t n = ::readlink(QFile::encodeName(percorso).constData(), destinazione, sizeof destinazione - 1);
    if (n <= 0) return std::nullopt;
    return QByteArray(destinazione, n);
}

QString Proc(const QString& radice)
{
    return radice.isEmpty() ? QStringLiteral("/proc") : radice;
}

// The start time of the process `pid` ("self" for this one) in <proc>/<pid>/stat
// (its 22nd field, the clock ticks since boot as its time namespace counts
// them); empty when the file cannot be read.
QString Avvio(const QString& radice, const QString& pid)
{
    const QByteArray stat = Leggi(Proc(radice) + u'/' + pid + QStringLiteral("/stat"));
    // The name in parentheses may hold blanks and parentheses: the fields after it start at the last ')'.
    const qsizetype fine = stat.lastIndexOf(')');
    if (fine < 0) return {};
    const QList<QByteArray> campi = stat.mid(fine + 2).split(' ');
    // After the name: state (3rd field) ... start time (22nd), the 20th from the state.
    return campi.size() > 19 ? QString::fromLatin1(campi.at(19)) : QString();
}

bool ProcPropriaIn(const QString& radice)
{
    const std::optional<QByteArray> proprio = Collegamento(Proc(radice) + QStringLiteral("/self"));
    return proprio && *proprio == QByteArray::number(::getpid());
}

// The running system and the view of it this program has, the same for every
// program of one boot of one machine that sees the same pids and counts time
// from the same start: boot id, pid namespace, time namespace (none on a
// kernel without them, for every program alike). Empty where any cannot be
// read, or where the /proc read is not this program's own.
QString MacchinaIn(const QString& radice)
{
    const QString proc = Proc(radice);
    const QByteArray avvio = Leggi(proc + QStringLiteral("/sys/kernel/random/boot_id")).trimmed();
    if (avvio.isEmpty() || !ProcPropriaIn(radice)) return {};
    const std::optional<QByteArray> pid = Collegamento(proc + QStringLiteral("/self/ns/pid"));
    if (!pid) return {};
    std::optional<QByteArray> tempo = Collegamento(proc + QStringLiteral("/self/ns/time"));
    if (!tempo && errno != ENOENT) return {};
    return QString::fromLatin1(avvio + '/' + *pid + '/' + tempo.value_or(QByteArray()));
}

Stato& Questo()
{
    static Stato* stato = [] {
        auto* nuovo = new Stato();
        nuovo->host = QSysInfo::machineHostName();
        nuovo->macchina = MacchinaIn(QString());
        nuovo->pid = ::getpid();
        nuovo->avvio = Avvio(QString(), QStringLiteral("self"));
        return nuovo;
    }();
    return *stato;
}

QString Radice()
{
    Stato& stato = Questo();
    const QMutexLocker blocco(&stato.mutex);
    return stato.radice;
}

}  // namespace

bool ProcPropria()
{
    return ProcPropriaIn(Radice());
}

ProcessoPresente QuestoProcesso()
{
    Stato& stato = Questo();
    const QMutexLocker blocco(&stato.mutex);
    QString macchina = stato.radice.isEmpty() ? stato.macchina : MacchinaIn(stato.radice);
    if (stato.simulata) macchina = QStringLiteral("simulata/") + *stato.simulata;
    return {.host = stato.simulata ? *stato.simulata : stato.host,
            .macchina = macchina,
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
    const QString propria = QuestoProcesso().macchina;
    if (altro.pid <= 0 || propria.isEmpty() || altro.macchina != propria) return false;
    const QString avvio = Avvio(Radice(), QString::number(altro.pid));
    if (!avvio.isEmpty()) return !altro.avvio.isEmpty() && avvio != altro.avvio;
    // Unreadable: gone, or hidden from this user (/proc mounted with hidepid);
    // the kill check tells a process that exists from one that does not.
    return ::kill(static_cast<pid_t>(altro.pid), 0) != 0 && errno == ESRCH;
}

MacchinaSimulata::MacchinaSimulata(const QString& nome) : m_simulata(Questo().simulata, nome, &Questo().mutex) {}

ProcSimulato::ProcSimulato(const QString& cartella) : m_radice(Questo().radice, cartella, &Questo().mutex) {}
