/*
 * Rewrites the two ways a statement can name another database's table into what the connection
 * understands. Cheap character tests let plain statements through unchanged; the owner marker is
 * then replaced as fixed text, and file references are found by pattern and attached one by one.
 */
#include "platform/data/riferimentiesterni.h"

#include "platform/data/connessione.h"
#include "platform/data/erroridb.h"
#include "platform/util/dbmenu.h"

#include <QRegularExpression>

namespace {

const QString MarcatoreProprietario = QStringLiteral("ç§&dbo§&ç");

}  // namespace

QString RisolviRiferimentiEsterni(Connessione& connessione, const QString& sql)
{
    // Both forms hold characters that plain statements rarely do: look for
    // those first ("§" of the marker: its "ç" also marks an empty level code).
    const bool marcatore = sql.contains(MarcatoreProprietario.at(1)) && sql.contains(MarcatoreProprietario);
    // Only a hint: a bracketed name and an unrelated semicolon pass it too, and then the pattern
    // finds nothing to replace.
    const bool file = sql.contains(u'[') && sql.contains(u';');
    if (!marcatore && !file) return sql;
    QString risultato = sql;
    if (marcatore) {
        risultato.replace(MarcatoreProprietario, connessione.DialettoConn() == Dialetto::SqlServer
                                                     ? QStringLiteral(".dbo.")
                                                     : QStringLiteral("."));
    }
    if (!file) return risultato;

    // Captures the path up to the next semicolon or bracket: "[;Database=/dati/a.db;]Comuni" gives
    // "/dati/a.db", and "Comuni" stays after the alias.
    static const QRegularExpression fileEsterno(QStringLiteral("\\[\\s*;\\s*Database\\s*=\\s*([^;\\]]+)[^\\]]*\\]"),
                                                QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = fileEsterno.match(risultato);
    while (m.hasMatch()) {
        if (connessione.DialettoConn() != Dialetto::Sqlite) {
            throw ErroreRuntime(ErroriDb::Generico,
                                QStringLiteral("Il database '%1' non è raggiungibile da una connessione ODBC.")
                                    .arg(m.captured(1).trimmed()),
                                QStringLiteral("RecDat"));
        }
        const QString alias = connessione.Allega(m.captured(1).trimmed());
        risultato.replace(m.capturedStart(), m.capturedLength(), alias);
        // The alias may differ in length from the reference, so the search resumes right after it,
        // in the changed text.
        m = fileEsterno.match(risultato, m.capturedStart() + alias.size());
    }
    return risultato;
}

QString TabellaDbMenuServer(const QString& tabella)
{
    return QLatin1String(NomeDbMenu) + MarcatoreProprietario + tabella;
}
