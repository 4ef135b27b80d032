#include "engines/stock/vistemovimento.h"

#include "engines/stock/datimag.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"

using namespace Mag;

int LeggiTestataMov(const ContestoAzienda& contesto, int piAnno, long plNumReg, RecDat& pgRecDat, QString& psRsTes)
{
    if (!psRsTes.trimmed().isEmpty()) return 0;
    try {
        psRsTes = pgRecDat.Open(*contesto.db, contesto.connessione, QString(),
                                QStringLiteral("Select MovMagTes.*,MagCausali.* from  MovMagTes INNER JOIN MagCausali "
                                               "ON MovMagTes.MagCausale = MagCausali.MagCausale Where ")
                                    + ChiaveMov(contesto, piAnno, plNumReg, QStringLiteral("MovMagTes")),
                                false, RsSolaLettura);
        return 0;
    } catch (const ErroreRuntime& errore) {
        MsgErrore(errore);
        return static_cast<int>(UtilComuni::NumeroErrore(errore.numero()));
    }
}

namespace {

// The columns the runs read from a row of the view, by the name the row
// gives them (see the effect of a row and its error report): the key, the
// quantities and values, the unit, the price lists to update and the
// article's stock settings. The others are not read, so not selected.
const char* const ColonneLette[] = {
    "Anno",      "NumReg",        "RigReg",      "RigLiv",    "Livello1",  "Livello2", "Articolo",   "UM",
    "Qta",       "QtaAggMag",     "ValUnitario", "ValTotale", "ValLire",   "ValEuro",  "ValScarico", "ValScaricoLire",
    "ListDaAgg", "ListDaAggClie", "LivGruppo1",  "ArtMag",    "FlagLivLis"};

}  // namespace

QString SqlRigheMov(const ContestoAzienda& contesto, int piAnno, long plNumReg, const QString& psTipoRighe,
                    const QString& psTabDett, const QString& psTabLiv, const std::optional<QString>& pvFlagStato)
{
    const QString& d = psTabDett;
    const QString& l = psTabLiv;
    const bool dettaglio = Uguale(psTipoRighe, "D");
    const auto esiste = [&](const QString& tabella, const QString& colonna) {
        return contesto.db->EsisteCampo(contesto.connessione, tabella, colonna);
    };
    // Each column comes from the first table that has it, in the order the
    // view names its tables: the row's own table, for a level row its detail
    // row (the article and the price lists), then the article.
    QStringList elenco;
    for (const char* nome : ColonneLette) {
        const QString colonna = QLatin1String(nome);
        const QString& propria = dettaglio ? d : l;
        const bool daDettaglio = !dettaglio
                                 && (colonna == QLatin1String("Articolo") || colonna == QLatin1String("ListDaAgg")
                                     || colonna == QLatin1String("ListDaAggClie"));
        const bool daArticolo = colonna == QLatin1String("LivGruppo1") || colonna == QLatin1String("ArtMag")
                                || colonna == QLatin1String("FlagLivLis");
        if (esiste(propria, colonna))
            elenco << propria + u'.' + colonna;
        else if (daDettaglio && (colonna == QLatin1String("Articolo") || esiste(d, colonna)))
            elenco << d + u'.' + colonna;
        else if (daArticolo)
            elenco << QStringLiteral("Articoli.") + colonna;
    }
    QString sql = QStringLiteral("Select ") + elenco.join(QStringLiteral(", ")) + QStringLiteral(" from ");
    if (dettaglio) {
        sql += d + QStringLiteral(" Inner Join Articoli");
    } else {
        sql += u'(' + l + QStringLiteral(" Inner Join ") + d + QStringLiteral(" ON (") + d
               + QStringLiteral(".NumReg = ") + l + QStringLiteral(".NumReg) AND (") + d + QStringLiteral(".Anno = ")
               + l + QStringLiteral(".Anno) AND (") + d + QStringLiteral(".RigLiv = ") + l
               + QStringLiteral(".RigLiv)) Inner Join Articoli");
    }
    sql += QStringLiteral(" ON (") + d + QStringLiteral(".Articolo = Articoli.Articolo) Where ")
           + ChiaveMov(contesto, piAnno, plNumReg, d);
    if (pvFlagStato)
        sql += QStringLiteral(" AND ") + d + QStringLiteral(".FlagStato = ") + LitTesto(contesto, *pvFlagStato);
    if (dettaglio)
        sql += QStringLiteral(" Order By ") + d + QStringLiteral(".RigReg");
    else
        sql += QStringLiteral(" Order By ") + l + QStringLiteral(".RigLiv, ") + l + QStringLiteral(".Livello1, ") + l
               + QStringLiteral(".Livello2");
    return sql;
}
