#pragma once

#include "engines/docupdate/aggiornamentofattura.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

// What every commission row of a slot takes from the invoice header, its
// currency and document type, and the agent: the same for all the rows of
// the invoice, so read once, at the slot's first row.
struct DatiRigheProvv {
    QString tipo;         // the agent's calculation type ("N" when empty)
    QString valuta;       // the agent's currency choice ("N" when empty)
    QString moneta;       // the invoice's currency
    int numDec = 0;       // its decimals
    bool ivati = false;   // prices include VAT
    int segno = 1;        // -1 for a document type with sign "-"
    double totMerce = 0;  // the header's goods total
    double peso = 0;      // the header's weight
    QString scontoPag;    // the header's payment discount
    QVariant cambio;      // the header's rate
    QString operatore;    // the currency's rate operator
    double percSub = 0;   // the sub-agent's percentage
};

// One agent slot of an invoice (Agente1 or Agente2) during a commission run.
struct AggiornamentoFattura::Slot {
    QString agente;        // as read from the invoice, blanks kept
    QString rsAgente;      // Agenti joined with its sub-agent (SubAgenti), kept by the run
    bool usabile = false;  // takes part and its agent exists
    bool perRiga = false;  // calculation type other than "T"/"P"
    bool testataScritta = false;
    int32_t idTest = 0;
    int32_t contatore = 0;  // commission rows written under the header
    std::optional<DatiRigheProvv> datiRighe;
};
