#include "platform/data/giornalesqlite.h"

#include "platform/data/altriprogrammi.h"
#include "platform/data/erroridb.h"
#include "platform/data/filesystemdirete.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pages of the write-ahead log after which a commit folds it back into the file.
constexpr int kPagineRegistro = 4000;

// The single text a PRAGMA answers, lower-cased; raises 3000 when SQLite refuses it.
QString Pragma(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) throw ErroreIstruzione(q, Dialetto::Sqlite, QString());
    return q.next() ? q.value(0).toString().toLower() : QString();
}

ErroreRuntime RegistroSuRete(const QString& file)
{
    return ErroreRuntime(
        ErroriDb::GiornaleIncompatibile,
        QStringLiteral("Il file dell'azienda '%1' usa il registro WAL, che su una cartella di rete non si può usare in "
                       "sicurezza: aprire l'azienda dal computer che ha il file nei suoi dischi, oppure lì, con tutti "
                       "i programmi chiusi, riportarlo al giornale di rollback (cardello --aggiorna-azienda "
                       "--giornale-rollback <file dell'azienda>).")
            .arg(QDir::toNativeSeparators(file)));
}

bool SuRegistro(const QSqlDatabase& db)
{
    return Pragma(db, QStringLiteral("PRAGMA journal_mode")) == QLatin1String("wal");
}

// Whether the company records that a program opened it through a network
// folder, or cannot tell (a company without the table, made by an earlier
// version): such a file stays on the rollback journal.
bool ApertaInRete(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM AperturaInRete"))) return true;
    return !q.next() || q.value(0).toLongLong() > 0;
}

// Runs `sql` on the file as written; raises 3000 when SQLite refuses it.
void EseguiGiornale(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) throw ErroreIstruzione(q, Dialetto::Sqlite, QString());
}

// With the file taken for this program alone: every session still recorded
// belongs to a program the others no longer see (stalled, or ended without
// closing it), which must never write again, least of all through the journal
// the file is leaving; with `soloQui`, the administrator's choice that the
// company is used from this computer only also forgets the openings through a
// network folder.
void ChiudiSessioni(const QSqlDatabase& db, bool soloQui)
{
    QSqlQuery tabella(db);
    if (!tabella.exec(QStringLiteral("SELECT 1 FROM SessioniAzienda LIMIT 1"))) return;
    tabella = QSqlQuery();
    EseguiGiornale(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE SessioniAzienda SET Terminata = 'S', Fine = ? WHERE Terminata IS NULL"));
        q.addBindValue(QDateTime::currentDateTime());
        if (!q.exec()) throw ErroreIstruzione(q, Dialetto::Sqlite, QString());
        if (soloQui) EseguiGiornale(db, QStringLiteral("DELETE FROM AperturaInRete"));
        EseguiGiornale(db, QStringLiteral("COMMIT"));
    } catch (const ErroreRuntime&) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// The write-ahead log on the file `db` has open, when `presenza` shows no
// other program on it (`attendi`: PresenzaFile::Esclusiva) and no program
// that may still hold it unseen can write again; true when the file runs
// with it.
bool PassaAlRegistro(const QSqlDatabase& db, PresenzaFile& presenza, bool attendi, bool soloQui)
{
    if (!presenza.Esclusiva(attendi)) return false;
    bool fatto = false;
    try {
        ChiudiSessioni(db, soloQui);
        QSqlQuery q(db);
        fatto = q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next()
                && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    } catch (const ErroreRuntime&) {
        presenza.Condivisa();
        throw;
    }
    presenza.Condivisa();
    return fatto;
}

// The refusal of a journal switch on a file other programs have open, naming
// them where their entries tell who they are (`ostacoli`).
ErroreRuntime ApertoDaAltri(const QString& file, const QList<AltraPresenza>& ostacoli)
{
    return ErroreRuntime(ErroriDb::DatiBloccati,
                         QStringLiteral("Il file dell'azienda '%1' è aperto da %2: %3 su ogni postazione e ripetere "
                                        "l'operazione.")
                                 .arg(QDir::toNativeSeparators(file), AltriProgrammi(ostacoli), Chiuderlo(ostacoli))
                             + SeNonInFunzione(ostacoli, file));
}

// A file whose journal is to be switched: it exists (3024) and it and its
// folder can be written (SQLite's 8, read-only: 3027).
void ControllaFileDaCambiare(const QString& file)
{
    if (!QFileInfo(file).isFile()) {
        throw ErroreFileNonTrovato(file);
    }
    const QByteArray percorso = QFile::encodeName(file);
    const QByteArray cartella = QFile::encodeName(QFileInfo(file).absolutePath());
    if (::faccessat(AT_FDCWD, percorso.constData(), W_OK, AT_EACCESS) != 0
        || ::faccessat(AT_FDCWD, cartella.constData(), W_OK, AT_EACCESS) != 0)
        throw ErroreSqlite(8, QString(), QString());  // SQLITE_READONLY: the company file cannot be written
}

}  // namespace

