#pragma once

#include "frame/core/contestoazienda.h"

#include <QString>
#include <QVariant>

// The SQL condition on the two level columns of the article tables:
// " And Livello1 = " & literal & " And Livello2 = " & literal, always both.
// Level n takes the given value when the company manages levels (its menu
// parameter "Mag.GesTaglie" "S"), the level was given (a valid variant), `nessunLivello`
// is false, and `tuttiLivelli` is true or `livelliValidi` is at least n;
// otherwise it is gsLivelloAssente.
QString FiltroLivelli(const ContestoAzienda& contesto, int livelliValidi, const QVariant& livello1 = QVariant(),
                      const QVariant& livello2 = QVariant(), bool nessunLivello = false, bool tuttiLivelli = false);

// The stored form of a level: leading blanks removed (in place; trailing
// blanks stay), and gsLivelloAssente for an empty level.
QString NormalizzaLivello(QString& livello);
