#pragma once

#include <QVariant>

// A value bound to a placeholder as its literal of `tipo` (TipoIntero,
// TipoLungo or a text type) would write it into a statement: Null for no
// value (a blank text included, for the whole numbers), a whole number
// rounded as the literal is, a text never Null (an empty text stays '').
// Statements run for every registration bind their values this way, so that
// they stay prepared from one registration to the next.
QVariant ValoreLegato(const QVariant& valore, int tipo);
