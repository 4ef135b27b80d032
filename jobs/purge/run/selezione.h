#pragma once

#include <QHash>
#include <QString>
#include <functional>

// What a purge dialog hands to its run: the texts of its fields by their
// index in the text-box array "txt", as typed.
struct SelezioneCancellazione {
    int annoLavoro = 0;  // the year of the menu's working date
    QHash<int, QString> txt;
    int campoInErrore = -1;  // the first field the dialog shows in the error colour, -1 none
};

// How a run ends: completed (the dialog closes), stopped by a check or by the
// user (nothing changed), or ended by an error that was shown.
enum class EsitoCancellazione { Terminata, Interrotta, Errore };

// Called with the index of a field the run refuses, before its message: the
// dialog marks the field and gives it the focus.
using EvidenziaCampoErrato = std::function<void(int indice)>;

// A field counts as filled when it holds something other than blanks.
inline bool Compilato(const SelezioneCancellazione& selezione, int indice)
{
    return !selezione.txt.value(indice).trimmed().isEmpty();
}
