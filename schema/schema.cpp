/*
 * Creates the company and menu tables from SQL resources and makes the menu tables reachable from
 * a company connection. Each function that creates tables has AdattaDdl turn the neutral text into
 * the statements of the dialect, then passes them to InTransazione, which runs them in order and
 * rolls back at the first failure. The text is read and adapted before the transaction opens, so a
 * missing resource or malformed DDL raises with no table created. CollegaDbMenu stands apart: it
 * creates nothing and opens no transaction.
 */
#include "schema/schema.h"

#include "platform/util/errore.h"
#include "schema/dialettoddl.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Families of the company database, in the order their definitions need.
const char* const FamiglieAzienda[] = {
    "controllo", "articoli", "conti",     "tabelle",  "magazzino", "ddt",
    "fatture",   "ordini",   "primanota", "scadenze", "scambio",   "personalizzazioni",
};

QString LeggiRisorsa(const QString& percorso)
{
    QFile file(percorso);
    // Raising here keeps an unreadable resource from passing as an empty text, which would simply
    // yield no tables.
    if (!file.open(QIODevice::ReadOnly)) {
        throw ErroreRuntime(0, QStringLiteral("File dello schema mancante: %1").arg(percorso),
                            QStringLiteral("Schema"));
    }
    return QString::fromUtf8(file.readAll());
}

[[noreturn]] void ErroreIstruzione(const QString& istruzione, const QSqlError& errore, const QString& fonte)
{
    // The driver gives its code as text. One made of digits alone becomes the number of the error
    // ("23505" gives 23505), while a PostgreSQL code with letters, such as "42P07", does not
    // convert and gives 0.
    bool numerico = false;
    const long numero = errore.nativeErrorCode().toLong(&numerico);
    throw ErroreRuntime(numerico ? numero : 0,
                        QStringLiteral("Errore nell'istruzione:\n%1\n%2").arg(istruzione, errore.text()), fonte);
}

void Esegui(QSqlQuery& q, const QString& istruzione, const QString& fonte)
{
    if (!q.exec(istruzione)) ErroreIstruzione(istruzione, q.lastError(), fonte);
}

// The case-insensitive collation of the text columns on PostgreSQL.
void PreparaPostgres(QSqlQuery& q, const QString& fonte)
{
    Esegui(q, IstruzioneCollazione(), fonte);
}

// Runs the statements in one transaction; `prima` runs first inside it.
template <typename Prima>
void InTransazione(QSqlDatabase& db, Dialetto dialetto, const QStringList& istruzioni, const QString& fonte,
                   Prima prima)
{
    if (!db.transaction()) ErroreIstruzione(QStringLiteral("BEGIN"), db.lastError(), fonte);
    try {
        // Declared inside the try so that the query is destroyed before the commit or rollback,
        // which some drivers refuse while a query is active.
        QSqlQuery q(db);
        // The collation must exist before the tables whose columns name it. It also comes before
        // `prima`, which may change the search path: created after that, it would land in the menu
        // schema.
        if (dialetto == Dialetto::Postgres) PreparaPostgres(q, fonte);
        prima(q);
        for (const QString& istruzione : istruzioni) Esegui(q, istruzione, fonte);
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) ErroreIstruzione(QStringLiteral("COMMIT"), db.lastError(), fonte);
}

}  // namespace

void ApplicaDdl(QSqlDatabase& db, Dialetto dialetto, const QString& ddlNeutro)
{
    InTransazione(db, dialetto, AdattaDdl(ddlNeutro, dialetto), QStringLiteral("ApplicaDdl"), [](QSqlQuery&) {});
}

QString IstruzioneCollazione()
{
    // Level 2 ignores case but still tells accents apart. The collation must be non-deterministic,
    // or PostgreSQL would keep 'abc' and 'ABC' different because their bytes differ.
    return QStringLiteral(
        "CREATE COLLATION IF NOT EXISTS ci (provider = icu, locale = 'und-u-ks-level2', deterministic = false)");
}

