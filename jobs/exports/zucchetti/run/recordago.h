#pragma once

#include "jobs/exports/zucchetti/run/datizucchetti.h"

#include <QByteArray>

// The records of the AGO Infinity file of 300-character records, without
// line ends. Each builder throws ErroreDato for a value its record cannot carry.
namespace RecordAgo {

constexpr int Larghezza = 300;

// D10001 and D11 of a customer account (600 bytes).
QByteArray Cliente(const ClienteZucchetti& cliente);

// D30 of the movement's row 1 (unless it is a VAT-account row), then a D31
// for each later row with a VAT code that is not a VAT-account row. `record`
// receives the number of records (0: the movement gives none).
QByteArray Fattura(const MovimentoZucchetti& movimento, qint64& record);

// D50 of a payment movement: the first row sets the four account fields,
// each later row overwrites the one of its side and kind; the debit total in 87-102.
QByteArray Pagamento(const MovimentoZucchetti& movimento);

// The header "I" and the trailer "C".
QByteArray Testata(char tipo, const SpedizioneZucchetti& spedizione);

}  // namespace RecordAgo
