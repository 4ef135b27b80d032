#pragma once

#include "platform/util/currency.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

class Cursore;
class RecDat;
struct ContestoAzienda;

// The two Pragma files: the movements file, a line of 37 TAB-separated
// fields per movement row, and the customers file, a line of 49 TAB-ended
// fields per customer. Dates "yyyymmdd" or empty, amounts "0,00" or empty
// for zero, texts cut to their field's length without trailing blanks.
namespace LineePragma {

// A text cut to `lunghezza` characters, trailing blanks removed, not padded.
QString Taglia(const QString& testo, int lunghezza);
// An amount with two decimals and the decimal comma; empty for exactly 0.
QString Importo(Currency importo);
QString Importo(const QVariant& valore);
// "yyyymmdd", or empty without a date.
QString Data(const QVariant& valore);

// The customer code both files carry: the translation code without its
// trailing blanks, else the ledger and account joined, right-aligned and
// zero-filled to 6. A code longer than 6 characters throws ErroreDato: cut,
// it would merge different customers under one code.
QString CodiceCliente(const QString& codTrascodifica, const QString& mastro, const QString& conto);

// The line of one movement row. `testata` stands on the movement (with
// "Causali.TipoReg"), `riga` on the row (with PianoConti); codes are
// translated through the company's TabTrascod. Throws ErroreDato.
QByteArray RigaMovimento(const ContestoAzienda& contesto, const Cursore& testata, const Cursore& riga, bool vendita,
                         bool primaRiga, const QString& contoClienti);

// The line of one customer of the customers query (PianoConti.*, Cap.Regione, Stati.Iso). Throws ErroreDato.
QByteArray RigaCliente(const ContestoAzienda& contesto, const RecDat& rs, const QString& nome,
                       const QString& contoClienti);

// The customers file name: "Movimenti" (any case) in the file's own name
// becomes "Clienti" (the folder is left as it is); else as NomeFileTab.
QString NomeFileClienti(const QString& nomeMovimenti);

}  // namespace LineePragma