std::optional<GiornaleSqlite> GiornaleDaTesto(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("WAL"), Qt::CaseInsensitive) == 0) return GiornaleSqlite::Wal;
    if (t.compare(QLatin1String("Rollback"), Qt::CaseInsensitive) == 0) return GiornaleSqlite::Rollback;
    return std::nullopt;
}

GiornaleSqlite ImpostaGiornale(const QSqlDatabase& db, const QString& file, std::optional<GiornaleSqlite> chiesto,
                               PresenzaFile& presenza, bool solaLettura)
{
    const bool rete = SuFileSystemDiRete(file);
    if (!solaLettura) presenza.AttendiSenzaEsclusive();
    // Read anew: the file's first page, where a switch made meanwhile wrote its journal.
    Pragma(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    bool registro = SuRegistro(db);
    if (rete && registro) throw RegistroSuRete(file);
    if (!solaLettura) {
        const bool nuovo = Pragma(db, QStringLiteral("PRAGMA page_count")) == QLatin1String("0");
        if (nuovo && !chiesto) chiesto = GiornaleSqlite::Wal;
        if (!rete && !registro && chiesto == GiornaleSqlite::Wal && (nuovo || !ApertaInRete(db))) {
            registro = PassaAlRegistro(db, presenza, false, false);
        } else if (registro && chiesto == GiornaleSqlite::Rollback) {
            // Leaving the log needs the file to itself: SQLite refuses while another program is on it.
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) || !q.next()
                || q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
                throw ErroreRuntime(
                    ErroriDb::DatiBloccati,
                    QStringLiteral("Il database '%1' va aperto con il giornale di rollback, ma un altro programma lo "
                                   "tiene aperto con il registro WAL: chiudere gli altri programmi che lo usano e "
                                   "riprovare.")
                        .arg(file));
            }
            registro = false;
        }
    }
    Pragma(db, registro ? QStringLiteral("PRAGMA synchronous=NORMAL") : QStringLiteral("PRAGMA synchronous=FULL"));
    // The log is folded back into the file once it holds this many pages
    // (16 MiB at 4 KiB a page) instead of SQLite's 1,000. Each fold-back
    // flushes the log and the file to the disk and waits for both: a job that
    // commits each step of each document apart (the posting run commits three
    // times an invoice) waited there far longer than it worked once the
    // company grew, and the pages that many commits rewrite are copied once a
    // fold-back. A kill still loses no commit; a power cut may lose the
    // commits of up to this much log.
    if (registro && !solaLettura) Pragma(db, QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(kPagineRegistro));
    return registro ? GiornaleSqlite::Wal : GiornaleSqlite::Rollback;
}

bool ImpostaWalSenzaAltriProgrammi(const QString& file, bool soloQui)
{
    ControllaFileDaCambiare(file);
    // Present on the file, and the others' ways judged, before SQLite reads it.
    PresenzaFile presenza(file);
    presenza.ControllaVie();
    const QString nome = QStringLiteral("cardello_registro");
    const auto rimuovi = qScopeGuard([&nome] { QSqlDatabase::removeDatabase(nome); });
    bool registro = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(file);
        const auto chiudi = qScopeGuard([&db] { db.close(); });
        if (!db.open()) throw ErroreConnessione(db.lastError(), Dialetto::Sqlite, QString());
        registro = SuRegistro(db);
        const bool rete = SuFileSystemDiRete(file);
        if (rete && registro) throw RegistroSuRete(file);
        if (!rete && !registro) {
            if (!soloQui && ApertaInRete(db)) return false;
            registro = PassaAlRegistro(db, presenza, true, soloQui);
            if (!registro) throw ApertoDaAltri(file, presenza.Ostacoli());
        }
    }
    return registro;
}

bool ImpostaRollbackSenzaAltriProgrammi(const QString& file)
{
    ControllaFileDaCambiare(file);
    // Present on the file, and the others' ways judged, before SQLite reads it.
    PresenzaFile presenza(file);
    presenza.ControllaVie();
    const QString nome = QStringLiteral("cardello_rollback");
    const auto rimuovi = qScopeGuard([&nome] { QSqlDatabase::removeDatabase(nome); });
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
    db.setDatabaseName(file);
    const auto chiudi = qScopeGuard([&db] { db.close(); });
    if (!db.open()) throw ErroreConnessione(db.lastError(), Dialetto::Sqlite, QString());
    if (!SuRegistro(db)) return false;
    if (SuFileSystemDiRete(file)) throw RegistroSuRete(file);
    if (!presenza.Esclusiva(true)) throw ApertoDaAltri(file, presenza.Ostacoli());
    const auto condivisa = qScopeGuard([&presenza] { presenza.Condivisa(); });
    // With the file taken, the sessions still recorded belong to programs
    // the others no longer see: ended, so that one that only stalled never
    // writes again.
    ChiudiSessioni(db, false);
    // SQLite leaves the log only when no other connection is on it (a
    // program outside the project that has the file open).
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) || !q.next()
        || q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw ApertoDaAltri(file, {});
    return true;
}
