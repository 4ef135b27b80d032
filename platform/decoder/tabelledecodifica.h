#pragma once

#include "platform/util/dialetto.h"

#include <QString>

// Where a lookup identifier looks its codes up: the table and the column that
// holds the code. The description is the table's column "Descrizione".
struct TabellaDecodifica {
    QString tabella;
    QString colonnaCodice;
};

// The table of an identifier, compared without regard to case; raises
// ErroreRuntime for an identifier that the decoder does not know.
TabellaDecodifica TabellaDi(const QString& identificativo);

// The expression of the table's code in a query: the code column, or for an
// account ("Conto") the group, ledger and account joined without separator.
QString EspressioneCodice(const QString& identificativo, Dialetto dialetto);

// The condition that selects a code of the table, with one bound value. An
// account ("Conto") is the group, ledger and account joined without
// separator; a code of at most two characters is a ledger, which the
// caller's filter restricts to one group and account.
QString CondizioneCodice(const QString& identificativo, const QString& codice, Dialetto dialetto);

// A caller's filter as the database understands it: ucase(x), which the
// callers write, becomes upper(COALESCE(x, '')), so that a flag never set (Null)
// reads as a flag that is off: " (ucase(Inattivo)<>'S') " keeps the rows
// whose Inattivo is Null instead of dropping them.
QString FiltroPortabile(const QString& filtro);
