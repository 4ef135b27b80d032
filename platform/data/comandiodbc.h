#pragma once

#include "platform/util/dialetto.h"

#include <QString>
#include <memory>

class QSqlDatabase;

// The statement handle a connection through Qt's ODBC driver keeps for its
// transaction commands (savepoints, their release and rollback), each run as
// plain text: Qt's query makes a handle and frees it for every command.
class ComandiOdbc {
public:
    // For the open connection `db`; null where its driver is not Qt's ODBC driver.
    static std::unique_ptr<ComandiOdbc> Di(const QSqlDatabase& db, Dialetto dialetto);
    ~ComandiOdbc();
    ComandiOdbc(const ComandiOdbc&) = delete;
    ComandiOdbc& operator=(const ComandiOdbc&) = delete;

    // Runs `sql`; a failure raises the driver's error, as a failed statement of Qt's query.
    void Esegui(const QString& sql);

private:
    ComandiOdbc(void* connessione, void* istruzione, Dialetto dialetto);

    void* m_connessione;
    void* m_istruzione;
    Dialetto m_dialetto;
};
