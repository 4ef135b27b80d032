/*
 * Composes one document in memory from the master data: article rows first, then by chance labour,
 * a return, a note and transport, and the collection charge where the payment calls for it. Footer
 * and instalments come last, because they depend on what was added before. Customer, date,
 * currency, rate and decimals must be set on the document beforehand. Rows and expenses point into
 * Anagrafiche, which must stay alive and unchanged as long as the document is used. The serial
 * number counter belongs to the caller and runs on from one document to the next.
 */
#include "tools/demogen/componi.h"

#include "tools/demogen/importi.h"
#include "tools/demogen/piede.h"
#include "tools/demogen/scadenzario.h"

namespace {

// In hundredths of a unit: 1 to 3 whole pieces with serial numbers, 0,25 to 25,00 for decimal
// units, otherwise 1 to 40 whole units.
int64_t Quantita(Casuale& caso, const ArticoloDemo& art)
{
    if (art.tracciatura == Tracciatura::Matricole) return caso.Intero(1, 3) * 100;
    if (art.qtaDecimale) return caso.Intero(25, 2500);
    return caso.Intero(1, 40) * 100;
}

// Splits a whole quantity over one to three distinct size-colour pairs. An
// article without level groups has no level rows: its row stands alone.
QList<LivelloDoc> Livelli(Casuale& caso, const RigaDoc& riga, const Anagrafiche& a)
{
    if (riga.articolo->livGruppo1.isEmpty()) return {};
    const int64_t pezzi = riga.qtaCentesimi / 100;
    // Never more pairs than pieces, so that no level is left with quantity zero.
    const int coppie = int(qMin<int64_t>(pezzi, caso.Intero(1, 3)));
    const int primo = caso.Intero(0, int(a.taglie.size() * a.colori.size()) - 1);
    QList<LivelloDoc> livelli;
    int64_t restanti = pezzi;
    for (int k = 0; k < coppie; ++k) {
        // Steps of 5 over the twelve pairs cannot meet the same pair twice in three steps, as 5
        // and 12 share no factor. Starting from 10 they give 10, 3 and 8: L BLU, XL BIANCO, S BLU.
        // Other numbers of sizes or colours need this checked again.
        const int combinazione = (primo + k * 5) % int(a.taglie.size() * a.colori.size());
        // Leaves at least one piece for each pair still to come, and the last takes the rest. With
        // 5 pieces over 3 pairs the first draws 1 to 3; if it takes 3, the others get 1 each.
        const int64_t qta = k == coppie - 1 ? restanti : caso.Intero(1, int(restanti - (coppie - 1 - k)));
        restanti -= qta;
        livelli << LivelloDoc{a.taglie[combinazione % a.taglie.size()], a.colori[combinazione / a.taglie.size()],
                              qta * 100, Currency()};
    }
    return livelli;
}

QList<LottoDoc> Lotti(Casuale& caso, const Documento& doc, const RigaDoc& riga, const Anagrafiche& a)
{
    // Lots are made monthly per article: this month's, and last month's on some rows.
    const auto lotto = [&](QDate mese) {
        return QStringLiteral("L%1-%2").arg(mese.toString(QStringLiteral("yyMM"))).arg(riga.articolo->indice);
    };
    // Chosen by article index, so the lots of an article always name the same supplier. The list
    // of suppliers must not be empty.
    const ContoDemo& fornitore = a.fornitori[riga.articolo->indice % a.fornitori.size()];
    if (riga.qtaCentesimi < 200 || !caso.Probabile(30))
        return {LottoDoc{lotto(doc.data), fornitore, riga.qtaCentesimi}};
    // An odd hundredth goes to the newer lot, so the two add up to the row: 2,55 splits into 1,27
    // and 1,28.
    const int64_t prima = riga.qtaCentesimi / 2;
    return {LottoDoc{lotto(doc.data.addMonths(-1)), fornitore, prima},
            LottoDoc{lotto(doc.data), fornitore, riga.qtaCentesimi - prima}};
}

QList<int> Sconti(Casuale& caso)
{
    // Out of a hundred rows about 65 have no discount, 25 have one and 10 have the pair 10 and 5.
    const int tiro = caso.Intero(1, 100);
    if (tiro <= 65) return {};
    if (tiro <= 90) return {caso.Scegli(QList<int>{5, 10, 15, 20})};
    return {10, 5};
}

// A valued line of one unit at `prezzo`, on the revenue account given or, for
// a customer abroad, on the foreign sales account with his exemption.
RigaDoc RigaValorizzata(const Documento& doc, const Anagrafiche& a, const QString& descrizione, Currency prezzo,
                        const ContoDemo& ricavo)
{
    const ClienteDemo& cliente = *doc.cliente;
    RigaDoc riga;
    riga.tipoRiga = QStringLiteral("M");
    riga.descrizione = descrizione;
    riga.qtaCentesimi = 100;
    riga.prezzo = prezzo;
    riga.iva = cliente.ivaEsenzione.isEmpty() ? QStringLiteral("22") : cliente.ivaEsenzione;
    riga.ricavo = cliente.ivaEsenzione.isEmpty() ? ricavo : a.ricaviEstero;
    riga.valTotale = ValoreRiga(riga.qtaCentesimi, riga.prezzo, {}, doc.decimali);
    return riga;
}

RigaDoc RigaArticolo(Casuale& caso, Documento& doc, const Anagrafiche& a, int& matricole)
{
    const ClienteDemo& cliente = *doc.cliente;
    RigaDoc riga;
    riga.tipoRiga = QStringLiteral("A");
    // Points into the list of articles, so the list must not grow or be copied over while
    // documents hold such rows.
    riga.articolo = &caso.Scegli(a.articoli);
    riga.descrizione = riga.articolo->descrizione;
    riga.um = riga.articolo->um;
    riga.qtaCentesimi = Quantita(caso, *riga.articolo);
    const Currency listino = riga.articolo->prezzo[cliente.listino == QLatin1String("2") ? 1 : 0];
    // A rate of 1 keeps the list price as it is. Otherwise it is converted and rounded to the
    // currency's price decimals before any row value is computed.
    riga.prezzo = doc.cambio == 1
                      ? listino
                      : Arrotonda(listino * Currency::fromDouble(doc.cambio), a.Moneta(doc.moneta).numDecGest);
    riga.sconti = Sconti(caso);
    riga.iva = cliente.ivaEsenzione.isEmpty() ? riga.articolo->iva : cliente.ivaEsenzione;
    riga.ricavo = cliente.ivaEsenzione.isEmpty() ? a.ricavi : a.ricaviEstero;
    // One package per ten units, rounded up: 25,00 makes 3 packages and 0,25 makes 1.
    riga.colli = int(qMax<int64_t>(1, (riga.qtaCentesimi + 999) / 1000));
    riga.livelli = Livelli(caso, riga, a);
    // With levels the row value is the sum of the level values, not computed on the whole
    // quantity, so rounding cannot make the two differ.
    for (LivelloDoc& livello : riga.livelli) {
        livello.valTotale = ValoreRiga(livello.qtaCentesimi, riga.prezzo, riga.sconti, doc.decimali);
        riga.valTotale += livello.valTotale;
    }
    if (riga.livelli.isEmpty()) riga.valTotale = ValoreRiga(riga.qtaCentesimi, riga.prezzo, riga.sconti, doc.decimali);
    if (riga.articolo->tracciatura == Tracciatura::Matricole) {
        // One number per piece, which relies on whole quantities. The first for article 6 would be
        // SN6-0000001, and the counter is not reset between articles.
        for (int64_t k = 0; k < riga.qtaCentesimi / 100; ++k) {
            riga.matricole << QStringLiteral("SN%1-%2").arg(riga.articolo->indice).arg(++matricole, 7, 10, QChar(u'0'));
        }
    } else if (riga.articolo->tracciatura == Tracciatura::Lotti) {
        riga.lotti = Lotti(caso, doc, riga, a);
    }
    return riga;
}

}  // namespace

