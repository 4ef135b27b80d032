/*
 * Writes the sale price of an article in a price list, starting from its cost. AggListinoDaCosto
 * looks for the price period in force on the given date, has Prezzi work out the euro and lire
 * prices, then updates that period or inserts a new one. Prezzi applies the mark-up steps in the
 * order given, taking the account's mark-up from RicaricoConto, then adds VAT if the list includes
 * it and converts to the other currency. It all runs in one transaction, and a runtime error
 * becomes a message and a false result.
 */
#include "engines/stock/effettoriga.h"
#include "frame/arith/confronta_importi.h"
#include "frame/arith/conversione_valuta.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/iva.h"
#include "frame/arith/sconti.h"
#include "frame/arith/validita_listino.h"
#include "frame/db/transazione.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/sqldialetto.h"

#include <QDate>

using namespace Mag;

namespace {

// The mark-up of the account, or the company's when the account has none.
double RicaricoConto(const ContestoAzienda& contesto, const QString& gruppo, const QString& mastro,
                     const QString& conto)
{
    const auto riga = LeggiRiga(
        contesto, QStringLiteral("SELECT PianoConti.PercRicListClie From PianoConti WHERE PianoConti.Gruppo = ")
                      + contesto.Lit(gruppo, TipoTesto) + QStringLiteral(" AND PianoConti.Mastro = ")
                      + contesto.Lit(mastro, TipoTesto) + QStringLiteral(" AND PianoConti.Conto = ")
                      + contesto.Lit(conto, TipoTesto));
    double percentuale = riga ? Num(*riga, QStringLiteral("PercRicListClie")) : 0;
    // A missing account and a stored zero are treated alike, so a zero on the account cannot be
    // used to switch off the company's mark-up.
    if (percentuale == 0)
        percentuale = UtilComuni::ConvDouble(Parametro(contesto, QStringLiteral("Mag.PercRicListClie")));
    return percentuale;
}

// The prices in euro and lire of the cost raised by the mark-up sequence;
// false when the sequence is "F" and no customer mark-up applies.
bool Prezzi(const ContestoAzienda& contesto, const QString& articolo, const QString& listino, double costoEuro,
            double costoLire, const QString& ordine, const QString& gruppo, const QString& mastro, const QString& conto,
            double& euro, double& lire)
{
    euro = costoEuro;
    lire = costoLire;
    // With no sequence the prices are the bare costs, without VAT even on a list that includes it.
    // The same happens below when the list or its currency is not found.
    if (UtilComuni::Vuoto(ordine)) return true;
    const auto moneta = LeggiRiga(
        contesto, QStringLiteral("SELECT Monete.NumDecGest, Monete.Moneta, Listini.Ivato FROM Listini "
                                 "INNER JOIN Monete ON Listini.Moneta = Monete.Moneta Where Listini.Listino = ")
                      + contesto.Lit(listino, TipoTesto));
    if (!moneta) return true;
    const int decimali = Int(*moneta, QStringLiteral("NumDecGest"));
    const bool inLire = Uguale(Txt(*moneta, QStringLiteral("Moneta")), gsCodLira);
    const bool ivato = Uguale(Txt(*moneta, QStringLiteral("Ivato")), "S");
    // The calculation is done in one currency only: lire for a list in lire, the euro cost for a
    // list in any other currency. The other price is converted at the end.
    double base = inLire ? costoLire : costoEuro;
    double maggior = 0;
    double aliquota = 0;
    // The article is read only when its mark-up or its VAT rate is needed. If the join finds
    // nothing both stay at zero.
    if (ivato || ordine.contains(u'A', Qt::CaseInsensitive)) {
        const auto articoloIva =
            LeggiRiga(contesto, QStringLiteral("SELECT Articoli.Maggior, TabIva.Aliquota FROM Articoli INNER JOIN "
                                               "TabIva ON Articoli.IvaVendite = TabIva.Iva Where Articolo = ")
                                    + contesto.Lit(articolo, TipoTesto));
        if (articoloIva) {
            maggior = Num(*articoloIva, QStringLiteral("Maggior"));
            aliquota = Num(*articoloIva, QStringLiteral("Aliquota"));
        }
    }
    bool applicato = false;
    for (const QChar passo : ordine) {
        // "A" in either case is the article's own mark-up; any other letter takes the account's.
        const double percentuale = passo.toUpper() == u'A' ? maggior : RicaricoConto(contesto, gruppo, mastro, conto);
        if (ConfrontaImporti(percentuale, 0.0, -8) != 0) applicato = true;
        // The negative discount raises the price, and each step works on the result of the one
        // before: a cost of 100 with steps of 10 and 20 per cent gives 110, then 132, not 130.
        base = ApplicaSconto(base, -percentuale, decimali, 0);
    }
    // This applies to the single step "F" alone. A longer sequence, or "A", still gives a price
    // when its percentages are all zero.
    if (Uguale(ordine, "F") && !applicato) return false;
    // VAT comes after the mark-ups, so that they are worked out on the net price, and before the
    // conversion, so that both currencies include it.
    if (ivato) base = AggiungiIva(base, aliquota, decimali, QStringLiteral("A"));
    if (inLire) {
        lire = base;
        euro = ConvertiInEuro(contesto, base, -1, -1, giDecPrezziEuro);
    } else {
        euro = base;
        lire = ConvertiInLire(contesto, base, -1, -1, giDecPrezziLire);
    }
    return true;
}

}  // namespace

