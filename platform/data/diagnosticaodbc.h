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
// The text of every diagnostic record of the connection handle
// `connessione` and then of its statement handle `istruzione`, as Qt's ODBC
// driver words a statement's failure (records apart by a space, a record
// equal to the one before it left out), without white space at its ends.
QString TestoDiagnosticheOdbc(void* connessione, void* istruzione);
