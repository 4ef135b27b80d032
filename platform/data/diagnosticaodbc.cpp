#include "platform/data/diagnosticaodbc.h"

#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>
#include <sql.h>
#include <sqlext.h>

DiagnosticaOdbc LeggiDiagnosticaOdbc(const QSqlQuery& query)
{
    const QSqlResult* risultato = query.result();
    if (!risultato) return {};
    // The ODBC driver hands out its statement handle; its diagnostic records
    // stay readable until the next call on that handle.
    const QVariant handle = risultato->handle();
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>()) return {};
    return LeggiDiagnosticaOdbc(*static_cast<const SQLHANDLE*>(handle.constData()));
}

DiagnosticaOdbc LeggiDiagnosticaOdbc(void* istruzione)
{
    DiagnosticaOdbc diagnostica;
    if (!istruzione) return diagnostica;
    SQLCHAR stato[6] = {};
    SQLINTEGER nativo = 0;
    SQLCHAR testo[1024] = {};
    SQLSMALLINT lunghezza = 0;
    const SQLRETURN esito =
        SQLGetDiagRecA(SQL_HANDLE_STMT, istruzione, 1, stato, &nativo, testo, sizeof testo, &lunghezza);
    if (esito == SQL_SUCCESS || esito == SQL_SUCCESS_WITH_INFO) {
        diagnostica.statoSql = QString::fromLatin1(reinterpret_cast<const char*>(stato));
        diagnostica.codiceNativo = nativo;
        diagnostica.testo = QString::fromUtf8(reinterpret_cast<const char*>(testo)).trimmed();
    }
    return diagnostica;
}
