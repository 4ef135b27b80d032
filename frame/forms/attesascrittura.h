#pragma once

#include <QString>

// The text the progress window shows while a write waits for another program.
inline const QString kTestoAttesaScrittura = QStringLiteral("Attesa che un altro programma finisca di scrivere…");

// Shows in the program's progress window (frmInElab) that a write waits for
// another program to finish writing the company file, as the data layer
// calls it (ImpostaAvvisoAttesaScrittura, platform/data/connessione.h): with
// true the window a job has open shows kTestoAttesaScrittura on its message
// line, or the window opens with that line alone when none is open, and is
// repainted; with false the job's own line comes back, or the window opened
// for the wait closes.
void AvvisaAttesaScrittura(bool inAttesa);
