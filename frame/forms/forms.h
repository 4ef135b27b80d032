#pragma once

#include <QList>
#include <QString>
#include <optional>

class QWidget;

// The loaded forms of the program in load order (position 0 is the hidden
// main form, which the start-up registers first). A form is registered when
// it loads and leaves the collection by itself when it is destroyed or
// unloaded (RimuoviForm). A form's name is its objectName.
void RegistraForm(QWidget* form);
void RimuoviForm(QWidget* form);
QList<QWidget*> FormsCaricate();

// True when a loaded form has that name (case ignored).
bool FormCaricata(const QString& nome);
// The position of the first loaded form with that name (case ignored) whose
// caption, when one is given, contains `caption` (case ignored); -1 when none.
int IndiceForm(const QString& nome, const std::optional<QString>& caption = std::nullopt);
// "title - company description".
QString TitoloForm(const QString& titolo);
// Hides the visible loaded forms that mark themselves as help windows
// (property "oiNoHelp" above 0), setting their mark to 2.
void NascondiAiuto();
// The hourglass: true shows it (remembering the pointer it replaces), false
// puts back the remembered pointer.
void Clessidra(bool attiva);
// The toolbar hook of the job dialogs' key handler: no job dialog has a
// toolbar, so the key is left as it is and the answer is 0.
int ComandoToolbar(int& codiceTasto, int shift, QWidget* form);