QStringList IstruzioniSchemaAzienda(Dialetto dialetto)
{
    QString ddl;
    for (const char* famiglia : FamiglieAzienda) {
        // The families are joined into one text before they are adapted, because `LIKE` finds only
        // tables defined earlier in the same text.
        ddl += LeggiRisorsa(QStringLiteral(":/schema/company/%1.sql").arg(QLatin1String(famiglia)));
    }
    return AdattaDdl(ddl, dialetto);
}

void ApplicaSchemaAzienda(QSqlDatabase& db, Dialetto dialetto)
{
    // A company file being created is held by no other program: it takes the
    // write-ahead log now, which every program opening it then keeps. Where
    // SQLite cannot set it (a file in memory) the file keeps its journal.
    if (dialetto == Dialetto::Sqlite) QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // The journal mode is set before this call because SQLite cannot switch to the write-ahead log
    // inside a transaction.
    InTransazione(db, dialetto, IstruzioniSchemaAzienda(dialetto), QStringLiteral("ApplicaSchemaAzienda"),
                  [](QSqlQuery&) {});
}

void ApplicaSchemaMenu(QSqlDatabase& db, Dialetto dialetto)
{
    const QString fonte = QStringLiteral("ApplicaSchemaMenu");
    const QStringList istruzioni = AdattaDdl(LeggiRisorsa(QStringLiteral(":/schema/menu/menu.sql")), dialetto);
    InTransazione(db, dialetto, istruzioni, fonte, [&](QSqlQuery& q) {
        if (dialetto != Dialetto::Postgres) return;
        // The tables land in the menu schema; the collation stays reachable in public.
        Esegui(q, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(QLatin1String(SchemaDbMenu)), fonte);
        // LOCAL limits the path to this transaction, so the connection has its former one again
        // after the commit or rollback.
        Esegui(q, QStringLiteral("SET LOCAL search_path TO %1, public").arg(QLatin1String(SchemaDbMenu)), fonte);
    });
}

void CollegaDbMenu(QSqlDatabase& azienda, Dialetto dialetto, const QString& fileDbMenu)
{
    const QString fonte = QStringLiteral("CollegaDbMenu");
    QSqlQuery q(azienda);
    if (dialetto == Dialetto::Postgres) {
        // The schema was created with an unquoted name, which PostgreSQL stores in lower case,
        // hence toLower in this comparison of text.
        Esegui(q,
               QStringLiteral(
                   "SELECT 1 FROM information_schema.tables WHERE table_schema = '%1' AND table_name = 'comuni'")
                   .arg(QString::fromLatin1(SchemaDbMenu).toLower()),
               fonte);
        if (!q.next()) {
            throw ErroreRuntime(0,
                                QStringLiteral("La tabella dei comuni non è presente nello schema %1 del database")
                                    .arg(QLatin1String(SchemaDbMenu)),
                                fonte);
        }
        return;
    }
    Esegui(q, QStringLiteral("PRAGMA database_list"), fonte);
    // Column 1 of the list is the name of the attached database. The name alone decides: a match
    // ends the call without comparing the file.
    while (q.next()) {
        if (q.value(1).toString().compare(QLatin1String(SchemaDbMenu), Qt::CaseInsensitive) == 0) return;
    }
    // Checked first because SQLite can create an empty database when it attaches a path that does
    // not exist.
    if (!QFileInfo(fileDbMenu).isFile()) {
        throw ErroreRuntime(0, QStringLiteral("Database del menu non trovato: %1").arg(fileDbMenu), fonte);
    }
    // The path is bound as a value, so apostrophes in it need no escaping.
    const QString istruzione = QStringLiteral("ATTACH DATABASE ? AS %1").arg(QLatin1String(SchemaDbMenu));
    q.prepare(istruzione);
    q.addBindValue(fileDbMenu);
    if (!q.exec()) ErroreIstruzione(istruzione, q.lastError(), fonte);
}
