#pragma once

#include "jobs/exports/zucchetti/run/datizucchetti.h"

#include <QByteArray>

// The records of the Zucchetti file of 200-character records, without line
// ends. Each builder throws ErroreDato for a value its record cannot carry.
namespace RecordZucchetti {

constexpr int Larghezza = 200;

// D10C and D11 of a customer account (400 bytes).
QByteArray Cliente(const ClienteZucchetti& cliente);

// D30 of the movement's row 1, then a D31 for each later row that is not a
// VAT-account row; the invoice total (row 1's amount) in the last D31.
// An invoice without such rows has no D31 to carry its total and is refused.
// `record` receives the number of records.
QByteArray Fattura(const MovimentoZucchetti& movimento, qint64& record);

// D50 of a payment movement: each side filled by its first row (customers by
// VAT number or tax code, other accounts by their translation code), the
// debit total in 44-56.
QByteArray Pagamento(const MovimentoZucchetti& movimento);

// The header "I" (`sezioni` 2 or 3, `conteggio` the records between header
// and trailer); the trailer is the same with "C".
QByteArray Testata(char tipo, int sezioni, qint64 conteggio, const SpedizioneZucchetti& spedizione);
// "FCLIEFORN" and the like; the closing one with the section's own count.
QByteArray Apertura(const char* nome);
QByteArray Chiusura(const char* nome, qint64 record);

}  // namespace RecordZucchetti
