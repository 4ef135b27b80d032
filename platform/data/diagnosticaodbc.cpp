/*
 * Reads what an ODBC driver recorded about a failed call, starting from Qt's query or from native
 * handles. One path takes the first record of a statement, whose SQLSTATE and native number decide
 * the error number; the other joins the texts of the connection's and the statement's records into
 * the message. Reading consumes no record, so both can run on one failure, as ErroreIstruzioneOdbc
 * does. A null handle or one without records gives empty results, not an error.
 */
#include "platform/data/diagnosticaodbc.h"

#include "platform/data/handleodbc.h"

#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>
#include <algorithm>
#include <sql.h>
#include <sqlext.h>
#include <vector>

DiagnosticaOdbc LeggiDiagnosticaOdbc(const QSqlQuery& query)
{
    const QSqlResult* risultato = query.result();
    if (!risultato) return {};
    // The ODBC driver hands out its statement handle; its diagnostic records
    // stay readable until the next call on that handle.
    void* istruzione = HandleOdbc(risultato->handle());
    if (!istruzione) return {};
    return LeggiDiagnosticaOdbc(istruzione);
}

DiagnosticaOdbc LeggiDiagnosticaOdbc(void* istruzione)
{
    DiagnosticaOdbc diagnostica;
    if (!istruzione) return diagnostica;
    // Five characters of SQLSTATE and the terminator.
    SQLCHAR stato[6] = {};
    SQLINTEGER nativo = 0;
    SQLCHAR testo[1024] = {};
    SQLSMALLINT lunghezza = 0;
    const SQLRETURN esito =
        SQLGetDiagRecA(SQL_HANDLE_STMT, istruzione, 1, stato, &nativo, testo, sizeof testo, &lunghezza);
    // SQL_SUCCESS_WITH_INFO also means a message cut to the buffer: its state and number are still
    // whole. With no record the fields stay empty, which NumeroOdbc numbers as Generico.
    if (esito == SQL_SUCCESS || esito == SQL_SUCCESS_WITH_INFO) {
        diagnostica.statoSql = QString::fromLatin1(reinterpret_cast<const char*>(stato));
        diagnostica.codiceNativo = nativo;
        diagnostica.testo = QString::fromUtf8(reinterpret_cast<const char*>(testo)).trimmed();
    }
    return diagnostica;
}

namespace {

QString TestoRecord(SQLSMALLINT tipo, SQLHANDLE handle)
{
    QString testo;
    if (!handle) return testo;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR stato[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER nativo = 0;
        SQLSMALLINT lunghezza = 0;
        // A call without a buffer only asks for the length, which leaves out the terminator, hence
        // the one added below. Past the last record it returns SQL_NO_DATA, which ends the loop.
        SQLRETURN esito = SQLGetDiagRecW(tipo, handle, record, stato, &nativo, nullptr, 0, &lunghezza);
        if (!SQL_SUCCEEDED(esito)) break;
        std::vector<SQLWCHAR> messaggio(std::size_t(lunghezza) + 1, 0);
        esito = SQLGetDiagRecW(tipo, handle, record, stato, &nativo, messaggio.data(), SQLSMALLINT(messaggio.size()),
                               &lunghezza);
        if (!SQL_SUCCEEDED(esito)) break;
        const QString parte = QString::fromUtf16(reinterpret_cast<const char16_t*>(messaggio.data()),
                                                 std::min<qsizetype>(lunghezza, qsizetype(messaggio.size()) - 1));
        if (testo == parte) continue;
        if (!testo.isEmpty()) testo += u' ';
        testo += parte;
    }
    return testo;
}

}  // namespace

QString TestoDiagnosticheOdbc(void* connessione, void* istruzione)
{
    QString testo = TestoRecord(SQL_HANDLE_DBC, connessione);
    const QString dellIstruzione = TestoRecord(SQL_HANDLE_STMT, istruzione);
    if (!testo.isEmpty() && !dellIstruzione.isEmpty()) testo += u' ';
    return (testo + dellIstruzione).trimmed();
}
