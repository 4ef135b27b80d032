#pragma once

#include <QString>
#include <optional>

class RecDat;
struct ContestoAzienda;

// The two working views of a stock movement.

// Opens the header view (the movement joined with its causal) under
// `psRsTes` when that name is empty; a filled name is left as it is. 0, or
// the error number after the standard error message.
int LeggiTestataMov(const ContestoAzienda& contesto, int piAnno, long plNumReg, RecDat& pgRecDat, QString& psRsTes);

// The rows of one kind ("D" detail, any other level) of a movement, each
// joined with its article (a row whose article is missing is not in the view),
// in key order, with the columns the row runs read: the key, article, unit,
// quantities and values of the row, the article's LivGruppo1, ArtMag and
// FlagLivLis, and ListDaAgg and ListDaAggClie when the table has them. Each
// comes from the first table that has it: the row's own, for a level row its
// detail row (Articolo, ListDaAgg, ListDaAggClie), then the article.
QString SqlRigheMov(const ContestoAzienda& contesto, int piAnno, long plNumReg, const QString& psTipoRighe,
                    const QString& psTabDett, const QString& psTabLiv,
                    const std::optional<QString>& pvFlagStato = std::nullopt);
