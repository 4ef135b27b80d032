/*
 * Turns an invoice or credit note into the rows of its ledger registration, held as Partita values
 * until their euro amounts are known. Partite merges document lines and charges into contra rows,
 * adds the VAT row, converts everything to euro and puts the customer row in front.
 * ScriviMovimentoFattura writes the header, then walks that list for the detail rows and
 * doc.riepilogoIva for the VAT rows, all tied together by doc.anno and numReg. The writing relies
 * on the order of the list: customer first, contra rows after it.
 */
#include "tools/demogen/primanotademo.h"

#include "tools/demogen/valoridemo.h"

namespace {

// One row of the entry before it is written.
struct Partita {
    // "3" on the customer row and "1" on the contra rows; ScriviMovimentoFattura picks the
    // opposite account of a row by this value.
    QString tipo;
    ContoDemo conto;
    QString dareAvere;
    // Amount in the currency of the document. The euro value in importo is filled in only after
    // all merging is done.
    Currency importoMon;
    Currency importo;
    QString iva;
    QString forzatura;
};

// Builds the contra rows first, because the euro amount of the customer row is their sum, and
// returns them behind the customer row. The result therefore has at least one element, even for a
// document with nothing to post.
QList<Partita> Partite(const Documento& doc, const Anagrafiche& a)
{
    // A credit note swaps the sides instead of negating the amounts: an invoice has the customer
    // on "D" and the contra rows on "A", a credit note the reverse.
    const QString avere = doc.IsNotaCredito() ? QStringLiteral("D") : QStringLiteral("A");
    const QString dare = doc.IsNotaCredito() ? QStringLiteral("A") : QStringLiteral("D");
    QList<Partita> contropartite;
    // Adds a value to the row with the same account and VAT code, or opens a new one. Lines of 100
    // and 50 on one account and code give a single row of 150; a further line with another code
    // gets its own row. Rows keep the order of first appearance, which decides the contra account
    // shown on the customer row.
    const auto accumula = [&](const ContoDemo& conto, const QString& iva, Currency valore) {
        for (Partita& p : contropartite) {
            if (p.conto.gruppo == conto.gruppo && p.conto.mastro == conto.mastro && p.conto.conto == conto.conto
                && p.iva == iva) {
                p.importoMon += valore;
                return;
            }
        }
        contropartite << Partita{QStringLiteral("1"), conto, avere, valore, Currency(), iva, QStringLiteral("N")};
    };
    for (const RigaDoc& r : doc.righe) {
        // Lines of other types post nothing, such as the "D" lines that ScriviRighe stores without
        // quantity or value.
        if (r.tipoRiga == QLatin1String("A") || r.tipoRiga == QLatin1String("M"))
            accumula(r.ricavo, r.iva, r.valTotale);
    }
    // Charges go through the same merge, so a charge on an account and VAT code already used by a
    // line increases that row.
    for (const SpesaDoc& sp : doc.spese) accumula(sp.spesa->conto, sp.iva, sp.importo);
    // The tax is one row for the whole document, whatever the number of VAT codes. It is appended
    // directly and after both loops, so no line or charge can be merged into it; a zero tax leaves
    // no row.
    if (!doc.totIva.isZero()) {
        contropartite << Partita{QStringLiteral("1"), a.ivaVendite,       avere, doc.totIva, Currency(),
                                 QString(),           QStringLiteral("I")};
    }
    Currency totaleEuro;
    // Conversion works on the merged rows, and the customer gets the sum of the converted amounts
    // rather than a conversion of its own. If the rows become 33.33 and 7.34, the customer row
    // carries 40.67, even where converting the document total would give 40.66; otherwise the
    // entry could be a cent out of balance.
    for (Partita& p : contropartite) {
        p.importo = ValoreEuro(doc, p.importoMon);
        totaleEuro += p.importo;
    }
    // Must stay in first position: the caller takes the customer from the head of the list.
    QList<Partita> partite{
        Partita{QStringLiteral("3"), doc.cliente->conto, dare, doc.totDocum, totaleEuro, QString(), QString()}};
    return partite + contropartite;
}

}  // namespace

