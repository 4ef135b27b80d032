#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class DbAzienda;

// Watches, from the program's event loop, whether the others took this
// program for ended on its company (DbAzienda::ProgrammaTerminato: it stalled
// longer than its presence entry allows, and another program may have taken
// its jobs over). Then it says so once and closes the program: it writes
// nothing more there, and a job still open in it could only fail. A job at
// work in the meantime meets the same refusal at its next write.
class SorveglianzaAzienda : public QObject {
    Q_OBJECT
public:
    SorveglianzaAzienda(DbAzienda& db, const QString& connessione);

private:
    void Controlla();

    DbAzienda& m_db;
    QString m_connessione;
    QTimer m_timer;
};
