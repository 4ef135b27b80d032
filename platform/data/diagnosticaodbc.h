#pragma once

#include <QString>

class QSqlQuery;

// The diagnostic of the last failure of an ODBC statement: its SQLSTATE and
// the server's own error number. Qt reports neither, and the error numbers the
// program compares depend on them.
struct DiagnosticaOdbc {
    QString statoSql;
    long codiceNativo = 0;
};

DiagnosticaOdbc LeggiDiagnosticaOdbc(const QSqlQuery& query);
