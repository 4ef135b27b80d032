/*
 * Runs plain-text commands on one ODBC statement handle, allocated by Di on Qt's connection,
 * reused by each Esegui and freed by the destructor. The object must go before the connection
 * closes, since disconnecting frees the handle too.
 */
#include "platform/data/comandiodbc.h"

#include "platform/data/erroridb.h"
#include "platform/data/handleodbc.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sql.h>
#include <sqlext.h>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

std::unique_ptr<ComandiOdbc> ComandiOdbc::Di(const QSqlDatabase& db, Dialetto dialetto)
{
    const QSqlDriver* driver = db.driver();
    void* connessione = driver ? HandleOdbc(driver->handle()) : nullptr;
    SQLHANDLE istruzione = nullptr;
    if (!connessione || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connessione, &istruzione))) return nullptr;
    return std::unique_ptr<ComandiOdbc>(new ComandiOdbc(connessione, istruzione, dialetto));
}

ComandiOdbc::ComandiOdbc(void* connessione, void* istruzione, Dialetto dialetto)
    : m_connessione(connessione), m_istruzione(istruzione), m_dialetto(dialetto)
{
}

ComandiOdbc::~ComandiOdbc()
{
    SQLFreeHandle(SQL_HANDLE_STMT, m_istruzione);
}

void ComandiOdbc::Esegui(const QString& sql)
{
    const SQLRETURN esito = SQLExecDirectW(m_istruzione, reinterpret_cast<SQLWCHAR*>(const_cast<ushort*>(sql.utf16())),
                                           SQLINTEGER(sql.size()));
    // SQL_NO_DATA is no failure: ODBC returns it for an UPDATE or DELETE that touches no row.
    if (!SQL_SUCCEEDED(esito) && esito != SQL_NO_DATA) {
        // The error is built before SQLFreeStmt, because the next call on the handle clears its
        // diagnostics.
        ErroreRuntime errore =
            ErroreIstruzioneOdbc(m_connessione, m_istruzione, m_dialetto, QStringLiteral("DbAzienda"));
        SQLFreeStmt(m_istruzione, SQL_CLOSE);
        throw errore;
    }
    // Closes any cursor but keeps the handle, ready for the next command.
    SQLFreeStmt(m_istruzione, SQL_CLOSE);
}
