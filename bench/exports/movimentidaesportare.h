#pragma once

#include "frame/core/contestoazienda.h"

#include <QDate>
#include <QString>

namespace EsportazioniSemplici {

// The condition of the ledger exports' plain sides on the transit movements:
// " Where" and those not yet transferred, dated up to `finoA`.
QString MovimentiDaEsportare(const ContestoAzienda& contesto, const QDate& finoA);

// A stored code against a code of the layouts, without regard to case.
bool StessoCodice(const QString& valore, const char* codice);

}  // namespace EsportazioniSemplici
