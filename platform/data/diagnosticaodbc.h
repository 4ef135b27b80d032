#pragma once

#include <QString>

class QSqlQuery;

// The diagnostic of the last failure of an ODBC statement: its SQLSTATE, the
// server's own error number and its text. Qt reports neither of the first
// two, and the error numbers the program compares depend on them.
struct DiagnosticaOdbc {
    QString statoSql;
    long codiceNativo = 0;
    QString testo;
};

DiagnosticaOdbc LeggiDiagnosticaOdbc(const QSqlQuery& query);
// The same of an ODBC statement handle the data layer calls itself.
DiagnosticaOdbc LeggiDiagnosticaOdbc(void* istruzione);
