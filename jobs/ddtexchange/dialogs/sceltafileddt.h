#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QFileDialog;

// A file dialog of the DDT exchange dialogs: the save dialog of the export
// (one name, overwrite asked by the dialog itself) or the open dialog of the
// import (several existing files). Filters are written "description|pattern"
// pairs joined by "|" ("(*.Ddt)|*.Ddt|Tutti i files (*.*)|*.*") and match
// without regard to case, so "X.DDT" shows under "*.Ddt".
struct RichiestaFileDdt {
    QString titolo{};
    QString filtro{};
    QString percorso{};  // save: the name proposed; open: the folder shown
    bool salva = false;
};

// The files chosen, full paths in the order the dialog returns them; empty
// when cancelled. Tests replace the window with ImpostaSceltaFileDdt.
using SceltaFileDdt = std::function<QStringList(const RichiestaFileDdt& richiesta)>;
QStringList ScegliFileDdt(const RichiestaFileDdt& richiesta);
void ImpostaSceltaFileDdt(SceltaFileDdt scelta);

// The window itself, set up as the request says, not yet shown.
std::unique_ptr<QFileDialog> FinestraFileDdt(const RichiestaFileDdt& richiesta);
