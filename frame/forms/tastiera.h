#pragma once

#include <optional>

class QWidget;

// Keyboard behaviour shared by the job dialogs.

// Key code and shift state of the last key TastiForm saw, and whether it left
// an Enter to a multi-line box (process-wide, shared by all dialogs).
inline int giUltimoTasto = 0;
inline int giUltimoShift = 0;
inline bool gbInvioMultiRiga = false;

// The form's key handler: F1 help, the menu's Ctrl keys, find and replace in
// text boxes (Ctrl+Alt+F/S/Page Up/Page Down), Enter moving to the next field
// (Shift+Enter to the previous). Returns 1 and sets `codiceTasto` to 0 when it
// handled the key, 0 otherwise. Errors of the help and of the menu call reach
// the caller.
int TastiForm(int& codiceTasto, int shift, QWidget* form, bool controlloMultiRiga = true);
// The form's character filter: the character to use, 0 to swallow it (Enter
// outside a multi-line box, Escape); the keypad decimal key types "," when
// "TastierinoVirgola" is "S".
int FiltraTasto(int carattere);
// Moves the focus `passo` controls along the form's tab order, wrapping
// around; with a shift state the step is forward, or backward for Shift.
// True when a control took the focus.
bool ProssimoControllo(QWidget* form, int passo, std::optional<int> shift = std::nullopt);
// Selects the whole text of the form's active control.
void SelezionaTesto(QWidget* form);
