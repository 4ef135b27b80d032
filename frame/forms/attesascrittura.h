#pragma once

#include <QString>

// The text the progress window shows while a statement waits for another program's write.
inline const QString kTestoAttesaScrittura = QStringLiteral("Attesa che un altro programma finisca di scrivere…");

// Shows in the program's progress window (frmInElab) that a statement waits
// for another program to finish writing the company file, as the data layer
// calls it (ImpostaAvvisoAttesaScrittura, platform/data/attesaoccupato.h):
// with true the window a job has open shows kTestoAttesaScrittura on its
// message line, or the window opens with that line alone when none is open,
// and its stop button shows; the window is repainted and the user's click
// on that button let through, while the program's other windows take no
// input and its timers wait. With false the job's own line and button come
// back, or the window opened for the wait closes. Only on the program's main
// thread: a wait on another shows nothing.
void AvvisaAttesaScrittura(bool inAttesa);
// Whether the user pressed the stop button during the wait being shown, for
// the data layer (ImpostaRinunciaAttesaScrittura): the wait is then given up.
bool AttesaScritturaInterrotta();
