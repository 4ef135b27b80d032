#pragma once

class QWidget;

// Find and replace in the active text box of a job dialog (Ctrl+Alt keys):
// F asks the text and selects its first occurrence (Shift: the last), S also
// asks the replacement and replaces, Page Down / Page Up find the next /
// previous occurrence of the last text (Shift: replacing it). Ctrl+Alt and
// the backslash key make searches ignore case, with Shift respect it. The
// last texts are kept for the whole program.
// Sets the comparison mode for the backslash key; the first Ctrl+Alt key
// leaves it at "case ignored" when it was never set.
void ImpostaModoConfronto(int codiceTasto, int shift);
// Runs one find or replace key on the box; the key is consumed.
void TrovaSostituisci(QWidget* casella, int codiceTasto, int shift);
