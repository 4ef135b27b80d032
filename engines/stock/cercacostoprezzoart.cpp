/*
 * Looks up one cost or price for an article and returns it as formatted text. The search runs from
 * the most specific source to the most general and stops at the first branch that can answer: the
 * supplier's own last cost, the yearly cost row, a promotion running on the date, then the list
 * price with its discounts. The level filter and the article condition are built once and reused
 * in the queries. An empty text stands for both no value and a failure, which is reported here and
 * not passed on as an exception.
 */
#include "engines/stock/cercacostoprezzoart.h"

#include "engines/stock/datimag.h"
#include "frame/arith/conversione_valuta.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/messaggiopromozione.h"
#include "frame/arith/sconti.h"
#include "frame/arith/sconto_cascata.h"
#include "frame/arith/separa_conto.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"

using namespace Mag;

namespace {

QString Testo(double valore, int decimali)
{
    return UtilComuni::Maschera(valore, decimali, QStringLiteral("#,###"), QStringLiteral("^"));
}

}  // namespace

QString CercaCostoPrezzoArt(const ContestoAzienda& contesto, const QString& psQualeImporto, const QString& psProv,
                            const QString& psDest, const QString& psContoDest, const QString& psContoProv, int piAnno,
                            const QString& psArticolo, const QString& psListino, const QString& psListinoIvato,
                            bool& pbPrezzoIvato, const QString& psData, const QString& psMoneta, int piDecimali,
                            double pdFattoreUM, const QString& psUM, const QString& psScontoAgg, bool pbApplicaSconto,
                            std::optional<int> pvNumLivelli, const QVariant& pvLivello1, const QVariant& pvLivello2)
{
    // Cleared before anything can return, so that the cost branches and the early exits leave it
    // false even when psListinoIvato is "S".
    pbPrezzoIvato = false;
    try {
        // An absent count and -1 mean the same here: `nessuno` is passed as true, so both levels
        // become the absent marker and the filters match the rows stored without levels.
        const Livelli livelli = pvNumLivelli && *pvNumLivelli != -1
                                    ? LivelliCerca(contesto, *pvNumLivelli, pvLivello1, pvLivello2, false, false)
                                    : LivelliCerca(contesto, 0, QVariant(), QVariant(), true, false);
        const QString articolo = QStringLiteral(" Where Articolo = ") + contesto.Lit(psArticolo, TipoTesto);
        const bool lire = Uguale(psMoneta, gsCodLira);
        if (Uguale(psQualeImporto, "U") && Uguale(gsGesArtFor, "S") && (Uguale(psProv, "F") || Uguale(psDest, "F"))) {
            QString gruppo, mastro, conto;
            // When both sides of the causal are "F" the origin wins: its account is the one split
            // into the three key columns of ArticoliFor.
            SeparaConto(Uguale(psProv, "F") ? psContoProv : psContoDest, gruppo, mastro, conto);
            const auto fornitore =
                LeggiRiga(contesto, QStringLiteral("Select * from ArticoliFor") + articolo + livelli.Filtro(contesto)
                                        + QStringLiteral(" AND GruppoFor = ") + contesto.Lit(gruppo, TipoTesto)
                                        + QStringLiteral(" AND MastroFor = ") + contesto.Lit(mastro, TipoTesto)
                                        + QStringLiteral(" AND ContoFor = ") + contesto.Lit(conto, TipoTesto));
            // The supplier's cost is used only when its last purchase was in the requested unit,
            // which is why no pdFattoreUM is applied to it. With no row or another unit the search
            // goes on to ArticoliCosti.
            if (fornitore && Uguale(Txt(*fornitore, QStringLiteral("UltUM")), psUM)) {
                const QString moneta = Txt(*fornitore, QStringLiteral("Moneta"));
                const double costo = Num(*fornitore, QStringLiteral("CostoUltimo"));
                if (Uguale(moneta, psMoneta)) return Testo(costo, piDecimali);
                // Only the lira and euro pair is converted, in either direction; equal currencies
                // have already returned above.
                if (lire && Uguale(moneta, gsCodEuro)) return Testo(ConvertiInLire(contesto, costo, 0, -1), piDecimali);
                if (Uguale(psMoneta, gsCodEuro) && Uguale(moneta, gsCodLira))
                    return Testo(ConvertiInEuro(contesto, costo, 0, -1), piDecimali);
                // A supplier cost in a currency that cannot be converted ends the search with no
                // value; it does not fall back to ArticoliCosti.
                return QString();
            }
        }
        if (Uguale(psQualeImporto, "U") || Uguale(psQualeImporto, "M") || Uguale(psQualeImporto, "S")) {
            // ArticoliCosti is read through one set of columns for the euro and one for the lira,
            // so another currency has no cost to return.
            if (!lire && !Uguale(psMoneta, gsCodEuro)) return QString();
            const auto costi =
                LeggiRiga(contesto, QStringLiteral("Select * from ArticoliCosti Where anno = ")
                                        + contesto.Lit(piAnno, TipoIntero) + QStringLiteral(" AND Articolo = ")
                                        + contesto.Lit(psArticolo, TipoTesto) + livelli.Filtro(contesto));
            if (!costi) return QString();
            QString colonna = Uguale(psQualeImporto, "M")   ? QStringLiteral("MedioPonderale")
                              : Uguale(psQualeImporto, "U") ? QStringLiteral("CostoUltimo")
                                                            : QStringLiteral("Standard");
            // The lira columns carry the same name with a suffix: "M" reads MedioPonderale for the
            // euro and MedioPonderaleLire for the lira.
            if (lire) colonna += QStringLiteral("Lire");
            // Costs are scaled by the unit factor, unlike the list and promotion prices below: a
            // cost of 2 with a factor of 12 gives 24.
            return Testo(Num(*costi, colonna) * pdFattoreUM, piDecimali);
        }

        if (psListino.trimmed().isEmpty()) return QString();
        const QString data = contesto.Lit(UtilComuni::ConvData(psData), TipoData);
        // A named recordset is used instead of LeggiRiga because MessaggioPromozione works on the
        // recordset, and RigaCorrente then reads the price from that same row.
        RecDat recDat;
        // Both ends of the promotion period are included, and the latest start wins: of two
        // promotions begun on the 1st and the 10th and both running on the 15th, the one of the
        // 10th is taken.
        const QString promozione =
            recDat.Open(*contesto.db, contesto.connessione, QString(),
                        SqlDialetto::Limita(contesto.dialetto,
                                            QStringLiteral("Select * from ArtLisPromozioni") + articolo
                                                + QStringLiteral(" AND Listino = ") + contesto.Lit(psListino, TipoTesto)
                                                + livelli.Filtro(contesto) + QStringLiteral(" AND DataInizioProm <= ")
                                                + data + QStringLiteral(" AND DataFineProm >= ") + data
                                                + QStringLiteral(" ORDER BY DataInizioProm Desc"),
                                            1),
                        false, RsSolaLettura);
        QString testo;
        if (!recDat.NoRecords(promozione)) {
            MessaggioPromozione(recDat, promozione);
            const Riga riga = RigaCorrente(recDat, promozione);
            // A promotion price is final: neither the list's discounts nor psScontoAgg are applied
            // to it.
            testo =
                Testo(Num(riga, lire ? QStringLiteral("PrezzoLireProm") : QStringLiteral("PrezzoProm")), piDecimali);
        } else {
            // The columns of Listini are aliased because a Riga keeps the first of two equal
            // names, which would hide them behind those of ArtListini. The unqualified names in
            // the conditions must stay unique to ArtListini. The row with the latest DataInizio
            // not after the date is the price in force.
            const auto listino = LeggiRiga(
                contesto,
                SqlDialetto::Limita(
                    contesto.dialetto,
                    QStringLiteral(
                        "Select ArtListini.*, Listini.ScoSomSost AS ScoSomSostListino, Listini.Sconto AS ScontoListino "
                        "from ArtListini LEFT JOIN Listini ON ArtListini.Listino = Listini.Listino")
                        + articolo + QStringLiteral(" AND ArtListini.Listino = ") + contesto.Lit(psListino, TipoTesto)
                        + livelli.Filtro(contesto) + QStringLiteral(" AND DataInizio <= ") + data
                        + QStringLiteral(" ORDER BY DataInizio Desc"),
                    1));
            if (!listino) return QString();
            const Riga& l = *listino;
            testo = Testo(Num(l, lire ? QStringLiteral("PrezzoLire") : QStringLiteral("Prezzo")), piDecimali);
            QString modo = Txt(l, QStringLiteral("ScoSomSost"));
            // "L" on the article's row hands the choice to the list itself, so the mode is taken
            // from Listini.
            if (Uguale(modo, "L")) modo = Txt(l, QStringLiteral("ScoSomSostListino"));
            QString sconto = Txt(l, QStringLiteral("Sconto"));
            // The article's own discount comes first; the one of the list is used only when the
            // article has none.
            if (sconto.isEmpty()) sconto = Txt(l, QStringLiteral("ScontoListino"));
            // Only mode "M" combines the row's discount with psScontoAgg; with another mode the
            // added discount does not enter the price.
            if (Uguale(modo, "M")) sconto = ComponiSconti({sconto, psScontoAgg});
            if (pbApplicaSconto && !sconto.isEmpty()) {
                bool errore = false;
                const double percentuale = CalcScontoCascata(sconto, errore, 0, 6);
                // The discount starts from the price already formatted to piDecimali decimals, not
                // from the stored value, and the result is formatted the same way.
                testo = Testo(ApplicaSconto(UtilComuni::ConvDouble(testo), percentuale, piDecimali, 1), piDecimali);
            }
        }
        testo = Testo(UtilComuni::ConvDouble(testo), piDecimali);
        if (Uguale(psListinoIvato, "S")) pbPrezzoIvato = true;
        return testo;
    } catch (const ErroreRuntime& errore) {
        MsgErrore(errore);
        pbPrezzoIvato = false;
        return QString();
    }
}
