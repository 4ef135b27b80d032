#pragma once

#include <QString>

// The texts of the journal phases, as the recovery lists show them beside
// each row. A phase code matches an entry when the whole code equals it
// without regard to case and to blanks around it, as the journal reads codes
// ("e" and " E " read as "E"; "33" matches nothing); a code that matches
// nothing, the empty code among them, has no text (an empty text).

// Invoice job (Gestione "F").
QString DescrStatoFat(const QString& stato);
// Invoice restore-from-print (Gestione "2").
QString DescrStatoRipFat(const QString& stato);
// DDT-to-invoice run (Gestione "0").
QString DescrStatoEvaDdt(const QString& stato);
// DDT job (Gestione "D").
QString DescrStatoDdt(const QString& stato);
// DDT restore-from-print (Gestione "1").
QString DescrStatoRipDdt(const QString& stato);
// A child stock-movement lock row, in both lists.
QString DescrStatoMov(const QString& stato);