bool AggListinoDaCosto(const ContestoAzienda& contesto, const QString& psArticolo, const QString& psLivello1,
                       const QString& psLivello2, const QString& psListino, const QDate& ptData, double pdCostoEuro,
                       double pdCostoLire, const QString& psSconto, const QString& psScoSomSost,
                       const QString& psOrdineRic, const QString& psGruppoCliFor, const QString& psMastroCliFor,
                       const QString& psContoCliFor)
{
    try {
        Transazione punto(contesto);
        // The start date is left out of the key, since the search, the update and the insert each
        // treat it differently.
        const QString chiave = QStringLiteral("Articolo = ") + contesto.Lit(psArticolo, TipoTesto)
                               + QStringLiteral(" AND ArtListini.Listino = ") + contesto.Lit(psListino, TipoTesto)
                               + QStringLiteral(" AND Livello1 = ") + contesto.Lit(psLivello1, TipoTesto)
                               + QStringLiteral(" AND Livello2 = ") + contesto.Lit(psLivello2, TipoTesto);
        // Takes the latest period begun by the date: with periods from 1 January and 1 March, 15
        // February finds the first.
        const auto periodo = LeggiRiga(
            contesto, SqlDialetto::Limita(contesto.dialetto,
                                          QStringLiteral("Select ArtListini.* from ArtListini Where ") + chiave
                                              + QStringLiteral(" AND DataInizio <= ") + contesto.Lit(ptData, TipoData)
                                              + QStringLiteral(" ORDER BY DataInizio Desc"),
                                          1));
        QDate inizio = ptData;
        // The start date matters only for a new period; one already there keeps its own. With "D"
        // the new period starts on the fixed date of the company's parameters instead of ptData.
        if (!periodo && Uguale(Parametro(contesto, QStringLiteral("Mag.QualeDataLis")), "D")) {
            const QString fissa = Parametro(contesto, QStringLiteral("Mag.DataListino"));
            // The error is caught at the end of this same function, so the caller sees a message
            // and false, not an exception.
            if (UtilComuni::Vuoto(fissa))
                throw ErroreRuntime(13, QStringLiteral("Data del listino (Mag.DataListino) non impostata"));
            inizio = UtilComuni::ConvData(fissa);
        }
        double euro = 0;
        double lire = 0;
        // True is returned here though no price is written, so a true result means that nothing
        // failed, not that the list changed. Only reads have been done up to this point.
        if (!Prezzi(contesto, psArticolo, psListino, pdCostoEuro, pdCostoLire, psOrdineRic, psGruppoCliFor,
                    psMastroCliFor, psContoCliFor, euro, lire))
            return true;
        const CampiLetterali prezzi{{QStringLiteral("Prezzo"), contesto.Lit(euro, TipoDouble)},
                                    {QStringLiteral("PrezzoLire"), contesto.Lit(lire, TipoDouble)},
                                    {QStringLiteral("Sconto"), contesto.Lit(psSconto, TipoTesto)},
                                    {QStringLiteral("ScoSomSost"), contesto.Lit(psScoSomSost, TipoTesto)}};
        if (periodo) {
            // The start date found is added to the key, so the other periods of the same article
            // and list keep their prices.
            Aggiorna(contesto, QStringLiteral("ArtListini"), prezzi,
                     chiave + QStringLiteral(" AND DataInizio = ")
                         + contesto.Lit(UtilComuni::ConvData(Val(*periodo, QStringLiteral("DataInizio"))), TipoData));
        } else {
            CampiLetterali valori{{QStringLiteral("Articolo"), contesto.Lit(psArticolo, TipoTesto)},
                                  {QStringLiteral("Listino"), contesto.Lit(psListino, TipoTesto)},
                                  {QStringLiteral("Livello1"), contesto.Lit(psLivello1, TipoTesto)},
                                  {QStringLiteral("Livello2"), contesto.Lit(psLivello2, TipoTesto)},
                                  {QStringLiteral("DataInizio"), contesto.Lit(inizio, TipoData)}};
            valori << prezzi;
            Inserisci(contesto, QStringLiteral("ArtListini"), valori);
            QString articolo = psArticolo;
            QString livello1 = psLivello1;
            QString livello2 = psLivello2;
            QString listino = psListino;
            // Needed only after an insert, because an update adds no new start date. It comes
            // before Conferma, so the new row and the validity update are confirmed together.
            AggiornaValiditaListino(contesto, articolo, livello1, livello2, listino,
                                    inizio.toString(QStringLiteral("dd/MM/yyyy")));
        }
        // Must stay the last step: an error thrown by any write above skips it.
        punto.Conferma();
        return true;
    } catch (const ErroreRuntime& errore) {
        // Only ErroreRuntime is turned into a message; any other exception goes on to the caller.
        MsgErrfrm(errore, QString(), QStringLiteral("\r\nListino non aggiornato"));
        return false;
    }
}
