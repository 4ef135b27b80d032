#pragma once

#include <QString>
#include <QStringList>

// The record layout of the DDT exchange file: the standard columns of each
// record in file order, and the tag under which line 1 announces a table's
// additional columns. A column of the local table that is not standard is
// additional: it follows the standard fields of every record of its table.
namespace TracciatoDdt {

struct Record {
    QChar lettera;
    QString tabella;
    QString tag;          // "T:", "S:", "D:", "L:"
    QStringList colonne;  // standard fields in file order
    QStringList escluse;  // further columns that are never additional (the key of the expense rows)
    QStringList memo;     // standard memo columns ("~§" for CR LF)
};

const Record& Testata();
const Record& Spesa();
const Record& Dettaglio();
const Record& Livello();
// The four records in the order of line 1.
const QList<const Record*>& Tutti();
// The record of a letter (any case); nullptr for any other.
const Record* PerLettera(QStringView lettera);

bool Standard(const Record& record, const QString& colonna);

}  // namespace TracciatoDdt
