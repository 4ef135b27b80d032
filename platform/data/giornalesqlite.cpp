#include "platform/data/giornalesqlite.h"

#include "platform/data/erroridb.h"

#include <QFile>
#include <QSqlQuery>
#include <sys/vfs.h>
#include <utility>

namespace {

QString Fonte()
{
    return QStringLiteral("DbAzienda.ApriConnessione");
}

std::optional<bool>& Simulato()
{
    static std::optional<bool> rete;
    return rete;
}

// The magic numbers statfs reports for file systems whose files other
// machines share: network and cluster file systems, and FUSE, under which
// sshfs and most network mounts run (a local FUSE file system only costs the
// write-ahead log's speed).
bool TipoDiRete(quint32 tipo)
{
    static constexpr quint32 tipi[] = {
        0x6969,      // NFS
        0x517B,      // SMB
        0xFF534D42,  // CIFS
        0xFE534D42,  // SMB2
        0x65735546,  // FUSE
        0x5346414F,  // AFS
        0x6B414653,  // kAFS
        0x00C36400,  // Ceph
        0x73757245,  // Coda
        0x564C,      // NCP
        0x01021997,  // 9P
        0x01161970,  // GFS2
        0x7461636F,  // OCFS2
        0x0BD00BD0,  // Lustre
        0x47504653,  // GPFS
        0x20030528,  // OrangeFS
    };
    for (const quint32 t : tipi)
        if (t == tipo) return true;
    return false;
}

// The single text a PRAGMA answers, lower-cased; raises 3000 when SQLite refuses it.
QString Pragma(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) throw ErroreIstruzione(q, Dialetto::Sqlite, Fonte());
    return q.next() ? q.value(0).toString().toLower() : QString();
}

}  // namespace

std::optional<GiornaleSqlite> GiornaleDaTesto(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("WAL"), Qt::CaseInsensitive) == 0) return GiornaleSqlite::Wal;
    if (t.compare(QLatin1String("Rollback"), Qt::CaseInsensitive) == 0) return GiornaleSqlite::Rollback;
    return std::nullopt;
}

bool SuFileSystemDiRete(const QString& file)
{
    if (Simulato()) return *Simulato();
    struct statfs info = {};
    if (::statfs(QFile::encodeName(file).constData(), &info) != 0) return false;
    return TipoDiRete(static_cast<quint32>(info.f_type));
}

GiornaleSqlite ImpostaGiornale(const QSqlDatabase& db, const QString& file, GiornaleSqlite chiesto)
{
    const GiornaleSqlite voluto = SuFileSystemDiRete(file) ? GiornaleSqlite::Rollback : chiesto;
    GiornaleSqlite inUso = GiornaleSqlite::Rollback;
    if (voluto == GiornaleSqlite::Wal) {
        // A file that cannot take the log (a read-only folder, another program
        // writing it past the wait) keeps its rollback journal.
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next()
            && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
            inUso = GiornaleSqlite::Wal;
        }
    } else {
        // Leaving the log needs the file to itself; so does any change of journal.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) || !q.next()
            || q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
            throw ErroreRuntime(
                ErroriDb::DatiBloccati,
                QStringLiteral("Il database '%1' va aperto con il giornale di rollback, ma un altro programma lo tiene "
                               "aperto con il registro WAL: chiudere gli altri programmi che lo usano e riprovare.")
                    .arg(file),
                Fonte());
        }
    }
    Pragma(db, inUso == GiornaleSqlite::Wal ? QStringLiteral("PRAGMA synchronous=NORMAL")
                                            : QStringLiteral("PRAGMA synchronous=FULL"));
    return inUso;
}

FileSystemDiReteSimulato::FileSystemDiReteSimulato(bool rete) : m_precedente(std::exchange(Simulato(), rete)) {}

FileSystemDiReteSimulato::~FileSystemDiReteSimulato()
{
    Simulato() = m_precedente;
}
