#pragma once

#include <QString>
#include <optional>

class RecDat;

// The two working views of a stock movement.

// Opens the header view (the movement joined with its causal) under
// `psRsTes` when that name is empty; a filled name is left as it is. 0, or
// the error number after the standard error message.
int LeggiTestataMov(int piAnno, long plNumReg, RecDat& pgRecDat, QString& psRsTes);

// The rows of one kind ("D" detail, any other level) of a movement, each
// joined with its article (a row whose article is missing is not in the view),
// in key order. A level row carries its detail row's Articolo and, when the
// detail table has them, ListDaAgg and ListDaAggClie.
QString SqlRigheMov(int piAnno, long plNumReg, const QString& psTipoRighe, const QString& psTabDett,
                    const QString& psTabLiv, const std::optional<QString>& pvFlagStato = std::nullopt);