void ScriviMovimentoFattura(Scrittura& s, const Documento& doc, const Anagrafiche& a, int numReg, bool trasferito)
{
    // A document counts as foreign currency by its exchange rate, not by its currency code.
    const bool valuta = doc.cambio != 1;
    const QString numDoc = QString::number(doc.numDoc);
    // The protocol repeats the document's own prefix, number and date. AnnoFat and NumRifFat lead
    // back to the invoice header, which ScriviFattura stores under the same doc.anno and
    // doc.numRif. An original document number of 0 or an invalid original date is stored as Null.
    s.Inserisci("MovPnTesFatt", {{"Anno", doc.anno},
                                 {"NumReg", numReg},
                                 {"DataReg", doc.data},
                                 {"DataDoc", doc.data},
                                 {"DataProt", doc.data},
                                 {"Causale", doc.fattDocumento},
                                 {"InValuta", valuta ? QStringLiteral("S") : QStringLiteral("N")},
                                 {"DescrAgg", Nullo},
                                 {"Pagamento", doc.cliente->pagamento},
                                 {"PreDoc", Testo(doc.preDoc)},
                                 {"PreProt", Testo(doc.preDoc)},
                                 {"NumDoc", numDoc},
                                 {"NumProt", doc.numDoc},
                                 {"PreDocOrig", Testo(doc.preDocOrig)},
                                 {"NumDocOrig", doc.numDocOrig ? QVariant(QString::number(doc.numDocOrig)) : Nullo},
                                 {"DataDocOrig", doc.dataDocOrig.isValid() ? QVariant(doc.dataDocOrig) : Nullo},
                                 {"Moneta", doc.moneta},
                                 {"Cambio", doc.cambio},
                                 {"PeriodoIva", doc.data.month()},
                                 {"AnnoIva", doc.data.year()},
                                 {"AnnoFat", doc.anno},
                                 {"NumRifFat", doc.numRif},
                                 {"RagRB", Nullo},
                                 {"Banca", doc.cliente->banca},
                                 {"RifAnniPrec", Nullo},
                                 {"Contratto", Nullo},
                                 {"CIG", Nullo},
                                 {"CUP", Nullo},
                                 {"BlackList", QStringLiteral("N")},
                                 {"IvaPerCassa", QStringLiteral("N")},
                                 {"Trasferito", trasferito ? QVariant(QStringLiteral("S")) : Nullo},
                                 {"CentroDiCosto", Nullo},
                                 {"DescrCausale", Nullo},
                                 {"DescrLib", Nullo},
                                 {"StatoGio", Nullo},
                                 {"StatoIva", Nullo},
                                 {"FlagPartChiusa", Nullo},
                                 {"DatiIntraCee", Nullo},
                                 {"DataScad", Nullo}});

    const QList<Partita> partite = Partite(doc, a);
    const Partita& cliente = partite.first();
    // value(1) yields an empty Partita when the customer row stands alone, where indexing would go
    // out of range.
    const Partita& primaContropartita = partite.value(1);
    int riga = 0;
    for (const Partita& p : partite) {
        ++riga;
        // Each contra row points to the customer, and the customer row to the first contra row
        // only. With customer, revenue and VAT rows, row 1 refers to the revenue account and rows
        // 2 and 3 to the customer.
        const Partita& contro = p.tipo == QLatin1String("3") ? primaContropartita : cliente;
        s.Inserisci("MovPnDettFatt", {{"Anno", doc.anno},
                                      {"NumReg", numReg},
                                      {"RigReg", riga},
                                      {"RigLiv", riga},
                                      {"PreProt", Testo(doc.preDoc)},
                                      {"NumProt", doc.numDoc},
                                      {"DataProt", doc.data},
                                      {"PreDoc", Testo(doc.preDoc)},
                                      {"NumDoc", numDoc},
                                      {"DataDoc", doc.data},
                                      {"TipoPartita", p.tipo},
                                      {"GruppoPartita", p.conto.gruppo},
                                      {"MastroPartita", p.conto.mastro},
                                      {"ContoPartita", p.conto.conto},
                                      {"TipoCPartita", contro.tipo},
                                      {"GruppoCPartita", contro.conto.gruppo},
                                      {"MastroCPartita", contro.conto.mastro},
                                      {"ContoCPartita", contro.conto.conto},
                                      {"DareAvere", p.dareAvere},
                                      {"ImportoMon", Importo(p.importoMon)},
                                      {"Importo", Importo(p.importo)},
                                      {"ImpostaMon", 0.0},
                                      {"Imposta", 0.0},
                                      {"ImpostaIndetrMon", 0.0},
                                      {"ImpostaIndetr", 0.0},
                                      {"Cambio", doc.cambio},
                                      {"Iva", Testo(p.iva)},
                                      {"BeneUsato", Nullo},
                                      {"CentroDiCosto", Nullo},
                                      {"Forzatura", Testo(p.forzatura)},
                                      {"CompGiornMens", Nullo},
                                      {"DataCompDa", Nullo},
                                      {"DataCompA", Nullo},
                                      {"BlackList", QStringLiteral("N")},
                                      {"IvaPerCassa", QStringLiteral("N")},
                                      {"DescrAgg", Nullo},
                                      {"ForzaturaMonCor", Nullo},
                                      {"FlagPartChiusa", Nullo}});
    }

    // VAT rows have no debit or credit side, so a credit note shows in their sign: a taxable
    // amount of 100 with tax 22 is stored as -100 and -22. The euro value is converted before the
    // sign is applied, which gives the same magnitude as on an invoice.
    const Currency segno = doc.IsNotaCredito() ? Currency::fromInt(-1) : Currency::fromInt(1);
    int rigaIva = 0;
    for (const IvaDoc& voce : doc.riepilogoIva) {
        s.Inserisci("MovPnIvaFatt", {{"Anno", doc.anno},
                                     {"NumReg", numReg},
                                     {"RigaIva", ++rigaIva},
                                     {"TipoPartita", QStringLiteral("3")},
                                     {"GruppoPartita", cliente.conto.gruppo},
                                     {"MastroPartita", cliente.conto.mastro},
                                     {"ContoPartita", cliente.conto.conto},
                                     {"Iva", voce.iva},
                                     {"ImponibileMon", Importo(voce.imponibile * segno)},
                                     {"Imponibile", Importo(ValoreEuro(doc, voce.imponibile) * segno)},
                                     {"ImpostaMon", Importo(voce.imposta * segno)},
                                     {"Imposta", Importo(ValoreEuro(doc, voce.imposta) * segno)},
                                     {"ImpVentilazione", 0.0},
                                     {"ImponibileNDMon", 0.0},
                                     {"ImponibileND", 0.0},
                                     {"ImpostaNDMon", 0.0},
                                     {"ImpostaND", 0.0},
                                     {"Forzatura", QStringLiteral("N")}});
    }
}
