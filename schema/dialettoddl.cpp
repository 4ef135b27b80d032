/*
 * Turns a neutral DDL text into a list of statements for SQLite or PostgreSQL, in the order of the
 * source. AdattaDdl drops the comments, cuts the text at the semicolons and rebuilds each CREATE
 * TABLE from its parts; the other statements it keeps only get a collation. The tables read so far
 * stay in a hash for the length of the call, so that a LIKE item can be replaced by the items of
 * an earlier table. A table must therefore come after the one it copies.
 */
#include "schema/dialettoddl.h"

#include "platform/data/grafiacolonne.h"
#include "platform/util/errore.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QString Fonte = QStringLiteral("AdattaDdl");

// Columns and table constraints of a CREATE TABLE, in order.
struct Tabella {
    QStringList colonne;
    QStringList vincoli;
};

QString SenzaCommenti(const QString& ddl)
{
    static const QRegularExpression commento(QStringLiteral("--[^\n]*"));
    return QString(ddl).remove(commento);
}

// Items of a column list, split at the commas outside parentheses
// ("NUMERIC(19,4)" stays whole).
QStringList Elementi(const QString& corpo)
{
    QStringList elementi;
    int profondita = 0;
    qsizetype inizio = 0;
    // Runs one step past the end, where a made-up comma closes the last item. In "A INT, B
    // NUMERIC(19,4)" the comma at depth 1 is passed over, which leaves two items.
    for (qsizetype i = 0; i <= corpo.size(); ++i) {
        const QChar c = i < corpo.size() ? corpo[i] : QChar(u',');
        if (c == u'(')
            ++profondita;
        else if (c == u')')
            --profondita;
        else if (c == u',' && profondita == 0) {
            // simplified() turns line breaks and runs of blanks into single blanks; CommentaGrafia
            // relies on this when it cuts the name at the first blank.
            const QString elemento = corpo.mid(inizio, i - inizio).simplified();
            if (!elemento.isEmpty()) elementi << elemento;
            inizio = i + 1;
        }
    }
    return elementi;
}

