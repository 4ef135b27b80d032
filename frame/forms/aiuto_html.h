#pragma once

#include <QString>

class QWidget;

// Context help: the help file of the launch parameter is looked up as HTML
// beside it (same name, extension ".html" or ".htm") and shown in a help
// window. The contents are the page itself, the index its anchor "indice",
// the topic of a help context the anchor named by the context number.
// Without such a page F1 does nothing visible and goes on to the control.

// Handles F1 (112): plain or with Shift the contents and then the topic of
// `contesto` (-1 or less: of the focused control, its containers or the
// form), Ctrl the contents, Alt the index. Returns true and sets
// `codiceTasto` to 0 when it handled the key.
bool MostraHelp(int& codiceTasto, int shift, QWidget* form, long contesto);
// The HTML page beside the help file, or an empty text when there is none.
QString NomeFileHelp();
void AiutoIndice(QWidget* proprietario, const QString& file);
void AiutoArgomento(QWidget* proprietario, const QString& file);
void AiutoContesto(QWidget* proprietario, const QString& file, long contesto);
// The help context of the focused control, else of its nearest container
// that has one, else of the form (property "HelpContextID"; 0 = none).
long ContestoForm(const QWidget* form);
long ContestoControllo(const QWidget* controllo);
// The help window shown last, or null when none was ever shown.
QWidget* FinestraAiuto();
