#pragma once

#include "engines/docupdate/aggiornamentofattura.h"

#include <QString>
#include <cstdint>

// One agent slot of an invoice (Agente1 or Agente2) during a commission run.
struct AggiornamentoFattura::Slot {
    QString agente;        // as read from the invoice, blanks kept
    QString rsAgente;      // Agenti joined with its sub-agent (SubAgenti), kept by the run
    bool usabile = false;  // takes part and its agent exists
    bool perRiga = false;  // calculation type other than "T"/"P"
    bool testataScritta = false;
    int32_t idTest = 0;
    int32_t contatore = 0;  // commission rows written under the header
};
