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

// The same rows in pages, for a run that holds one page however long the
// movement: the pages follow the row number (RigReg of a detail row, RigLiv
// of a level row), which the rows of a page carry under that name.
class VistaRigheMov {
public:
    VistaRigheMov(const ContestoAzienda& contesto, int piAnno, long plNumReg, const QString& psTipoRighe,
                  const QString& psTabDett, const QString& psTabLiv,
                  const std::optional<QString>& pvFlagStato = std::nullopt);

    // Every row, in key order (SqlRigheMov).
    QString Tutte() const;
    // At most `righe` rows whose number is above `dopo` (from the first row without it), in key order.
    QString Pagina(std::optional<long> dopo, int righe) const;
    // The rows whose number is `numero`, in key order.
    QString Numero(long numero) const;
    // How many rows the view holds (a column "n").
    QString Conta() const;
    // The name of the row number in the rows read: "RigReg" or "RigLiv".
    const QString& ColonnaNumero() const { return m_colonnaNumero; }

private:
    const ContestoAzienda& m_contesto;
    QString m_select;  // "Select <columns> from <tables>"
    QString m_dove;    // " Where <movement>[ AND <state>]"
    QString m_ordine;  // " Order By <key>"
    QString m_numero;  // the row number, with its table
    QString m_colonnaNumero;
};
