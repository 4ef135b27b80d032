#pragma once

#include <QString>
#include <QVariant>

class DbAzienda;

// Finds the suite INI (when the menu named none), lets the user choose the
// company INI, reads the connection keys and opens the company database into
// `nomeConn`. 0 when the database is open or ChiediPassword ended after its
// own message (`nomeConn` then empty or "Err: ..."); -1 when it stopped the
// program itself, after its message.
int ApriDatabase(const QString& nomeIni, DbAzienda& db, QString& nomeConn, const QString& fileInstallazione);

// Opens the database with its credentials, asking again when the server
// refuses the SQL login: the connection name, "Err: " and the error number
// after the error was shown, or empty when the user gave up.
QString ChiediPassword(DbAzienda& db, const QString& nomeDb, const QString& password, const QString& connect);

// A password parameter of the menu (empty default).
QVariant LeggiPassword(const QString& chiave);
