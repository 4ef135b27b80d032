/*
 * Prices one article row by turning a request into two SQL texts, one for promotions and one for
 * the list, and reading the second only when the first yields no row. Both texts carry the same
 * level filter, and LivelliDellaRicerca works back from that filter to the pair of values it
 * compares. A found price is rounded, then moved to the document's VAT basis. The functions keep
 * no state of their own between calls.
 */
#include "jobs/repricing/run/cercaprezzoart.h"

#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/iva.h"
#include "frame/arith/livelli.h"
#include "frame/arith/livello_assente.h"
#include "frame/arith/messaggiopromozione.h"
#include "frame/messages/msgerrori.h"
#include "jobs/repricing/run/letturaanagrafiche.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/utilcomuni.h"

namespace {

bool Uguale(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The number of decimals is passed on negated: 2 price decimals go in as -2.
double AiDecimali(double valore, int decimali)
{
    return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -decimali);
}

// The text starts with " AND" because the callers append it to a WHERE clause that already has
// conditions.
QString FiltroDeiLivelli(const ContestoAzienda& contesto, const RichiestaPrezzo& r)
{
    // A request without levels still filters on both columns, so a price stored for particular
    // levels is not picked up by mistake.
    if (!r.numeroLivelli) {
        return QStringLiteral(" AND Livello1 = ") + contesto.Lit(gsLivelloAssente, TipoTesto)
               + QStringLiteral(" AND Livello2 = ") + contesto.Lit(gsLivelloAssente, TipoTesto);
    }
    return FiltroLivelli(contesto, *r.numeroLivelli, r.livello1, r.livello2, false, false);
}

}  // namespace

LettureDelPrezzo SqlPrezzoArt(const ContestoAzienda& contesto, const RichiestaPrezzo& r)
{
    const QString livelli = FiltroDeiLivelli(contesto, r);
    const QString data = contesto.Lit(r.data, TipoData);
    const bool lire = Uguale(r.moneta, gsCodLira);
    LettureDelPrezzo letture;
    // Both date bounds are inclusive. With promotions starting on 1 and 10 March, both valid on 15
    // March, the descending order and the limit of 1 give the second.
    letture.promozione = SqlDialetto::Limita(
        contesto.dialetto,
        QStringLiteral("SELECT * FROM ArtLisPromozioni WHERE Articolo = ") + contesto.Lit(r.articolo, TipoTesto)
            + QStringLiteral(" AND Listino = ") + contesto.Lit(r.listino, TipoTesto) + livelli
            + QStringLiteral(" AND DataInizioProm <= ") + data + QStringLiteral(" AND DataFineProm >= ") + data
            + QStringLiteral(" ORDER BY DataInizioProm DESC"),
        1);
    // CercaPrezzoArt reads these by position, so their order must change together with its at()
    // calls.
    letture.colonnePromozione = {lire ? QStringLiteral("PrezzoLireProm") : QStringLiteral("PrezzoProm"),
                                 QStringLiteral("ScontoClie"), QStringLiteral("MessProm"),
                                 QStringLiteral("Descrizione")};
    // The left join keeps an article's price even when its list has no row in Listini. No end date
    // is tested: a price holds until a later start replaces it.
    letture.listino = SqlDialetto::Limita(
        contesto.dialetto,
        QStringLiteral("SELECT ArtListini.*, Listini.ScoSomSost, Listini.Sconto FROM ArtListini LEFT JOIN Listini"
                       " ON ArtListini.Listino = Listini.Listino WHERE Articolo = ")
            + contesto.Lit(r.articolo, TipoTesto) + QStringLiteral(" AND ArtListini.Listino = ")
            + contesto.Lit(r.listino, TipoTesto) + livelli + QStringLiteral(" AND DataInizio <= ") + data
            + QStringLiteral(" ORDER BY DataInizio DESC"),
        1);
    // ScoSomSost and Sconto come from both tables, hence the qualified names: positions 1 and 3
    // are the article's, 2 and 4 the list's.
    letture.colonneListino = {lire ? QStringLiteral("PrezzoLire") : QStringLiteral("Prezzo"),
                              QStringLiteral("ArtListini.ScoSomSost"), QStringLiteral("Listini.ScoSomSost"),
                              QStringLiteral("ArtListini.Sconto"), QStringLiteral("Listini.Sconto")};
    return letture;
}

