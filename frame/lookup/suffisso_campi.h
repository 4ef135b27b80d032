#pragma once

#include <QString>
#include <QVariant>

// The suffix of the personal setting that lists the columns of a lookup
// window ("Help", identifier & "Campi" & suffix), from the lookup's base, the
// code typed in the field and the key pressed. A code beginning with "g",
// "c" or "f" gives "1", "3" or "2"; "0" stands for no suffix. With the base
// left out, F2 gives none and F3 to F12 the letter of the code.
QString SuffissoCampi(const QVariant& base, const QString& testoCodice, int codiceTasto);
