#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <future>
#include <optional>

class DbAzienda;

// A read of one row on a second connection to the database of an open
// connection, in a thread of its own, while the caller goes on with its own
// connection: on a server the two run side by side. The connection opens as
// soon as the read is made and runs `impostazioni`, the settings of its
// session; then, if the SELECT has not come yet, `inAttesa`, a statement
// that loads what the SELECT will need, so that the SELECT, given later by
// Leggi, starts at once (a SELECT already waiting goes first: it loads the
// same). The SELECT sees what was committed when it began, none of the
// caller's uncommitted writes. The connection is closed once read.
class LetturaAccanto {
public:
    LetturaAccanto(const DbAzienda& db, const QString& conn, QStringList impostazioni, QString inAttesa = {});
    // Waits for the thread; a SELECT never given is never run.
    ~LetturaAccanto();
    LetturaAccanto(const LetturaAccanto&) = delete;
    LetturaAccanto& operator=(const LetturaAccanto&) = delete;

    // Hands the SELECT to the second connection. Once only.
    void Leggi(const QString& sql);
    // Waits for the first row of the SELECT, as the driver gives it, empty
    // when there is none; raises the error of the opening or of a statement
    // (ErroreRuntime, numbered as on the caller's connection). Once only,
    // after Leggi.
    QList<QVariant> Riga();

private:
    std::promise<std::optional<QString>> m_istruzione;
    bool m_data = false;
    std::future<QList<QVariant>> m_riga;
};
