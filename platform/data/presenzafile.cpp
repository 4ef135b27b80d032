#include "platform/data/presenzafile.h"

#include "platform/data/erroridb.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/rifiutovia.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {

// How long an opening waits for another program that takes the file for itself.
constexpr std::chrono::milliseconds kAttesaEsclusiva(3000);

// The bytes of the company file the presences lock: past the bytes SQLite
// locks (from 0x40000000, 512 of them), never read or written as a lock by it.
// The first, held by the programs on a local file system, is what a program
// taking the file for itself locks alone; the second, held by every program
// that keeps an entry, tells whether the locks of another program's way
// reach this one's (ControllaVie), and keeps no program from taking the file.
constexpr off_t BytePresenza = 0x40000400;
constexpr off_t ByteVia = 0x40000401;

bool Blocca(int descrittore, short tipo, off_t byte = BytePresenza)
{
    struct flock blocco = {};
    blocco.l_type = tipo;
    blocco.l_whence = SEEK_SET;
    blocco.l_start = byte;
    blocco.l_len = 1;
    return ::fcntl(descrittore, F_OFD_SETLK, &blocco) == 0;
}

// Whether no other description of the file holds a lock on the byte of the
// ways, as seen through `descrittore` (whose own lock does not count); false
// also where the system cannot tell.
bool ByteViaLibero(int descrittore)
{
    struct flock blocco = {};
    blocco.l_type = F_WRLCK;
    blocco.l_whence = SEEK_SET;
    blocco.l_start = ByteVia;
    blocco.l_len = 1;
    return ::fcntl(descrittore, F_OFD_GETLK, &blocco) == 0 && blocco.l_type == F_UNLCK;
}

// The presence of this program on one file: a descriptor of the file kept
// open for the rest of the program (closing any descriptor of a file drops
// the locks SQLite holds on it in this program), the connections present,
// the observer of the others' entries they share and the entry.
struct Presenza {
    int descrittore = -1;
    bool locale = false;       // not on a network file system: the presence byte is locked
    bool viaBloccata = false;  // the shared lock on the byte of the ways is held
    int connessioni = 0;
    // From the first connection to the last: it leaves out the name the
    // entry takes, whether the entry is written before, after or never.
    std::shared_ptr<OsservatorePresenze> altri;
    std::shared_ptr<PresenzaPropria> voce;
    QString erroreVoce;
};

// Never destroyed: a connection left open to the program's end leaves its
// presence in the destruction of the program's statics, in whatever order.
QHash<QString, Presenza>& Presenze()
{
    static auto* presenze = new QHash<QString, Presenza>();
    return *presenze;
}

QMutex& MutexPresenze()
{
    static auto* mutex = new QMutex();
    return *mutex;
}

// The refusal to take the file `file` for a program that keeps no entry on
// it (`motivo`: why it keeps none).
ErroreRuntime SenzaVoce(const QString& file, const QString& motivo)
{
    return ErroreRuntime(ErroriDb::SolaLettura,
                         QStringLiteral("%1 Il file dell'azienda '%2' non è stato toccato: senza la propria presenza "
                                        "un programma non prende il file per sé, perché gli altri non lo vedrebbero.")
                             .arg(motivo.isEmpty() ? QStringLiteral("Questo programma non ha la propria presenza "
                                                                    "accanto al file dell'azienda.")
                                                   : motivo,
                                  QDir::toNativeSeparators(file)));
}

}  // namespace

