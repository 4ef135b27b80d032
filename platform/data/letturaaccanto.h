#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <future>

class DbAzienda;

// A read of one row on a second connection to the database of an open
// connection, in a thread of its own, while the caller goes on with its own
// connection: on a server the two run side by side. The statements run in
// order on the new connection (settings of its session, then the SELECT);
// the row is the first of the last statement, as the driver gives it, empty
// when there is none. Each statement sees what was committed when it began,
// none of the caller's uncommitted writes. The connection is closed once read.
class LetturaAccanto {
public:
    LetturaAccanto(const DbAzienda& db, const QString& conn, QStringList istruzioni);
    // Waits for the read, whatever becomes of it.
    ~LetturaAccanto() = default;
    LetturaAccanto(const LetturaAccanto&) = delete;
    LetturaAccanto& operator=(const LetturaAccanto&) = delete;

    // Waits for the row; raises the error of the opening or of a statement
    // (ErroreRuntime, numbered as on the caller's connection). Once only.
    QList<QVariant> Riga();

private:
    std::future<QList<QVariant>> m_riga;
};
