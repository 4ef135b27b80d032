#pragma once

#include <QList>
#include <QString>

// One attribute of an ODBC connect string: its name trimmed and upper-cased,
// its value (a value between braces keeps its ";").
struct AttributoOdbc {
    QString nome;
    QString valore;
};

// The attributes of the connect string `stringa` (without "ODBC;"), in order.
QList<AttributoOdbc> AttributiOdbc(const QString& stringa);

// `stringa` with the attribute `attributo` ("Nome=valore") added at its end.
QString ConAttributoOdbc(const QString& stringa, const QString& attributo);

// Whether the driver that `valore` (a DRIVER attribute, or a data source's
// Driver entry: its name or its library) names is PostgreSQL's.
bool DriverPostgres(const QString& valore);
