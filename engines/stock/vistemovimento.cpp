#include "engines/stock/vistemovimento.h"

#include "engines/stock/datimag.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"

using namespace Mag;

int LeggiTestataMov(int piAnno, long plNumReg, RecDat& pgRecDat, QString& psRsTes)
{
    if (!psRsTes.trimmed().isEmpty()) return 0;
    try {
        ContestoAzienda& contesto = Contesto();
        psRsTes = pgRecDat.Open(*contesto.db, contesto.connessione, QString(),
                                QStringLiteral("Select MovMagTes.*,MagCausali.* from  MovMagTes INNER JOIN MagCausali "
                                               "ON MovMagTes.MagCausale = MagCausali.MagCausale Where ") +
                                    ChiaveMov(piAnno, plNumReg, QStringLiteral("MovMagTes")),
                                false, RsSolaLettura);
        return 0;
    } catch (const ErroreRuntime& errore) {
        MsgErrore(errore);
        return static_cast<int>(UtilComuni::NumeroErrore(errore.numero()));
    }
}

QString SqlRigheMov(int piAnno, long plNumReg, const QString& psTipoRighe, const QString& psTabDett,
                    const QString& psTabLiv, const std::optional<QString>& pvFlagStato)
{
    const QString& d = psTabDett;
    const QString& l = psTabLiv;
    const bool dettaglio = Uguale(psTipoRighe, "D");
    QString sql;
    if (dettaglio) {
        sql = QStringLiteral("Select ") + d + QStringLiteral(".*");
    } else {
        sql = QStringLiteral("Select ") + l + QStringLiteral(".*, ") + d + QStringLiteral(".Articolo");
        ContestoAzienda& contesto = Contesto();
        for (const char* colonna : {"ListDaAgg", "ListDaAggClie"}) {
            if (contesto.db->EsisteCampo(contesto.connessione, d, QLatin1String(colonna)))
                sql += QStringLiteral(", ") + d + u'.' + QLatin1String(colonna);
        }
    }
    sql += QStringLiteral(", Articoli.LivGruppo1, Articoli.ArtMag, Articoli.FlagLivLis, Articoli.GruppoForAb, "
                          "Articoli.MastroForAb, Articoli.ContoForAb from ");
    if (dettaglio) {
        sql += d + QStringLiteral(" Inner Join Articoli");
    } else {
        sql += u'(' + l + QStringLiteral(" Inner Join ") + d + QStringLiteral(" ON (") + d + QStringLiteral(".NumReg = ") + l +
               QStringLiteral(".NumReg) AND (") + d + QStringLiteral(".Anno = ") + l + QStringLiteral(".Anno) AND (") + d +
               QStringLiteral(".RigLiv = ") + l + QStringLiteral(".RigLiv)) Inner Join Articoli");
    }
    sql += QStringLiteral(" ON (") + d + QStringLiteral(".Articolo = Articoli.Articolo) Where ") + ChiaveMov(piAnno, plNumReg, d);
    if (pvFlagStato) sql += QStringLiteral(" AND ") + d + QStringLiteral(".FlagStato = ") + LitTesto(*pvFlagStato);
    if (dettaglio)
        sql += QStringLiteral(" Order By ") + d + QStringLiteral(".RigReg");
    else
        sql += QStringLiteral(" Order By ") + l + QStringLiteral(".RigLiv, ") + l + QStringLiteral(".Livello1, ") + l +
               QStringLiteral(".Livello2");
    return sql;
}
