#pragma once

#include <QString>

// The phase texts of the ledger recovery list, matched as descrstato.h says
// (whole code, without regard to case and to blanks around it; no match, no
// text).

// Posting of an invoice (Gestione "4").
QString DescrStatoEvaContabFat(const QString& stato);
// Un-posting of an invoice (Gestione "7").
QString DescrStatoRipriContabFat(const QString& stato);
// Load of a transit movement into the general ledger (Gestione "A").
QString DescrStatoEvaContabMovConFat(const QString& stato);
// Any other job the list shows: the invoice job's texts but for the phases
// "U", "E" and "P", which this list does not know.
QString DescrStatoFatContab(const QString& stato);
