/*
 * Builds pieces of SQL text in the spelling of SQLite, PostgreSQL or SQL Server, chosen by the
 * Dialetto passed in. Names are quoted, all through AggiungiIdentificatore; expressions, patterns
 * and whole selects are inserted as given, so they must already be valid SQL for that dialect.
 */
#include "platform/data/sqldialetto.h"

#include <QRegularExpression>

namespace SqlDialetto {

QString Identificatore(Dialetto dialetto, const QString& nomeEsatto)
{
    QString t;
    t.reserve(nomeEsatto.size() + 2);
    AggiungiIdentificatore(t, dialetto, nomeEsatto);
    return t;
}

void AggiungiIdentificatore(QString& testo, Dialetto dialetto, const QString& nomeEsatto)
{
    // A closing character inside the name is doubled, or it would end the identifier early: a]b
    // becomes [a]]b] for SQL Server.
    const bool server = dialetto == Dialetto::SqlServer;
    const char16_t chiusura = server ? u']' : u'"';
    testo += server ? u'[' : u'"';
    // Most names hold no closing character: they are only enclosed, without a copy to search and replace in.
    if (nomeEsatto.contains(chiusura))
        testo += QString(nomeEsatto).replace(chiusura, QString(2, QChar(chiusura)));
    else
        testo += nomeEsatto;
    testo += chiusura;
}

QString NomeSql(Dialetto dialetto, const QString& nome)
{
    // PostgreSQL folds unquoted names to lower case but matches quoted ones exactly, so the name
    // is lowered before it is quoted.
    return Identificatore(dialetto, dialetto == Dialetto::Postgres ? nome.toLower() : nome);
}

QString Limita(Dialetto dialetto, const QString& select, int righe)
{
    if (dialetto != Dialetto::SqlServer) return select + QStringLiteral(" LIMIT %1").arg(righe);
    static const QRegularExpression inizio(QStringLiteral("^\\s*SELECT(\\s+DISTINCT)?\\s+"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = inizio.match(select);
    // TOP must follow SELECT or SELECT DISTINCT: with 5 rows, SELECT DISTINCT a becomes SELECT
    // DISTINCT TOP 5 a. A text that starts otherwise comes back unchanged.
    if (!m.hasMatch()) return select;
    return select.left(m.capturedEnd()) + QStringLiteral("TOP %1 ").arg(righe) + select.mid(m.capturedEnd());
}

QString Simile(Dialetto dialetto, const QString& espressione, const QString& modello)
{
    // LIKE is case-sensitive in PostgreSQL, hence ILIKE; the cast lets it work on columns that are
    // not text.
    if (dialetto == Dialetto::Postgres) {
        return QStringLiteral("(CAST(%1 AS TEXT) COLLATE \"default\" ILIKE %2)").arg(espressione, modello);
    }
    return QStringLiteral("(%1 LIKE %2)").arg(espressione, modello);
}

QString Concatena(Dialetto dialetto, const QStringList& parti)
{
    // CONCAT takes NULL as empty text, while one NULL operand makes a whole || chain NULL, hence
    // the COALESCE around each part below.
    if (dialetto == Dialetto::SqlServer) return QStringLiteral("CONCAT(%1)").arg(parti.join(QStringLiteral(", ")));
    QStringList pezzi;
    for (const QString& p : parti) pezzi << QStringLiteral("COALESCE(CAST(%1 AS TEXT), '')").arg(p);
    return u'(' + pezzi.join(QStringLiteral(" || ")) + u')';
}

QString Val(Dialetto dialetto, const QString& espressione)
{
    switch (dialetto) {
    case Dialetto::Sqlite: return QStringLiteral("COALESCE(CAST(%1 AS REAL), 0)").arg(espressione);
    case Dialetto::Postgres:
        // A PostgreSQL cast fails on text that is not a number, so only the leading number is
        // cast: '12abc' gives 12, while 'abc' matches nothing and the NULL becomes 0.
        return QStringLiteral(
                   "COALESCE(CAST(NULLIF(SUBSTRING(CAST(%1 AS TEXT) COLLATE \"C\" FROM "
                   "'^\\s*([-+]?[0-9]*\\.?[0-9]+)'), '') AS DOUBLE PRECISION), 0)")
            .arg(espressione);
    case Dialetto::SqlServer: return QStringLiteral("COALESCE(TRY_CAST(%1 AS FLOAT), 0)").arg(espressione);
    }
    return espressione;
}

QString Anno(Dialetto dialetto, const QString& espressioneData)
{
    switch (dialetto) {
    // strftime returns text, so the cast is what makes the year compare as a number.
    case Dialetto::Sqlite: return QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(espressioneData);
    case Dialetto::Postgres: return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(espressioneData);
    case Dialetto::SqlServer: return QStringLiteral("YEAR(%1)").arg(espressioneData);
    }
    return espressioneData;
}

QString Booleano(Dialetto dialetto, bool valore)
{
    // SQL Server has no TRUE or FALSE literals.
    if (dialetto == Dialetto::SqlServer) return valore ? QStringLiteral("1") : QStringLiteral("0");
    return valore ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

}  // namespace SqlDialetto