std::optional<std::pair<QVariant, QVariant>> LivelliDellaRicerca(const ContestoAzienda& contesto,
                                                                 const RichiestaPrezzo& r)
{
    const QString filtro = FiltroDeiLivelli(contesto, r);
    const QVariant assente(gsLivelloAssente);
    const auto testo = [&contesto](const QVariant& l1, const QVariant& l2, const QString& e) {
        return u' ' + e + QStringLiteral(" Livello1 = ") + contesto.Lit(l1, TipoTesto) + u' ' + e
               + QStringLiteral(" Livello2 = ") + contesto.Lit(l2, TipoTesto);
    };
    const QString e = QStringLiteral("And");
    // The upper-case form matches what FiltroDeiLivelli itself writes for a request without
    // levels.
    if (filtro == testo(assente, assente, e) || filtro == testo(assente, assente, e.toUpper()))
        return std::pair{assente, assente};
    // Also guards the dereferences of numeroLivelli below.
    if (!r.numeroLivelli) return std::nullopt;
    // A level beyond the count is ignored even if set: with numeroLivelli 1, livello2 gives way to
    // the absent value.
    const QVariant l1 = r.livello1.isValid() && *r.numeroLivelli >= 1 ? r.livello1 : assente;
    const QVariant l2 = r.livello2.isValid() && *r.numeroLivelli >= 2 ? r.livello2 : assente;
    if (filtro == testo(l1, l2, e)) return std::pair{l1, l2};
    return std::nullopt;
}

std::optional<PrezzoTrovato> CercaPrezzoArt(const ContestoAzienda& contesto, LetturaAnagrafiche& lettura,
                                            const RichiestaPrezzo& r)
{
    PrezzoTrovato trovato;
    // Stays "N" when the list code is blank; the price is then 0 and the type "M".
    QString ivatoConfrontato = QStringLiteral("N");
    double prezzo = 0;
    try {
        if (!r.listino.trimmed().isEmpty()) {
            const LettureDelPrezzo letture = SqlPrezzoArt(contesto, r);
            const std::optional<QVariantList> promozione = lettura.Prima(letture.promozione, letture.colonnePromozione);
            if (promozione) {
                prezzo = AiDecimali(UtilComuni::ConvDouble(promozione->at(0)), r.decimaliPrezzo);
                if (Uguale(promozione->at(2).toString(), QStringLiteral("S")))
                    trovato.annuncio = promozione->at(3).toString();
                trovato.tipo = Uguale(promozione->at(1).toString(), QStringLiteral("S")) ? QStringLiteral("Q")
                                                                                         : QStringLiteral("P");
            } else {
                const std::optional<QVariantList> listino = lettura.Prima(letture.listino, letture.colonneListino);
                if (listino) {
                    prezzo = AiDecimali(UtilComuni::ConvDouble(listino->at(0)), r.decimaliPrezzo);
                    const QString modo = listino->at(1).toString();
                    // Mode "L" on the article's price defers to the mode of the list; other modes
                    // are taken as they are.
                    trovato.tipo = Uguale(modo, QStringLiteral("L")) ? listino->at(2).toString() : modo;
                    trovato.sconto =
                        UtilComuni::Vuoto(listino->at(3)) ? listino->at(4).toString() : listino->at(3).toString();
                }
            }
            // Applies to promotions too, and also when neither read found a row.
            ivatoConfrontato = r.listinoIvato;
        }
        // The flags are compared by what they mean: "S" states prices with VAT, anything else (an empty
        // flag included) without.
        const bool documentoIvato = Uguale(r.documentoIvato, QStringLiteral("S"));
        // Converts only when the two sides differ: an empty list flag and a document flag "N" both
        // mean without VAT, so the price stays untouched.
        if (documentoIvato != Uguale(ivatoConfrontato, QStringLiteral("S"))) {
            prezzo = documentoIvato ? AiDecimali(AggiungiIva(prezzo, r.aliquota, r.decimaliPrezzo, QStringLiteral("A")),
                                                 r.decimaliPrezzo)
                                    : AiDecimali(ScorporaIva(prezzo, r.aliquota, r.decimaliPrezzo), r.decimaliPrezzo);
        }
    } catch (const ErroreRuntime& errore) {
        MsgErrore(errore);
        // Drops whatever was already filled in, so a caller can tell a failure from a price of 0.
        return std::nullopt;
    }
    // Comes after the VAT step, so a search that fails there announces nothing.
    if (trovato.annuncio) AnnunciaPromozione(*trovato.annuncio);
    trovato.prezzo = prezzo;
    return trovato;
}
