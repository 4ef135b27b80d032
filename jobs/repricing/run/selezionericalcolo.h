#pragma once

#include "frame/core/contestoazienda.h"

#include <QHash>
#include <QString>

// What the user asks of a price recalculation: which families to work, the
// two options and the text of the selection fields, keyed by the index of the
// dialog's field: 5 to 100 for the DDT block, the same plus 200 for the
// invoice block (5 year, 10/20 entry dates, 30/40 entry numbers, 50/60
// document dates, 70 prefix, 80/90 document numbers, 100 document type).
struct SelezioneRicalcolo {
    bool ddt = false;
    bool fatture = false;
    bool soloDetVuoti = false;  // only rows whose value is 0
    bool aggListino = false;    // the customer's price list instead of the header's
    QHash<int, QString> txt;
};

// The SQL of one pass: every article row of every unprinted document of the
// family that the block of `tipoPassata` ("DDT" or "Fat", any case) selects,
// joined with its header, currency, customer account, price list, document
// type, article and VAT code, and with its level rows when `gesTaglie`. Rows
// come by header year, number and row number (level rows by their levels).
// Every value of the fields reaches the text as a literal of the company's dialect.
// `condizione`, when given, is one more condition of the WHERE clause.
QString CreaSelezione(const ContestoAzienda& contesto, const QString& testata, const QString& dettagli,
                      const QString& livelli, const QString& tipoPassata, const SelezioneRicalcolo& selezione,
                      bool gesTaglie, const QString& condizione = QString());

// The documents of that selection in its order: Anno, NumRif and the number
// of its records (column Righe).
QString CreaDocumentiSelezione(const ContestoAzienda& contesto, const QString& testata, const QString& dettagli,
                               const QString& livelli, const QString& tipoPassata, const SelezioneRicalcolo& selezione,
                               bool gesTaglie);

// The condition that keeps the documents from (anno1, numRif1) to (anno2, numRif2) of the header table.
QString CondizioneDocumenti(const ContestoAzienda& contesto, const QString& testata, int anno1, long numRif1, int anno2,
                            long numRif2);
