#pragma once

#include <QString>
#include <QStringList>

// PostgreSQL folds the unquoted names of a table's DDL to lower case. The
// schema that makes the table records how its columns are spelled in the
// table's comment: "Colonne:" and the names as the DDL writes them, separated
// by spaces. The catalogue reads the spelling back for what users read.
QString CommentoGrafia(const QStringList& colonne);
// The names a table's comment records; none when the comment is not one of these.
QStringList GrafiaDaCommento(const QString& commento);
