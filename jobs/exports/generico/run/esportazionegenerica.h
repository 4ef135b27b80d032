#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/files/selezioneesportazione.h"

#include <QString>
#include <functional>
#include <optional>

class Avanzamento;
class Esportazione;

// The generic ledger export: the transit movements of invoices
// (`MovPnTesFatt` with `MovPnDettFatt` and `MovPnIvaFatt`) to the
// tab-separated movement file named by the selection, and the master records
// they use to the master-tables file beside it (see TabelleGeneriche). A
// movement with a value the file cannot carry, with a row whose account is
// not in `PianoConti`, or using a master record that the master-tables file
// could not carry, is left out and listed.
//
// Unit of atomicity: the run. Both files are written beside their targets
// and replace them (appending: copies of them with this run's lines) only
// when complete and when some movement was written; a first extraction then
// marks `MovPnTesFatt.Trasferito` on exactly the movements in the file, in
// one transaction committed after the renames. Killed before the renames: the old files, no mark; after them:
// the new files and no mark.
class EsportazioneGenerica {
public:
    EsportazioneGenerica(const ContestoAzienda& contesto, Avanzamento& avanzamento);

    // Nothing selected: no file touched, nothing answered (the caller says
    // "Non ci sono dati da estrarre"). Otherwise the closing message.
    // Failures of the run raise ErroreRuntime.
    std::optional<QString> Esegui(const SelezioneEsportazione& selezione);

    // Called with the export just before its files are put in place.
    std::function<void(Esportazione&)> primaDellaConclusione;

private:
    ContestoAzienda m_contesto;
    Avanzamento& m_avanzamento;
};