PresenzaFile::PresenzaFile(const QString& file, bool conVoce) : m_chiave(PresenzaPropria::Percorso(file))
{
    const QMutexLocker blocco(&MutexPresenze());
    Presenza& presenza = Presenze()[m_chiave];
    if (presenza.descrittore < 0) {
        const QByteArray nome = QFile::encodeName(file);
        presenza.descrittore = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
        if (presenza.descrittore < 0) presenza.descrittore = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (presenza.connessioni == 0) {
        presenza.altri =
            std::make_shared<OsservatorePresenze>(PresenzaPropria::Cartella(m_chiave), PresenzaPropria::NuovoNome());
        // The way the observer found, once for the file.
        presenza.locale = !presenza.altri->Via().rete;
    }
    m_altri = presenza.altri;
    // The lock before the entry: an entry that says it holds the lock does.
    if (conVoce && !presenza.voce && presenza.descrittore >= 0)
        presenza.viaBloccata = Blocca(presenza.descrittore, F_RDLCK, ByteVia);
    if (conVoce && !presenza.voce) {
        try {
            presenza.voce = std::make_shared<PresenzaPropria>(file, presenza.viaBloccata, presenza.altri);
            presenza.erroreVoce.clear();
        } catch (const ErroreRuntime& errore) {
            presenza.erroreVoce = errore.descrizione();
            // No entry says it holds the lock: held alone, it would tell another
            // program of this computer that the locks of its way reach here.
            if (presenza.viaBloccata) Blocca(presenza.descrittore, F_UNLCK, ByteVia);
            presenza.viaBloccata = false;
        }
    }
    if (++presenza.connessioni == 1 && presenza.locale && presenza.descrittore >= 0)
        Blocca(presenza.descrittore, F_RDLCK);
}

PresenzaFile::~PresenzaFile()
{
    std::shared_ptr<PresenzaPropria> voce;
    {
        const QMutexLocker blocco(&MutexPresenze());
        Presenza& presenza = Presenze()[m_chiave];
        if (--presenza.connessioni > 0) return;
        voce = std::move(presenza.voce);
        presenza.erroreVoce.clear();
    }
    // The entry goes first, outside the lock (its threads end first), then
    // the locks, unless a connection came back meanwhile.
    voce.reset();
    const QMutexLocker blocco(&MutexPresenze());
    Presenza& presenza = Presenze()[m_chiave];
    if (presenza.connessioni > 0) return;
    presenza.altri.reset();
    if (presenza.descrittore < 0) return;
    Blocca(presenza.descrittore, F_UNLCK);
    Blocca(presenza.descrittore, F_UNLCK, ByteVia);
    presenza.viaBloccata = false;
}

bool PresenzaFile::Esclusiva(bool attendiGiudizio)
{
    m_ostacoli.clear();
    std::shared_ptr<PresenzaPropria> voce;
    {
        const QMutexLocker blocco(&MutexPresenze());
        const Presenza& presenza = Presenze()[m_chiave];
        // Without an entry of its own the others would not see it take the
        // file: nothing it then wrote would keep them out.
        if (!presenza.voce) throw SenzaVoce(m_chiave, presenza.erroreVoce);
        if (presenza.connessioni != 1) return false;
        if (presenza.locale && (presenza.descrittore < 0 || !Blocca(presenza.descrittore, F_WRLCK))) return false;
        voce = presenza.voce;
    }
    QList<AltraPresenza> altre;
    try {
        voce->Esclusiva(true);
        voce->Pubblica();
        altre = attendiGiudizio ? m_altri->Decise([](const AltraPresenza&) { return true; }) : m_altri->Leggi();
    } catch (const ErroreRuntime&) {
        Condivisa();
        throw;
    }
    if (altre.isEmpty()) return true;
    Condivisa();
    m_ostacoli = altre;
    return false;
}

void PresenzaFile::Condivisa()
{
    const QMutexLocker blocco(&MutexPresenze());
    const Presenza& presenza = Presenze()[m_chiave];
    // The entry says it at its next rewrite: an opening that waits for it waits a period more.
    if (presenza.voce) presenza.voce->Esclusiva(false);
    if (presenza.locale && presenza.descrittore >= 0) Blocca(presenza.descrittore, F_RDLCK);
}

void PresenzaFile::ControllaVie()
{
    int descrittore = -1;
    {
        const QMutexLocker blocco(&MutexPresenze());
        descrittore = Presenze()[m_chiave].descrittore;
    }
    const ViaAlFile& propria = m_altri->Via();
    QSet<QString> sospette;
    QSet<QString> finite;
    for (const AltraPresenza& altra : m_altri->Leggi()) {
        if (altra.senzaBlocchiComuni && !altra.finitaDaConfermare) throw RifiutoVia(m_chiave, altra, propria);
        if (altra.senzaBlocchiComuni) finite.insert(altra.nome);
        if (altra.altraVia && altra.contenuto.bloccoByte && descrittore >= 0 && ByteViaLibero(descrittore))
            sospette.insert(altra.nome);
    }
    // A program found gone whose way does not share the locks with this one:
    // gone for sure only once found so again a period later.
    if (!finite.isEmpty()) {
        const auto tra = [&finite](const AltraPresenza& altra) { return finite.contains(altra.nome); };
        for (const AltraPresenza& altra : m_altri->TutteDecise(tra))
            if (altra.senzaBlocchiComuni) throw RifiutoVia(m_chiave, altra, propria);
    }
    if (sospette.isEmpty()) return;
    // A lock said held but not seen: its program may have ended (its lock
    // went with it, its entry stays until stale). Seen running, with its lock
    // still unseen, the two ways share no locks, whatever their mounts say.
    const auto tra = [&sospette](const AltraPresenza& altra) { return sospette.contains(altra.nome); };
    for (const AltraPresenza& altra : m_altri->Decise(tra)) {
        if (altra.viva && sospette.contains(altra.nome) && ByteViaLibero(descrittore))
            throw RifiutoVia(m_chiave, altra, propria, true);
    }
}

void PresenzaFile::AttendiSenzaEsclusive()
{
    if (!VocePropria()) return;
    const auto inizio = std::chrono::steady_clock::now();
    // An entry that cannot be read may be taking it; one stale for the
    // programs that share its lock is of a program they take for ended.
    const auto esclusiva = [](const AltraPresenza& altra) {
        return !altra.fermaTenuta && (!altra.contenuto.leggibile || altra.contenuto.esclusiva);
    };
    while (!m_altri->Decise(esclusiva).isEmpty()) {
        if (std::chrono::steady_clock::now() - inizio >= kAttesaEsclusiva) {
            throw ErroreRuntime(ErroriDb::DatiBloccati,
                                QStringLiteral("Il file dell'azienda '%1' è preso in uso esclusivo da un altro "
                                               "programma (un aggiornamento o un cambio di giornale): riprovare "
                                               "quando avrà terminato.")
                                    .arg(QDir::toNativeSeparators(m_chiave)));
        }
        QThread::msleep(50);
    }
}

QString PresenzaFile::ErroreVoce() const
{
    const QMutexLocker blocco(&MutexPresenze());
    return Presenze()[m_chiave].erroreVoce;
}

std::shared_ptr<PresenzaPropria> PresenzaFile::VocePropria() const
{
    const QMutexLocker blocco(&MutexPresenze());
    return Presenze()[m_chiave].voce;
}

QList<PresenzaSulFile> PresenzaFile::DelProgramma()
{
    const QMutexLocker blocco(&MutexPresenze());
    QList<PresenzaSulFile> presenze;
    for (auto presenza = Presenze().cbegin(); presenza != Presenze().cend(); ++presenza)
        presenze.append({presenza.key(), presenza->descrittore, presenza->voce});
    return presenze;
}
