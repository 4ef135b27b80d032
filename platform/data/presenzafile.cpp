#include "platform/data/presenzafile.h"

#include "platform/data/erroridb.h"
#include "platform/data/filesystemdirete.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/presenzapropria.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {

// How long an opening waits for another program that takes the file for itself.
constexpr std::chrono::milliseconds kAttesaEsclusiva(3000);

// The byte of the company file the presences lock: past the bytes SQLite
// locks (from 0x40000000, 512 of them), never read or written as a lock by it.
constexpr off_t BytePresenza = 0x40000400;

bool Blocca(int descrittore, short tipo)
{
    struct flock blocco = {};
    blocco.l_type = tipo;
    blocco.l_whence = SEEK_SET;
    blocco.l_start = BytePresenza;
    blocco.l_len = 1;
    return ::fcntl(descrittore, F_OFD_SETLK, &blocco) == 0;
}

// The presence of this program on one file: a descriptor of the file kept
// open for the rest of the program (closing any descriptor of a file drops
// the locks SQLite holds on it in this program), the connections present and
// the entry.
struct Presenza {
    int descrittore = -1;
    bool locale = false;  // not on a network file system: the operating-system lock is kept
    int connessioni = 0;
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

}  // namespace

PresenzaFile::PresenzaFile(const QString& file, bool conVoce) : m_chiave(PresenzaPropria::Percorso(file))
{
    const QMutexLocker blocco(&MutexPresenze());
    Presenza& presenza = Presenze()[m_chiave];
    if (presenza.connessioni == 0) presenza.locale = !SuFileSystemDiRete(file);
    if (presenza.locale && presenza.descrittore < 0) {
        const QByteArray nome = QFile::encodeName(file);
        presenza.descrittore = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
        if (presenza.descrittore < 0) presenza.descrittore = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (conVoce && !presenza.voce) {
        try {
            presenza.voce = std::make_shared<PresenzaPropria>(file);
            presenza.erroreVoce.clear();
        } catch (const ErroreRuntime& errore) {
            presenza.erroreVoce = errore.descrizione();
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
        if (presenza.descrittore >= 0) Blocca(presenza.descrittore, F_UNLCK);
        voce = std::move(presenza.voce);
        presenza.erroreVoce.clear();
    }
    // Removed outside the lock: its thread ends first.
    voce.reset();
}

bool PresenzaFile::Esclusiva(bool attendiGiudizio)
{
    m_ostacoli.clear();
    std::shared_ptr<PresenzaPropria> voce;
    {
        const QMutexLocker blocco(&MutexPresenze());
        const Presenza& presenza = Presenze()[m_chiave];
        if (presenza.connessioni != 1) return false;
        if (presenza.locale && (presenza.descrittore < 0 || !Blocca(presenza.descrittore, F_WRLCK))) return false;
        voce = presenza.voce;
    }
    const auto tutte = [](const ContenutoPresenza&) { return true; };
    QList<AltraPresenza> altre;
    try {
        if (voce) {
            voce->Esclusiva(true);
            voce->Pubblica();
            altre = attendiGiudizio ? voce->Decise(tutte) : voce->Altre();
        } else {
            OsservatorePresenze osservatore(PresenzaPropria::Cartella(m_chiave));
            altre = attendiGiudizio ? osservatore.Decise(tutte) : osservatore.Leggi();
        }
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

void PresenzaFile::AttendiSenzaEsclusive()
{
    std::shared_ptr<PresenzaPropria> voce;
    {
        const QMutexLocker blocco(&MutexPresenze());
        voce = Presenze()[m_chiave].voce;
    }
    if (!voce) return;
    const auto inizio = std::chrono::steady_clock::now();
    // An entry that cannot be read may be taking it.
    const auto esclusiva = [](const ContenutoPresenza& contenuto) {
        return !contenuto.leggibile || contenuto.esclusiva;
    };
    while (!voce->Decise(esclusiva).isEmpty()) {
        if (std::chrono::steady_clock::now() - inizio >= kAttesaEsclusiva) {
            throw ErroreRuntime(ErroriDb::DatiBloccati,
                                QStringLiteral("Il file dell'azienda '%1' è preso in uso esclusivo da un altro "
                                               "programma (un aggiornamento o un cambio di giornale): riprovare "
                                               "quando avrà terminato.")
                                    .arg(QDir::toNativeSeparators(m_chiave)),
                                QStringLiteral("DbAzienda.ApriConnessione"));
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
