#pragma once

// Installs Qt's own Italian translations (the texts of the standard dialogs:
// the file chooser's column headers, its buttons and questions) for the
// application. Answers false, and leaves Qt's English texts, when the
// translations are not installed on the machine: the program works without
// them.
bool CaricaTraduzioniQt();