void ComponiDocumento(Documento& doc, Casuale& caso, const Anagrafiche& a, int& matricole)
{
    const ClienteDemo& cliente = *doc.cliente;
    const int numeroRighe = caso.Intero(1, 8);
    for (int n = 0; n < numeroRighe; ++n) doc.righe << RigaArticolo(caso, doc, a, matricole);
    if (caso.Probabile(8)) {
        doc.righe << RigaValorizzata(doc, a, QStringLiteral("Manodopera per montaggio"),
                                     Currency::fromInt(caso.Intero(30, 250)), a.ricavi);
    }
    // Some documents take back faulty goods: a credit row of negative amount on
    // the returns account, never more than a third of the goods.
    Currency merce;
    for (const RigaDoc& r : doc.righe) merce += r.valTotale;
    // The threshold of 60 keeps the draw below valid: a third of it is 20, above the minimum of 5.
    // Goods of 100 allow a return up to 33, and from 120 on the cap of 40 applies.
    if (!doc.IsNotaCredito() && merce >= Currency::fromInt(60) && caso.Probabile(12)) {
        const int massimo = int(qMin<int64_t>(40, merce.raw() / 10000 / 3));
        doc.righe << RigaValorizzata(doc, a, QStringLiteral("Reso merce non conforme all'ordine"),
                                     -Currency::fromInt(caso.Intero(5, massimo)), a.resi);
    }
    if (caso.Probabile(10)) {
        RigaDoc nota;
        nota.tipoRiga = QStringLiteral("D");
        nota.descrizione = QStringLiteral("Merce consegnata in un'unica soluzione, salvo il venduto");
        doc.righe << nota;
    }
    const QString ivaSpese = cliente.ivaEsenzione.isEmpty() ? QStringLiteral("22") : cliente.ivaEsenzione;
    if (caso.Probabile(35)) {
        doc.spese << SpesaDoc{&a.trasporto, ivaSpese,
                              doc.cambio == 1
                                  ? a.trasporto.importo
                                  : Arrotonda(a.trasporto.importo * Currency::fromDouble(doc.cambio), doc.decimali)};
    }
    // Only invoices paid by "RB" carry the charge. An unknown payment code yields an empty type
    // and so no charge.
    if (doc.fattura && a.pagamenti.value(cliente.pagamento).pagTipo == QLatin1String("RB")) {
        doc.spese << SpesaDoc{&a.incasso, ivaSpese,
                              doc.cambio == 1
                                  ? a.incasso.importo
                                  : Arrotonda(a.incasso.importo * Currency::fromDouble(doc.cambio), doc.decimali)};
    }
    // Needs all rows and expenses in place, and must come before the instalments, which divide the
    // document total.
    CalcolaPiede(doc, a);
    if (doc.fattura) doc.rate = CalcolaRate(a.pagamenti.value(cliente.pagamento), doc.data, doc.totDocum, doc.decimali);
}
