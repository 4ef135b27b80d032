#pragma once

#include "platform/util/currency.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// The value forms of the Zucchetti records, computed from the value and never
// through the machine's locale. Each gives bare text that the field then
// fits to its width.
namespace FormatiZucchetti {

// A stored code against a code of the layouts, without regard to case.
bool Uguale(const QString& valore, const char* codice);

// A date as "yyyymmdd"; "00000000" for no date (Null, invalid, the suite's empty date).
QString DataZeriSeVuoto(const QVariant& data);

// The digits of a whole number, "-" before a negative one; empty for 0.
QString NumeriInt(qint64 numero);

// An amount in hundredths, rounded halves away from zero, with at least three
// digits and "-" before a negative one; empty for exactly 0:
// 1234.5 -> "123450", 0.07 -> "007", 0.004 -> "000", -3 -> "-300".
QString NumeriDbl(Currency valore);

// The hundredths of an amount without sign (the digits of NumeriDbl), for a
// field whose sign stands elsewhere or that takes no negative value.
QString Centesimi(Currency valore);

// Splits a name at its first "-", else its first "_", else its first blank:
// the text before it and the text after it, neither trimmed. Without any of
// them the name is the surname and the first name is empty.
void ElabCognoNome(const QString& descr, QString& cogno, QString& nome);

}  // namespace FormatiZucchetti

struct ClienteZucchetti;
class TracciatoFisso;

namespace FormatiZucchetti {

// The name of a customer: `RagSoc` and `RagSoc2` joined by a blank and
// trimmed, or `Descrizione` when `RagSoc` is empty. A person (legal status
// present and not "G") whose name holds "-" or "_" is split into surname and
// first name; any other name is written whole.
struct NomeCliente {
    bool intero = true;
    QString nome, cognome, primoNome;
};
NomeCliente Nome(const ClienteZucchetti& cliente);

// The name block of a customer record: the whole name in the layout
// `intero`, or surname and first name in the layout `diviso`. Throws ErroreDato.
QByteArray BloccoNome(const NomeCliente& nome, const TracciatoFisso& intero, const TracciatoFisso& diviso);

// An account in one text: group, ledger and account joined by "-".
QString ContoConTrattini(const QString& gruppo, const QString& mastro, const QString& conto);

}  // namespace FormatiZucchetti
