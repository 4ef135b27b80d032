#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/files/selezioneesportazione.h"

#include <QString>
#include <functional>
#include <optional>

class Avanzamento;
class Esportazione;

// The TeamSystem export: each transit movement of a sales causal ("V") as
// one line of 6,092 characters (see RigaTeamSystem), with the payment rows of
// the collection movements ("G") registered for the same document. A
// movement the line cannot carry (an over-long code, a character outside
// Windows-1252, a missing account, more VAT rows, accounts or payment rows
// than the line holds) is left out, unmarked, and listed.
//
// Unit of atomicity: the run, as for the other exports: the file replaces
// its target (appending: a copy with the new lines) only when complete; a
// first extraction then marks `MovPnTesFatt.Trasferito` on exactly the
// movements in the file, in one transaction committed after the rename.
class EsportazioneTeamSystem {
public:
    EsportazioneTeamSystem(const ContestoAzienda& contesto, Avanzamento& avanzamento);

    // Nothing selected: no file touched, nothing answered. Otherwise the closing message.
    std::optional<QString> Esegui(const SelezioneEsportazione& selezione);

    std::function<void(Esportazione&)> primaDellaConclusione;

private:
    ContestoAzienda m_contesto;
    Avanzamento& m_avanzamento;
};
