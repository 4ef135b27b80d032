#include "frame/locks/marchesqlite.h"

#include "platform/data/permessiazienda.h"
#include "platform/util/errore.h"
#include "platform/util/motivosistema.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kFonte = QStringLiteral("MarcheLavori");

// The byte of a key: below 2^62, so that the lock's end never overflows.
off_t Posizione(const ChiaveLavoro& chiave)
{
    return static_cast<off_t>(chiave.Impronta() & 0x3FFFFFFFFFFFFFFFULL);
}

short Tipo(TenuteMarca tenute)
{
    if (tenute.presa) return F_WRLCK;
    return tenute.lavoro ? F_RDLCK : F_UNLCK;
}

struct flock BloccoMarca(const ChiaveLavoro& chiave, short tipo)
{
    struct flock blocco;
    std::memset(&blocco, 0, sizeof blocco);
    blocco.l_type = tipo;
    blocco.l_whence = SEEK_SET;
    blocco.l_start = Posizione(chiave);
    blocco.l_len = 1;
    return blocco;
}

ErroreRuntime ErroreMarca(const QString& file, int codice)
{
    return ErroreRuntime(
        3000,
        QStringLiteral("Impossibile segnare i lavori in corso sul file '%1': %2").arg(file, MotivoSistema(codice)),
        kFonte);
}

}  // namespace

MarcheSqlite::MarcheSqlite(const QString& file, const QString& azienda) : m_file(file)
{
    // Not inherited by the programs this one starts: a child holding the open
    // file would keep this program's marks alive after it died.
    const PermessiAzienda permessi(azienda);
    const QByteArray nome = QFile::encodeName(file);
    m_fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, permessi.ModoFile());
    if (m_fd >= 0) {
        // Created now: the company's permissions, whatever this program's umask.
        permessi.DaiAFile(m_fd);
    } else if (errno == EEXIST) {
        m_fd = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
    }
    if (m_fd < 0) throw ErroreMarca(file, errno);
    // A file system that takes no such locks says so at the first one.
    struct flock prova = BloccoMarca(ChiaveLavoro{}, F_WRLCK);
    if (::fcntl(m_fd, F_OFD_GETLK, &prova) != 0) {
        const int codice = errno;
        ::close(m_fd);
        throw ErroreMarca(file, codice);
    }
}

MarcheSqlite::~MarcheSqlite()
{
    ::close(m_fd);
}

bool MarcheSqlite::Cambia(const ChiaveLavoro& chiave, TenuteMarca prima, TenuteMarca dopo)
{
    const short tipo = Tipo(dopo);
    if (tipo == Tipo(prima)) return true;
    // One open file holds one lock per byte: the new kind replaces the old
    // one at once, a shared mark never left free on the way to a claim.
    struct flock blocco = BloccoMarca(chiave, tipo);
    if (::fcntl(m_fd, F_OFD_SETLK, &blocco) == 0) return true;
    if (errno == EAGAIN || errno == EACCES) return false;
    throw ErroreMarca(m_file, errno);
}

std::function<bool(const ChiaveLavoro&)> MarcheSqlite::LettoreAltrui()
{
    return [this](const ChiaveLavoro& chiave) {
        // A claim is refused by any lock of another open file, never by this one's own.
        struct flock blocco = BloccoMarca(chiave, F_WRLCK);
        if (::fcntl(m_fd, F_OFD_GETLK, &blocco) != 0) throw ErroreMarca(m_file, errno);
        return blocco.l_type != F_UNLCK;
    };
}
