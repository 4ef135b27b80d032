#pragma once

#include "platform/util/currency.h"

#include <QString>
#include <QVariant>

// Value forms of the three Passepartout files.
namespace FormatiPassepartout {

// A date as "ddmmyyyy"; empty for no date.
QString DataBiancaSeVuoto(const QVariant& data);

// The length of the surname in a person's name: the characters before the
// first "-" when the name holds one, else before the first "_", else before
// the first blank; 0 when it holds none of them.
int CercoInizioNome(const QString& descrizione);

// An amount with two decimals and a decimal comma ("1234,50", "-3,00", "0,00").
QString Importo(Currency valore);

// The file name: the folder, the prefix, the last six characters of
// "000000" & the company identifier and ".CSV".
QString NomeFile(const QString& cartella, const QString& prefisso, const QString& idAzienda);

}  // namespace FormatiPassepartout
