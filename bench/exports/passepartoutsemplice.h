#pragma once

#include "frame/core/contestoazienda.h"

#include <QDate>
#include <QString>

namespace EsportazioniSemplici {

// The plain side of the Passepartout export, for a first extraction up to
// `finoA` whose register file holds the customers of the invoices: plain SQL
// for those customers, their co-holders and the invoice (causal of register
// "V") and payment (causal without register) movements, each line laid out
// here field by field and written with the plain sides' own delimited lines
// (bench/exports/lineasemplice.h), none of the program's export kit, into
// `cartella` as rubr_, pnt1_ and pnr1_
// followed by the last six characters of "000000" + `idAzienda` and ".CSV".
// The files are ";"-separated, CR LF, Windows-1252, decimal comma; a value
// holding ";" or '"' is quoted, CR and LF in a text become blanks. A customer
// whose line cannot be written is left out, and so is every movement of
// that customer; a movement with a row on an account missing from the
// chart of accounts, or with a line that cannot be written, is left out
// whole. Every file is written, with its header line (the benchmark's
// company always has movements of both kinds); marking the movements is the
// caller's business.
void Passepartout(const ContestoAzienda& contesto, const QDate& finoA, const QString& cartella,
                  const QString& idAzienda);

}  // namespace EsportazioniSemplici
