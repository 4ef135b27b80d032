#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class DbAzienda;

// Watches, from the program's event loop, whether the others took this
// program for ended on its company (DbAzienda::ProgrammaTerminato: it stalled
// longer than its presence entry allows, and another program may have taken
// its jobs over). Then the program stops at once (FineSenzaAgire): whatever
// question or window is open closes without acting, the fence's message is
// shown, and the process ends with a code that is not 0, as a kill would
// leave it. A job at work in the meantime meets the same refusal at its next
// write, and the program stops as soon as its event loop runs.
// While it lives, a statement that finds the company's server connection
// closed (the server ended the session) stops the program the same way, with
// that error: it is shown once, and the process ends with code 1.
class SorveglianzaAzienda : public QObject {
    Q_OBJECT
public:
    SorveglianzaAzienda(DbAzienda& db, const QString& connessione);
    ~SorveglianzaAzienda() override;

private:
    void Controlla();

    DbAzienda& m_db;
    QString m_connessione;
    QTimer m_timer;
};
