/*
 * Finds the write-ahead log of a SQLite connection's database and forces it to disk on request.
 * The constructor decides once whether there is a log, and an empty path makes each later sync
 * return at once. A sync flushes the log file first, then its folder, until the folder has been
 * flushed once.
 */
#include "platform/data/registrowal.h"

#include "platform/data/erroridb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

RegistroWal::RegistroWal(const QSqlDatabase& db) : m_database(db.databaseName())
{
    QSqlQuery giornale(db);
    if (giornale.exec(QStringLiteral("PRAGMA journal_mode")) && giornale.next()
        && giornale.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
        // SQLite names the log after the file it resolved the links of.
        const QString file = QFileInfo(m_database).canonicalFilePath();
        // The canonical path is empty when the name is not that of an existing file, and then no
        // log is kept.
        if (!file.isEmpty()) m_file = file + QStringLiteral("-wal");
    }
}

void RegistroWal::Sincronizza()
{
    if (m_file.isEmpty()) return;
    const auto fallita = [this] {
        return ErroreRuntime(ErroriDb::Generico,
                             QStringLiteral("Impossibile scrivere su disco il registro del database '%1'.")
                                 .arg(QDir::toNativeSeparators(m_database)),
                             QStringLiteral("DbAzienda"));
    };
    const int registro = ::open(QFile::encodeName(m_file).constData(), O_RDONLY | O_CLOEXEC);
    if (registro < 0) {
        if (errno == ENOENT) return;
        throw fallita();
    }
    const bool sincronizzato = ::fsync(registro) == 0;
    ::close(registro);
    if (!sincronizzato) throw fallita();
    if (m_cartellaSincronizzata) return;
    const int cartella =
        ::open(QFile::encodeName(QFileInfo(m_file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (cartella < 0) throw fallita();
    // Set on success alone, so that a failed folder sync is tried again at the next call.
    m_cartellaSincronizzata = ::fsync(cartella) == 0;
    ::close(cartella);
    if (!m_cartellaSincronizzata) throw fallita();
}
