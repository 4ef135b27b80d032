#pragma once

#include <QString>

// Moves the journal row that the named lock recordset (in ggGestRs()) stands
// on to `fase`; the lock service reports its own failures when asked to.
// True when the phase was written.
bool ScriviFaseLock(QString& nomeRs, const QString& fase, const QString& descrizione, bool mostraMessaggi,
                    const QString& gestione = QString());
