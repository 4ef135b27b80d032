/*
 * Writes an output file under a temporary name beside its target and swaps it in with a rename.
 * The constructor clears leftovers, reserves the name, copies the target when appending, locks the
 * temporary file and opens it; Scrivi, Completa and Rinomina then follow in that order. The
 * destructor discards the temporary file unless the rename succeeded.
 */
#include "frame/files/fileuscita.h"

#include "frame/files/temporaneiabbandonati.h"
#include "platform/util/errore.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr long erroreFile = 75;

// The folder's entry for the renamed file reaches the disk.
void sincronizzaCartella(const QString& cartella)
{
    const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened is passed over: the rename has already happened by now, so
    // the export is not failed for it.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Why the system refused to create a file, in the user's words; the
// system's own text for a reason not named here.
QString MotivoSistema(int codice, const QString& testoSistema)
{
    switch (codice) {
    case EACCES:
    case EPERM: return QStringLiteral("permesso negato");
    case EROFS: return QStringLiteral("disco o condivisione in sola lettura");
    case ENOSPC: return QStringLiteral("disco pieno");
    case EDQUOT: return QStringLiteral("spazio a disposizione esaurito");
    default: return testoSistema;
    }
}

}  // namespace

FileUscita::FileUscita(const QString& destinazione, bool accoda) : m_destinazione(destinazione)
{
    const QFileInfo info(destinazione);
    if (!info.absoluteDir().exists()) errore(QStringLiteral("La cartella del file non esiste"));
    RimuoviTemporaneiAbbandonati(destinazione, QDateTime::currentDateTime());
    {
        // The name lies in the target's own folder because rename() cannot cross file systems.
        QTemporaryFile nome(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                            + QStringLiteral(".XXXXXX.tmp"));
        // Only the reserved name is wanted from this object; with automatic removal the file would
        // vanish at the end of this block.
        nome.setAutoRemove(false);
        if (!nome.open()) {
            // errno is taken at once, before building the message can overwrite it.
            const int codice = errno;
            throw ErroreRuntime(
                erroreFile,
                QStringLiteral("Impossibile scrivere il file %1: la cartella %2 non può essere scritta "
                               "(%3). Scegliere un'altra cartella o chiedere il permesso di scrivere "
                               "in questa.")
                    .arg(QDir::toNativeSeparators(m_destinazione), QDir::toNativeSeparators(info.absolutePath()),
                         MotivoSistema(codice, nome.errorString())),
                QStringLiteral("FileUscita"));
        }
        m_temporaneo = nome.fileName();
    }
    if (accoda && info.exists()) {
        // QFile::copy refuses to write over an existing file, so the reserved one has to go first.
        QFile::remove(m_temporaneo);
        if (!QFile::copy(destinazione, m_temporaneo)) errore(QStringLiteral("Impossibile copiare il file"));
    }
    // Locked only after the copy, which creates a new file in place of the reserved one; a lock
    // taken earlier would belong to the removed file.
    m_blocco = BloccaTemporaneo(m_temporaneo);
    // The file other programs read keeps the target's permissions, or is readable by all as a new file is, not
    // private to its owner as a temporary file is made.
    QFile(m_temporaneo)
        .setPermissions(info.exists() ? info.permissions()
                                      : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    m_file.setFileName(m_temporaneo);
    // Append mode keeps the copied content and puts the new bytes behind it.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) errore(QStringLiteral("Impossibile aprire il file"));
}

FileUscita::~FileUscita()
{
    if (!m_rinominato) {
        m_file.close();
        QFile::remove(m_temporaneo);
    }
    if (m_blocco >= 0) ::close(m_blocco);
}

void FileUscita::errore(const QString& cosa) const
{
    throw ErroreRuntime(erroreFile, QStringLiteral("%1: %2").arg(cosa, QDir::toNativeSeparators(m_destinazione)),
                        QStringLiteral("FileUscita"));
}

void FileUscita::Scrivi(const QByteArray& byte)
{
    if (m_file.write(byte) != byte.size()) errore(QStringLiteral("Scrittura non riuscita (disco pieno?)"));
    m_scritti += byte.size();
}

void FileUscita::Completa()
{
    // A second call does nothing, which lets Concludi complete all files first and Rinomina call
    // this again.
    if (!m_file.isOpen()) return;
    if (!m_file.flush()) errore(QStringLiteral("Scrittura non riuscita (disco pieno?)"));
    // flush() only hands the bytes to the system; fsync() makes it write them to the disk before
    // the rename.
    if (::fsync(m_file.handle()) != 0) errore(QStringLiteral("Scrittura su disco non riuscita"));
    m_file.close();
}

void FileUscita::Rinomina()
{
    Completa();
    if (std::rename(QFile::encodeName(m_temporaneo).constData(), QFile::encodeName(m_destinazione).constData()) != 0) {
        errore(QStringLiteral("Impossibile sostituire il file"));
    }
    // Set only once the rename has succeeded, so that after a failure the destructor still removes
    // the temporary file.
    m_rinominato = true;
    sincronizzaCartella(QFileInfo(m_destinazione).absolutePath());
}