bool EVincolo(const QString& elemento)
{
    // The closing \b keeps a column such as UNIQUECODE from being taken for a constraint.
    static const QRegularExpression vincolo(QStringLiteral("^(PRIMARY\\s+KEY|UNIQUE|CONSTRAINT|CHECK)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return vincolo.match(elemento).hasMatch();
}

QString ChiaveNome(QString nome)
{
    // Quotes and case are dropped, so Clienti and "clienti" find the same entry.
    return nome.remove(u'"').toLower();
}

QString AggiungiCollazione(QString istruzione, Dialetto dialetto)
{
    // The match counts case: a type written in lower case gets no collation.
    static const QRegularExpression testo(QStringLiteral("\\b(VARCHAR|TEXT)\\b"));
    // `ci` is not a built-in PostgreSQL collation, so it must exist before a table that uses it is
    // created.
    const QString collazione = dialetto == Dialetto::Sqlite ? QStringLiteral("NOCASE") : QStringLiteral("ci");
    return istruzione.replace(testo, QStringLiteral("\\1 COLLATE ") + collazione);
}

// PostgreSQL folds the unquoted names to lower case: the table's comment
// keeps them as written, for the catalogue (CommentoGrafia).
QString CommentaGrafia(const QString& nome, const Tabella& tabella)
{
    QStringList nomi;
    for (const QString& colonna : tabella.colonne) {
        const QString primo = colonna.section(u' ', 0, 0);
        // Quoted names keep their case in PostgreSQL and need no record.
        if (!primo.startsWith(u'"')) nomi << primo;
    }
    return QStringLiteral("COMMENT ON TABLE %1 IS '%2'").arg(nome, CommentoGrafia(nomi));
}

// Expands the LIKE items of one CREATE TABLE and records its definition.
QString CreaTabella(const QString& nome, const QString& corpo, QHash<QString, Tabella>& definite)
{
    static const QRegularExpression simile(QStringLiteral("^LIKE\\s+(\\S+)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    Tabella tabella;
    for (const QString& elemento : Elementi(corpo)) {
        const auto m = simile.match(elemento);
        if (m.hasMatch()) {
            const auto origine = definite.constFind(ChiaveNome(m.captured(1)));
            if (origine == definite.constEnd()) {
                throw ErroreRuntime(
                    0,
                    QStringLiteral("La tabella %1 copia la tabella %2, che non è definita prima di essa")
                        .arg(nome, m.captured(1)),
                    Fonte);
            }
            tabella.colonne << origine->colonne;
            tabella.vincoli << origine->vincoli;
        } else if (EVincolo(elemento)) {
            tabella.vincoli << elemento;
        } else {
            tabella.colonne << elemento;
        }
    }
    // Recorded after the expansion, so copies can be chained: if B copies A and C copies B, C also
    // gets the columns of A.
    definite.insert(ChiaveNome(nome), tabella);
    // Constraints go after all the columns, as SQLite requires, even when a LIKE item brought some
    // in before later columns.
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
        .arg(nome, (tabella.colonne + tabella.vincoli).join(QStringLiteral(",\n  ")));
}

}  // namespace

QStringList AdattaDdl(const QString& ddlNeutro, Dialetto dialetto)
{
    if (dialetto == Dialetto::SqlServer) {
        throw ErroreRuntime(0, QStringLiteral("Lo schema di prova è previsto solo per SQLite e PostgreSQL"), Fonte);
    }
    // The greedy body runs to the last parenthesis, so nested ones stay inside it, and the dot
    // option lets it span lines.
    static const QRegularExpression creaTabella(
        QStringLiteral("^CREATE\\s+TABLE\\s+(\"?\\w+\"?)\\s*\\((.*)\\)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression iniziaCreaTabella(QStringLiteral("^CREATE\\s+TABLE\\b"),
                                                      QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression statistiche(QStringLiteral("^CREATE\\s+STATISTICS\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    QHash<QString, Tabella> definite;
    QStringList istruzioni;
    for (const QString& pezzo : SenzaCommenti(ddlNeutro).split(u';')) {
        const QString istruzione = pezzo.trimmed();
        if (istruzione.isEmpty()) continue;
        // The planner statistics of an expression are PostgreSQL's own: SQLite
        // plans without statistics.
        if (dialetto != Dialetto::Postgres && statistiche.match(istruzione).hasMatch()) continue;
        QString risultato = istruzione;
        if (iniziaCreaTabella.match(istruzione).hasMatch()) {
            const auto m = creaTabella.match(istruzione);
            // A statement that starts as CREATE TABLE but has another shape, such as "CREATE TABLE
            // IF NOT EXISTS X (...)", stops the run; passed through, its LIKE items would stay
            // unexpanded.
            if (!m.hasMatch()) {
                throw ErroreRuntime(0, QStringLiteral("Istruzione CREATE TABLE non riconosciuta:\n%1").arg(istruzione),
                                    Fonte);
            }
            // PostgreSQL keeps a quoted name as written: the company's quoted
            // names are stored in lower case, as SqlDialetto::NomeSql writes them.
            const QString nome = m.captured(1).startsWith(u'"') && dialetto == Dialetto::Postgres
                                     ? m.captured(1).toLower()
                                     : m.captured(1);
            risultato = CreaTabella(nome, m.captured(2), definite);
            // The collation goes on the finished statement while the hash keeps the items without
            // it; otherwise a copied column would get COLLATE twice.
            istruzioni << AggiungiCollazione(risultato, dialetto);
            // Follows its table, which must exist to be commented. The stored definition also
            // lists the columns that came from LIKE.
            if (dialetto == Dialetto::Postgres) istruzioni << CommentaGrafia(nome, definite.value(ChiaveNome(nome)));
            continue;
        }
        istruzioni << AggiungiCollazione(risultato, dialetto);
    }
    return istruzioni;
}
