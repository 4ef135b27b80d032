#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/files/selezioneesportazione.h"

#include <QString>
#include <functional>
#include <optional>

class Avanzamento;
class Esportazione;

// The Pragma export: the movements file (a line per row of every selected
// transit movement) and beside it the customers file (a line per customer of
// the exported sales movements, read in batches, each account once, ordered
// by account). A movement with a value the file cannot carry (a customer
// code longer than its 6 characters among them), or a row whose account is
// missing from `PianoConti`, is left out whole and listed; so is a sales
// movement whose customer the customers file could not carry. A movement
// without rows has no line and is marked all the same.
//
// Unit of atomicity: the run: both files replace their targets (appending:
// copies with the new lines) only when complete and when some movement was
// written, and a first extraction then marks exactly the movements handled,
// in one transaction committed after the renames.
class EsportazionePragma {
public:
    EsportazionePragma(const ContestoAzienda& contesto, Avanzamento& avanzamento);

    // Nothing selected: no file touched, nothing answered. Otherwise the closing message.
    std::optional<QString> Esegui(const SelezioneEsportazione& selezione);

    std::function<void(Esportazione&)> primaDellaConclusione;

private:
    ContestoAzienda m_contesto;
    Avanzamento& m_avanzamento;
};
