#pragma once

#include "platform/util/dialetto.h"

#include <QString>
#include <QStringList>

// SQL constructs whose text differs between the company database's dialects.
// The program builds its statements as text; these helpers give each
// construct the form the connection understands, with the meaning the
// program relies on.
namespace SqlDialetto {

// A table or column name quoted, for names that cannot stand bare (those
// that begin with a digit, such as "0_RigheDdt"). PostgreSQL folds bare names
// to lower case and keeps quoted ones as written, so there the name is
// written in lower case: every name of the company database is stored so.
QString NomeSql(Dialetto dialetto, const QString& nome);

// A name exactly as the catalogue spells it, quoted.
QString Identificatore(Dialetto dialetto, const QString& nomeEsatto);
// The same appended to `testo`, for a statement built a name after another.
void AggiungiIdentificatore(QString& testo, Dialetto dialetto, const QString& nomeEsatto);

// The SELECT limited to its first `righe` rows (TOP on SQL Server, LIMIT elsewhere).
QString Limita(Dialetto dialetto, const QString& select, int righe);

// `espressione LIKE modello` without regard to case; `modello` is an SQL
// literal with the wildcards % and _. PostgreSQL refuses LIKE on the
// case-insensitive collation of the company tables, so there the text is
// compared with ILIKE under the database's deterministic default collation.
QString Simile(Dialetto dialetto, const QString& espressione, const QString& modello);

// The texts joined, a Null part counting as an empty text.
QString Concatena(Dialetto dialetto, const QStringList& parti);

// The number at the start of a text ("12/A" gives 12), 0 when there is none.
QString Val(Dialetto dialetto, const QString& espressione);

// The year of a date, as an integer.
QString Anno(Dialetto dialetto, const QString& espressioneData);

// A Boolean literal for a BOOLEAN (SQL Server: bit) column.
QString Booleano(Dialetto dialetto, bool valore);

}  // namespace SqlDialetto
