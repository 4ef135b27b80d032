#pragma once

#include "platform/data/tipocolonna.h"
#include "platform/util/dialetto.h"

#include <QVariant>

// How a value read from the driver becomes the program's value. Decided once
// per result column, applied to every row.
enum class Lettura {
    Diretta,         // as the driver gives it
    DataTesto,       // SQLite DATE text 'yyyy-MM-dd' -> QDate
    DataOraTesto,    // SQLite TIMESTAMP text 'yyyy-MM-dd HH:mm:ss' -> QDateTime
    DataIndovinata,  // SQLite computed column: a text in either form above becomes a date
    DecimaleTesto,   // exact decimal text of a NUMERIC column -> double when exact, else the text
    RealeTesto,      // a floating-point column the ODBC driver hands as text -> double
    Booleano,        // 1/0 (SQLite) or "1"/"0" (ODBC) -> bool
};

// The program's value for a driver value; Null always becomes an invalid QVariant.
QVariant ValoreLetto(QVariant grezzo, Lettura modo);

// The reading mode of a column stored as `memoria` (when its table is known).
Lettura LetturaPer(Memoria memoria, Dialetto dialetto);

// The value to bind for a column stored as `memoria`, in the storage format of
// the dialect: dates as ISO text on SQLite, amounts as exact decimal text,
// an empty text in a date or number column and the "no date" 01/01/100 as
// Null. A value that cannot become the column's type raises error 3421.
QVariant ValoreDaScrivere(const QVariant& valore, Memoria memoria, Dialetto dialetto, const QString& colonna);

// The program's value of what ValoreDaScrivere produced, as a later read would give it.
QVariant ValoreScritto(const QVariant& scritto, Memoria memoria);
// The same for `scritto` made from `valore`: an amount written to a decimal
// column gives its double without its text being read back.
QVariant ValoreScrittoDa(const QVariant& valore, const QVariant& scritto, Memoria memoria);
