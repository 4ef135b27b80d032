#pragma once

#include "platform/util/dialetto.h"

#include <QString>

class DbAzienda;
class MenuClient;

// The company a run works on: its database, the connection name, the SQL
// dialect of that connection and the menu link (parameters, user). Built once
// at start-up; engines and runs take it in their constructor.
struct ContestoAzienda {
    DbAzienda* db = nullptr;
    QString connessione;
    Dialetto dialetto = Dialetto::Sqlite;
    MenuClient* menu = nullptr;

    // The company of the program's globals (ggDb, gsNomeConn, ggMenuClient).
    static ContestoAzienda Corrente();
};
