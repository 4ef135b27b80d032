// The price and the discounts of the current row.

#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/messaggiopromozione.h"
#include "frame/arith/sconto_cascata.h"
#include "frame/messages/msgerrori.h"
#include "jobs/repricing/run/ricalcoloprezzi.h"
#include "platform/util/utilcomuni.h"

#include <algorithm>

namespace {

bool UgualeCodiceRiga(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool UnoDi(const QString& valore, std::initializer_list<const char*> codici)
{
    return std::any_of(codici.begin(), codici.end(),
                       [&](const char* c) { return UgualeCodiceRiga(valore, QLatin1String(c)); });
}

}  // namespace

// Gathers what the price search needs from the record: the article, currency decimals and VAT rate
// come from joined tables, the rest from the document header. The lists are passed in, so the same
// record can be asked for under another price list.
RichiestaPrezzo RicalcoloPrezzi::RichiestaDellaRiga(const QString& listino, const QString& listinoIvato) const
{
    RichiestaPrezzo r;
    r.articolo = Testo(QStringLiteral("Articoli.Articolo"));
    r.listino = listino;
    r.listinoIvato = listinoIvato;
    r.documentoIvato = Testo(T(".PrezziIvati"));
    r.data = UtilComuni::ConvData(Val(T(".DataRif")), true);
    r.moneta = Testo(T(".Moneta"));
    r.decimaliPrezzo = UtilComuni::ConvIntero(Val(QStringLiteral("Monete.NumDecGest")));
    r.aliquota = UtilComuni::ConvDouble(Val(QStringLiteral("TabIva.Aliquota")));
    // The level keys are filled only when sizes are managed and the article has at least one level
    // group. Otherwise the three level fields keep their defaults.
    if (m_gesTaglie
        && (!UtilComuni::Vuoto(Val(QStringLiteral("Articoli.LivGruppo1")))
            || !UtilComuni::Vuoto(Val(QStringLiteral("Articoli.LivGruppo2"))))) {
        r.numeroLivelli = UtilComuni::ConvIntero(Val(QStringLiteral("Articoli.FlagLivLis")), true, true);
        r.livello1 = Val(L(".Livello1"));
        r.livello2 = Val(L(".Livello2"));
    }
    return r;
}

// Runs before LeggiSconti, which relies on the m_ricerca, m_numDecGest and m_valUnitario left
// here. An ErroreRuntime raised in the step is shown and answered with false.
bool RicalcoloPrezzi::CercaPrezzo()
{
    try {
        const RichiestaPrezzo r = RichiestaDellaRiga(m_listino, m_listinoIvato);
        m_articolo = r.articolo;
        m_moneta = r.moneta;
        m_numDecGest = r.decimaliPrezzo;
        m_ricerca = CercaPrezzoArt(m_contesto, *m_lettura, r);
        // A search that failed has been shown; the row keeps its price rather than going to 0.
        if (!m_ricerca) return false;
        m_tipoPrezzo = m_ricerca->tipo;
        m_scontoListino = m_ricerca->sconto;
        m_valUnitario = UtilComuni::ArrotondaValore(m_ricerca->prezzo, QStringLiteral("A"), 1, -m_numDecGest);

        m_settore = Testo(QStringLiteral("Articoli.Settore"));
        // An article of sector "N" keeps the price found; the others lose the zone discount, which
        // is an amount and not a percentage.
        if (!UgualeCodiceRiga(m_settore, QStringLiteral("N"))) {
            double zona = 0;
            double zonaLire = 0;
            const QString codiceZona = Testo(T(".DescPers1"));
            // Without this read both amounts stay 0, so the subtraction below changes nothing.
            if (UgualeCodiceRiga(m_scoZona, QStringLiteral("S")) && !UtilComuni::Vuoto(codiceZona))
                m_letturaZona(codiceZona, zona, zonaLire);
            const double sconto = UgualeCodiceRiga(m_moneta, gsCodLira) ? zonaLire : zona;
            // The price never goes below 0: with a zone discount of 0.50, a price of 10.00 becomes
            // 9.50 and a price of 0.30 becomes 0.
            m_valUnitario = std::max(0.0, m_valUnitario - sconto);
        }
        return true;
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        return false;
    }
}

// The text goes into box s560, which LeggiSconti converts back into the unit price. `zeroIntero`
// is true for a price taken from a discount table and false for the one the price search gave.
QString RicalcoloPrezzi::PrezzoInCasella(double prezzo, bool zeroIntero) const
{
    return zeroIntero ? UtilComuni::Maschera(prezzo, m_numDecGest, QStringLiteral("#,##0"), QStringLiteral("0"))
                      : UtilComuni::Maschera(prezzo, m_numDecGest, QStringLiteral("#,###"), QStringLiteral("^"));
}

ChiaviSconto RicalcoloPrezzi::ChiaviDellaRiga() const
{
    ChiaviSconto chiavi;
    chiavi.articolo = Testo(QStringLiteral("Articoli.Articolo"));
    // The three parts are joined in this order because SeparaConto takes the text apart again when
    // the key levels are built.
    chiavi.conto = Testo(T(".GruppoCli")) + Testo(T(".MastroCli")) + Testo(T(".ContoCli"));
    chiavi.tipo = Testo(T(".Tipo"));
    chiavi.categoria = Testo(QStringLiteral("PianoConti.Categoria"));
    chiavi.artGruppo = Testo(QStringLiteral("Articoli.ArtGruppo"));
    chiavi.artSottoGru = Testo(QStringLiteral("Articoli.ArtSottoGru"));
    chiavi.priorita = Testo(QStringLiteral("FattDocumenti.TabSconti"));
    chiavi.moneta = Testo(T(".Moneta"));
    return chiavi;
}

double RicalcoloPrezzi::QuantitaDellaRiga() const
{
    return UtilComuni::ConvDouble(Val(D(".Qta")));
}

// Starts from the price CercaPrezzo left, lets LeggiScontiRiga fill or clear the boxes, then
// writes the discounts and takes back the unit price.
bool RicalcoloPrezzi::LeggiSconti()
{
    const QString scontoCli = Testo(T(".ScontoCli"));
    const ChiaviSconto chiavi = ChiaviDellaRiga();

    m_scontoListino.clear();
    // "N" makes ImpostaScontoArt take type and discount again from m_ricerca, and announce the
    // promotion if it asks for it.
    m_tipoPrezzo = QStringLiteral("N");
    m_scontoQta.clear();
    m_sostQta = QStringLiteral("N");
    // s560 starts with the price already found and keeps it unless a quantity or table price
    // replaces it. The boxes not named here become empty, so nothing is left over from the
    // previous row.
    caselle = Caselle{.s520 = scontoCli, .s560 = PrezzoInCasella(m_valUnitario, false)};

    LeggiScontiRiga(chiavi, QuantitaDellaRiga(), scontoCli);
    // The total is composed only after the lookups, because each of them can still clear the
    // article or customer discount.
    caselle.s550 = ComponiSconti({caselle.s510, caselle.s520, caselle.s530, caselle.s540});

    ScriviDettaglio(D(".ScontoArt"), caselle.s510);
    ScriviDettaglio(D(".ScontoCli"), caselle.s520);
    ScriviDettaglio(D(".ScontoQuant"), caselle.s530);
    ScriviDettaglio(D(".ScontoTab"), caselle.s540);
    ScriviDettaglio(D(".ScontoTot"), caselle.s550);
    // A level row has a total discount of its own, written straight away, while the detail columns
    // above may be waiting for the main row.
    if (RecordDiLivello()) Scrivi(L(".ScontoTot"), caselle.s550);
    // A price found by the discount lookups reaches the unit price only through this box.
    m_valUnitario = UtilComuni::ConvDouble(caselle.s560);
    return true;
}

// Decides which discounts live together. A promotion ends the step early; otherwise the quantity
// lookup comes first, because its code decides whether the table lookup is made and whether it may
// change the price.
void RicalcoloPrezzi::LeggiScontiRiga(const ChiaviSconto& chiavi, double quantita, const QString& scontoCli)
{
    ImpostaScontoArt();
    caselle.s530.clear();
    caselle.s540.clear();
    if (UnoDi(m_tipoPrezzo, {"P", "Q"})) {
        // A promotion takes no quantity or table discount; "Q" keeps the customer's.
        caselle.s520 = UgualeCodiceRiga(m_tipoPrezzo, QStringLiteral("Q")) ? scontoCli : QString();
        return;
    }
    caselle.s520 = scontoCli;

    const ScontoTrovato qta = LeggiScontiQta(m_contesto, *m_lettura, chiavi, quantita);
    m_prezzoQta = qta.prezzo;
    m_sostQta = qta.codice;
    m_scontoQta = qta.sconto;
    // No quantity row applies: the article discount stays and the table may also set the price.
    if (UgualeCodiceRiga(m_sostQta, QStringLiteral("T"))) {
        ApplicaScontoTab(chiavi, true);
        return;
    }
    caselle.s530 = m_scontoQta;
    if (m_prezzoQta > 0) caselle.s560 = PrezzoInCasella(m_prezzoQta, true);
    // Once a quantity row applies, the article discount is dropped, whatever the row's code.
    caselle.s510.clear();
    if (UnoDi(m_sostQta, {"1", "3"})) caselle.s520.clear();
    // With "3" the customer discount was cleared just above and the table is not read, so only the
    // quantity discount remains. With "1" the table is still read.
    if (UnoDi(m_sostQta, {"2", "3"})) {
        caselle.s540.clear();
        return;
    }
    // The table's discount is taken but its price is not, since a quantity row already applied.
    ApplicaScontoTab(chiavi, false);
}

void RicalcoloPrezzi::ImpostaScontoArt()
{
    // The discount mode comes from the row's price search; its answer is
    // reused, and a promotion that asks to be announced is announced again.
    if (UgualeCodiceRiga(m_tipoPrezzo, QStringLiteral("N")) && m_ricerca) {
        m_tipoPrezzo = m_ricerca->tipo;
        m_scontoListino = m_ricerca->sconto;
        if (m_ricerca->annuncio) AnnunciaPromozione(*m_ricerca->annuncio);
    }
    // With "L" both the mode and the discount come from the document's price list; otherwise the
    // search's type is itself the mode and its discount is used. A mode not listed below, such as
    // "P" or "Q", leaves the article box empty.
    const bool delListino = UgualeCodiceRiga(m_tipoPrezzo, QStringLiteral("L"));
    const QString modo = delListino ? m_listinoScoSomSost : m_tipoPrezzo;
    const QString sconto = delListino ? m_listinoSconto : m_scontoListino;
    const QString attuale;
    if (UnoDi(modo, {"0", "N"}))
        caselle.s510 = attuale;
    else if (UgualeCodiceRiga(modo, QStringLiteral("M")))
        caselle.s510 = ComponiSconti({attuale, sconto});
    else if (UgualeCodiceRiga(modo, QStringLiteral("S")))
        caselle.s510 = sconto;
    else
        caselle.s510.clear();
}

void RicalcoloPrezzi::ApplicaScontoTab(const ChiaviSconto& chiavi, bool senzaScontoQta)
{
    const ScontoTrovato tab = LeggiScontiTab(m_contesto, *m_lettura, chiavi);
    // Without a table row the boxes stay as the earlier steps left them.
    if (UgualeCodiceRiga(tab.codice, QStringLiteral("T"))) return;
    caselle.s540 = tab.sconto;
    if (tab.prezzo > 0 && senzaScontoQta) caselle.s560 = PrezzoInCasella(tab.prezzo, true);
    // The code says what the table discount replaces: "A" the customer discount, "C" the article
    // discount, "S" both. Another code leaves both beside it.
    if (UnoDi(tab.codice, {"S", "A"})) caselle.s520.clear();
    if (UnoDi(tab.codice, {"S", "C"})) caselle.s510.clear();
}
