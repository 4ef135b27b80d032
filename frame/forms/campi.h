#pragma once

#include "platform/util/utilcomuni.h"

#include <QString>
#include <optional>

class QLineEdit;
class QWidget;

// Field colours and checks of the job dialogs. A box with the focus shows
// glColBackGotFocus, without it glColBackLostFocus; a box in error shows
// glColErrore until its check passes again, also while it gets and loses the
// focus.

// The focus colour on the control; the other boxes of the "txt" array lose it.
// A box in error keeps its colour unless `forza`.
void EvidenziaCampo(QWidget* controllo, bool forza);
// The colour without focus, unless the box is in error and not `forza`.
void RipristinaColoreCampo(QWidget* controllo, bool forza);

// Marking of a wrong date: 1 the error colour, 2 the focus back to the box, 3 both.
enum ModoSegnala : int { SegnalaColore = 1, SegnalaFuoco = 2, SegnalaEntrambi = 3 };

// The date check of a date box on leaving it: the utility's check of its text;
// a text that is no date, or a date before gsDataMinima ("Data troppo
// piccola"), is marked as `modo` says and answers -657434; a valid date or an
// empty box gets `coloreValido` (default glColSfondo). `messaggio` receives
// the check's message; with `mostraMessaggio` a date too small is also shown.
long ControllaData(QLineEdit* casella, int modo = SegnalaColore, std::optional<long> coloreValido = std::nullopt,
                   QString* messaggio = nullptr, bool mostraMessaggio = false);

// What is wrong with the text of a date box that is not a date, for the
// user: a day or month that does not exist ("La data 31/02/2025 non esiste:
// febbraio 2025 ha 28 giorni"), or else the form a date is written in.
QString TestoDataErrata(const QString& testo);
