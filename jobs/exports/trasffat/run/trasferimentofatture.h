#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/files/selezioneesportazione.h"

#include <QString>
#include <functional>
#include <optional>

class Avanzamento;
class Esportazione;

// The transfer of invoices to the file "Mov" + IdAzienda + ".txt": per
// invoice its footer, then its T, D and I lines. An invoice whose footer
// fails or whose values the file cannot carry is left out and listed.
//
// Unit of atomicity: the run. The lines go to a file beside the target, which
// replaces it (or, appending, a copy of it with the new lines) only when every
// invoice was handled; a first extraction then marks `FatTest.Trasferito` on
// exactly the invoices in the file, in one transaction committed after the
// rename. A run that fails or is killed before the rename leaves the old file
// and no mark; killed after it, the new file and no mark.
class TrasferimentoFatture {
public:
    TrasferimentoFatture(const ContestoAzienda& contesto, Avanzamento& avanzamento);

    // The file's path: "Mov" + the parameter "IdAzienda" + ".txt" in the
    // folder of [Connessioni] "DriveDB" and [Base] "DirDB".
    static QString PercorsoFile(const ContestoAzienda& contesto);
    QString Selezione(const SelezioneEsportazione& selezione) const;

    // Runs the transfer into `percorso`. Nothing selected: no file touched,
    // answers nothing (the caller says "Non ci sono dati da estrarre").
    // Otherwise answers the closing message ("Elaborazione terminata" and the
    // invoices not transferred). Failures of the run raise ErroreRuntime.
    std::optional<QString> Esegui(const SelezioneEsportazione& selezione, const QString& percorso);

    // Called with the export just before its files are put in place.
    std::function<void(Esportazione&)> primaDellaConclusione;

private:
    ContestoAzienda m_contesto;
    Avanzamento& m_avanzamento;
};
