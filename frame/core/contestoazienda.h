#pragma once

#include "platform/util/dialetto.h"

#include <QString>
#include <QVariant>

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

    // A value written into a statement as an SQL literal of the kind `tipo`
    // (CodiceTipo, platform/util/utilcomuni.h) in this connection's dialect,
    // ready to append: UtilComuni::ValoreSql with `dialetto`. Engines and runs
    // write every literal through it.
    QString Lit(const QVariant& valore, int tipo) const;
};
