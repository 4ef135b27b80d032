// The registrations an invoice adds beside its main one, each with its own
// number and two or three rows and no VAT rows: gifts, advance and allowance
// (the amount moves from the customer to an account of its own), withholding
// tax and pension fund, automatic collection, commission rights.

#include "engines/footer/sccalcpiedefat.h"
#include "engines/ledger/convpiedevaluta.h"
#include "engines/posting/impianto.h"
#include "engines/posting/sccontabfat.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/config/configurazione.h"
#include "platform/data/sqldialetto.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

namespace {

// The causal's principal side agrees with the document's sign: "D" on an
// invoice, "A" on a credit note. Its rows on that side are numbered first.
bool SegnoConcorde(const QString& segnoPrinc, bool positivo)
{
    // Any other principal side, an empty one included, agrees with neither sign; the customer's
    // row then takes number 1 and the account's rows follow it.
    return (Uguale(segnoPrinc, u"D") && positivo) || (Uguale(segnoPrinc, u"A") && !positivo);
}

// The registration's currency and rate: the invoice's when the causal is in currency.
struct Valuta {
    // When false, moneta and cambio hold the company's currency and 1, so the currency amount of a
    // row equals its accounting amount.
    bool inValuta;
    QString moneta;
    double cambio;
};

// Turns the causal's in-currency field into the values the header and rows need. Only "S" keeps
// the invoice's currency and rate; an empty or different value falls back to gsMonetaDitta at rate
// 1.
Valuta ValutaDi(const QString& inValuta, const QString& psMonetaVal, double pdCambioVal)
{
    const bool s = Uguale(inValuta, u"S");
    return {s, s ? psMonetaVal : gsMonetaDitta, s ? pdCambioVal : 1.0};
}

}  // namespace

// Writes a balanced pair of rows: the account of reg on the document's own side, the customer on
// the opposite one. For an advance of 100 on an invoice the account gets "D" 100 and the customer
// "A" 100; on a credit note the two letters swap. The amount itself is never negative, the side
// alone carries the sign.
void scContabFat::ScriviRegCliente(const Impianto& m, const ContoCausale& reg, Currency importo, Currency importoVal,
                                   const QString& psMonetaVal, double pdCambioVal)
{
    // The test stands before NuovoNumero, so a registration with nothing to move, or without
    // account or causal, does not ask for a number it would leave unused.
    if (importo <= Currency() || reg.conto.isEmpty() || reg.causale.isEmpty()) return;
    const Valuta v = ValutaDi(reg.inValuta, psMonetaVal, pdCambioVal);
    const long numReg = NuovoNumero(m);
    NuovaTestataSecondaria(m, numReg, reg.causale, reg.inValuta, v.moneta, v.cambio);
    // This decides the row numbers only. The debit or credit side of each row comes from
    // m.positivo.
    const bool concorde = SegnoConcorde(reg.segnoPrinc, m.positivo);
    const QVariant mon = Importo(v.inValuta ? importoVal : importo);

    // With principal side "D" on an invoice this row is number 1 and the customer's is 2; with "A"
    // on an invoice it is number 2, though it is still written first.
    NuovaRiga(m, numReg, concorde ? 1 : 2, m.protocollo);
    ImpostaConto(QString(), QStringLiteral("1"), reg.gruppo, reg.mastro, reg.conto);
    ImpostaConto(QStringLiteral("C"), QStringLiteral("3"), m.gruppoCli, m.mastroCli, m.contoCli);
    Scrivi(QStringLiteral("DareAvere"), m.positivo ? QStringLiteral("D") : QStringLiteral("A"));
    Importi(mon, Importo(importo), v.cambio);
    SalvaRiga();

    // The mirror of the row above: account and counterpart change places, the side is reversed and
    // the amounts are the same, which keeps the registration balanced.
    NuovaRiga(m, numReg, concorde ? 2 : 1, m.protocollo);
    ImpostaConto(QString(), QStringLiteral("3"), m.gruppoCli, m.mastroCli, m.contoCli);
    ImpostaConto(QStringLiteral("C"), QStringLiteral("1"), reg.gruppo, reg.mastro, reg.conto);
    Scrivi(QStringLiteral("DareAvere"), m.positivo ? QStringLiteral("A") : QStringLiteral("D"));
    Importi(mon, Importo(importo), v.cambio);
    Scrivi(QStringLiteral("IvaPerCassa"), m.ivaPerCassa);
    SalvaRiga();
}

// Puts withholding tax and pension fund into one registration: up to two account rows, then one
// customer row for their sum. The two flags are only ever raised here, never cleared, so the
// caller must set them to false beforehand and can read them after the call to warn about a
// fallback.
void scContabFat::ScriviRitenuta(const Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal,
                                 const QString& psMonetaVal, double pdCambioVal, bool& pbMancaCausRitAtt,
                                 bool& pbMancaContoRitAtt)
{
    const bool rigaRitenuta = pgPiede.odRitAcc > Currency();
    // The fund gets a row of its own only when obCassaPrevNoImpon is set; a positive fund total
    // alone is not enough.
    const bool rigaCassa = pgPiede.obCassaPrevNoImpon && pgPiede.ouTotCassaPrev > Currency();
    if (!rigaRitenuta && !rigaCassa) return;
    // The causal is looked for in three places: the one already in m, the CausRit parameter, and
    // last the causal for advances. Only the last step raises the flag, since it borrows a causal
    // meant for something else.
    QString causale = m.causRit;
    if (UtilComuni::Vuoto(causale)) causale = Parametro(u"CauCon.CausRit");
    if (UtilComuni::Vuoto(causale)) {
        pbMancaCausRitAtt = true;
        causale = Parametro(u"CauCon.CausAnticipi");
    }
    // The values come back in the order of the names asked for, and the indexes below depend on
    // it.
    const QVariantList campi = CampiDellaCausale(
        causale, {QStringLiteral("PartGruppo"), QStringLiteral("PartMastro"), QStringLiteral("PartConto"),
                  QStringLiteral("InValuta"), QStringLiteral("SegnoPrinc")});
    QString gruppo = campi[0].toString(), mastro = campi[1].toString(), conto = campi[2].toString();
    const QString inValuta = campi[3].toString(), segnoPrinc = campi[4].toString();
    // The captures are by reference, so the second call tests the values just read from the
    // parameters, not those of the causal.
    const auto manca = [&] {
        return UtilComuni::Vuoto(gruppo) || UtilComuni::Vuoto(mastro) || UtilComuni::Vuoto(conto);
    };
    // Group, master and account are replaced together: if the causal gives group and master but no
    // account, all three are taken from the parameters, so that parts of two different accounts
    // never mix.
    if (manca()) {
        gruppo = Parametro(u"CauCon.GruppoRitAccVen");
        mastro = Parametro(u"CauCon.MastroRitAccVen");
        conto = Parametro(u"CauCon.ContoRitAccVen");
        if (manca()) {
            pbMancaContoRitAtt = true;
            gruppo = Parametro(u"CauCon.GruppoAnt");
            mastro = Parametro(u"CauCon.MastroAnt");
            conto = Parametro(u"CauCon.ContoAnt");
        }
    }
    // The flags may already be true when the method leaves here without writing anything.
    if (UtilComuni::Vuoto(causale)
        || (UtilComuni::Vuoto(conto) && (UtilComuni::Vuoto(pgPiede.osCassaPrevConto) || !pgPiede.obCassaPrevNoImpon)))
        return;

    const Valuta v = ValutaDi(inValuta, psMonetaVal, pdCambioVal);
    const long numReg = NuovoNumero(m);
    NuovaTestataSecondaria(m, numReg, causale, inValuta, v.moneta, v.cambio);
    const bool concorde = SegnoConcorde(segnoPrinc, m.positivo);
    // The counter is raised before each account row, so it starts one below the first number. With
    // both rows and an agreeing side the accounts take 1 and 2 and the customer 3; otherwise
    // number 1 is kept for the customer and the accounts take 2 and 3.
    long contatore = concorde ? 0 : 1;
    const QString dareConto = m.positivo ? QStringLiteral("D") : QStringLiteral("A");
    // The customer's row carries the sum of the rows written above it, so
    // that the registration balances whatever the footer's amounts.
    Currency totale, totaleVal;
    // Writes one account row and adds its amounts to the totals. It must run for each account row
    // before the customer's row is written, because that row takes its amount and perhaps its
    // number from what was counted here.
    const auto rigaConto = [&](const QString& g, const QString& ma, const QString& c, Currency importo,
                               Currency importoVal) {
        NuovaRiga(m, numReg, ++contatore, m.protocollo);
        ImpostaConto(QString(), QStringLiteral("1"), g, ma, c);
        ImpostaConto(QStringLiteral("C"), QStringLiteral("3"), m.gruppoCli, m.mastroCli, m.contoCli);
        Scrivi(QStringLiteral("DareAvere"), dareConto);
        Importi(Importo(v.inValuta ? importoVal : importo), Importo(importo), v.cambio);
        SalvaRiga();
        // Both totals grow whatever the causal's currency; the choice between them is made once,
        // on the customer's row.
        totale += importo;
        totaleVal += importoVal;
    };
    if (rigaRitenuta) rigaConto(gruppo, mastro, conto, pgPiede.odRitAcc, pgPiedeVal.odRitAcc);
    if (rigaCassa)
        rigaConto(pgPiede.osCassaPrevGruppo, pgPiede.osCassaPrevMastro, pgPiede.osCassaPrevConto,
                  pgPiede.ouTotCassaPrev, pgPiedeVal.ouTotCassaPrev);

    NuovaRiga(m, numReg, concorde ? contatore + 1 : 1, m.protocollo);
    ImpostaConto(QString(), QStringLiteral("3"), m.gruppoCli, m.mastroCli, m.contoCli);
    // The customer's row names a counterpart only when there is a single account row. With both
    // withholding and fund no one account matches the whole amount, so the counterpart is not set.
    if (!rigaCassa) {
        ImpostaConto(QStringLiteral("C"), QStringLiteral("1"), gruppo, mastro, conto);
    } else if (!rigaRitenuta) {
        ImpostaConto(QStringLiteral("C"), QStringLiteral("1"), pgPiede.osCassaPrevGruppo, pgPiede.osCassaPrevMastro,
                     pgPiede.osCassaPrevConto);
    }
    Scrivi(QStringLiteral("DareAvere"), m.positivo ? QStringLiteral("A") : QStringLiteral("D"));
    // With 200 of withholding and 40 of fund the two account rows carry 200 and 40, and this row
    // carries 240 on the other side.
    Importi(Importo(v.inValuta ? totaleVal : totale), Importo(totale), v.cambio);
    Scrivi(QStringLiteral("IvaPerCassa"), m.ivaPerCassa);
    SalvaRiga();
}

// Records the invoice as collected at once: the collection account on the document's side, the
// customer on the other. It runs only if the invoice's payment type asks for it with RegIncAut "S"
// and m.incasso has both an account and a causal.
void scContabFat::ScriviIncasso(const Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal,
                                const QString& psMonetaVal, double pdCambioVal, bool pbSplitPaym)
{
    const ContoCausale& reg = m.incasso;
    if (!Uguale(Testo(QStringLiteral("PagTipi.RegIncAut")), u"S") || reg.conto.isEmpty() || reg.causale.isEmpty())
        return;
    const Valuta v = ValutaDi(reg.inValuta, psMonetaVal, pdCambioVal);
    const long numReg = NuovoNumero(m);
    NuovaTestataSecondaria(m, numReg, reg.causale, reg.inValuta, v.moneta, v.cambio,
                           QStringLiteral("Incasso fatt.n") + m.documento.pre + u' ' + m.documento.num);
    const bool concorde = SegnoConcorde(reg.segnoPrinc, m.positivo);
    // Under split payment the customer does not pay the VAT to the seller, so it is taken off:
    // 1220 to pay with 220 of VAT gives 1000 to collect. The same rule is applied to the footer in
    // currency.
    const auto daIncassare = [pbSplitPaym](const scCalcPiedeFat& piede) {
        return pbSplitPaym ? piede.odTotPagare - piede.odTotIva : piede.odTotPagare;
    };
    const QVariant importo = Importo(daIncassare(pgPiede));
    const QVariant importoMon = v.inValuta ? Importo(daIncassare(pgPiedeVal)) : importo;

    NuovaRiga(m, numReg, concorde ? 1 : 2, m.protocollo);
    ImpostaConto(QString(), QStringLiteral("1"), reg.gruppo, reg.mastro, reg.conto);
    ImpostaConto(QStringLiteral("C"), QStringLiteral("3"), m.gruppoCli, m.mastroCli, m.contoCli);
    Scrivi(QStringLiteral("DareAvere"), m.positivo ? QStringLiteral("D") : QStringLiteral("A"));
    Importi(importoMon, importo, v.cambio);
    // The cost centre goes on the account's row only, and is read with CampoNull so that an
    // invoice without one can be told from an empty text.
    Scrivi(QStringLiteral("CentroDiCosto"), CampoNull(QStringLiteral("FatTest.CentroDiCosto")));
    SalvaRiga();

    NuovaRiga(m, numReg, concorde ? 2 : 1, m.protocollo);
    ImpostaConto(QString(), QStringLiteral("3"), m.gruppoCli, m.mastroCli, m.contoCli);
    ImpostaConto(QStringLiteral("C"), QStringLiteral("1"), reg.gruppo, reg.mastro, reg.conto);
    Scrivi(QStringLiteral("DareAvere"), m.positivo ? QStringLiteral("A") : QStringLiteral("D"));
    Importi(importoMon, importo, v.cambio);
    Scrivi(QStringLiteral("IvaPerCassa"), m.ivaPerCassa);
    SalvaRiga();
}

// Moves a percentage of the invoice's net amount between two accounts named in a settings table;
// the customer has no row. Passing the same footer object twice is how the caller says that no
// currency conversion is needed.
void scContabFat::ScriviCommissioni(const Impianto& m, scCalcPiedeFat& pgPiede, scCalcPiedeFat& pgPiedeVal)
{
    const QVariant tipoDocumento = CampoNull(QStringLiteral("FatTest.FattDocumento"));
    const QString commerciale =
        LeggiParametro(m_contesto.menu, QStringLiteral("TiskenCont"), QStringLiteral("FattCommerc"), QString())
            .toString();
    // The null test is needed because a null value turns into an empty text, which would equal the
    // parameter when that is not set and also defaults to empty.
    if (tipoDocumento.isNull() || !Uguale(tipoDocumento.toString(), commerciale)) return;

    RecDat tabella;
    const QString rs = tabella.Open(
        *m_contesto.db, m_contesto.connessione, QString(),
        QStringLiteral("SELECT * from ") + SqlDialetto::NomeSql(m_contesto.dialetto, QStringLiteral("0_TiskenTab")),
        false, RsSolaLettura);
    // Reads from the open recordset, so each value must be fetched before the Close below.
    const auto campo = [&](const char16_t* nome) { return tabella.Value(rs, QString::fromUtf16(nome)); };
    const double percentuale = UtilComuni::ConvDouble(campo(u"PercDirittiCommissione"));
    const Currency peso = UtilComuni::ConvCurrency(Campo(QStringLiteral("FatTest.Peso")));
    // With 900 taxable, 200 exempt and 100 in Peso the base is 1000; at 2 per cent the result is
    // 20.
    const Currency base = pgPiedeVal.odTotImponibile + pgPiedeVal.odTotEsente - peso;
    double diritti = base.toDouble() / 100 * percentuale;
    // The totals are in the main registration's currency; the registration is
    // in the accounting currency, so a foreign amount is converted first, as
    // the footer conversion of this invoice converts an amount.
    if (&pgPiedeVal != &pgPiede) diritti = ConvImporto(diritti);
    // Rounding comes after the conversion, and the one rounded value serves both rows, so they
    // cannot differ by a fraction.
    const QVariant importo = UtilComuni::ArrotondaValore(diritti, QStringLiteral("A"), 1, -giDecImportiDitta);
    const QString gruppoConf = campo(u"GrConferimenti").toString(), mastroConf = campo(u"MaConferimenti").toString(),
                  contoConf = campo(u"ContoConferimenti").toString();
    const QString gruppoDir = campo(u"GrDirittiCommissione").toString(),
                  mastroDir = campo(u"MaDirittiCommissione").toString(),
                  contoDir = campo(u"ContoDirittiCommissione").toString();
    const QString causale = campo(u"CauDirCommissione").toString();
    tabella.Close(rs);

    const long numReg = NuovoNumero(m);
    NuovaTestataSecondaria(m, numReg, causale, QStringLiteral("N"), gsMonetaDitta, 1);
    // Sides and row numbers are fixed here: they depend neither on the document's sign nor on the
    // causal's principal side.
    NuovaRiga(m, numReg, 1, m.protocollo);
    ImpostaConto(QString(), QStringLiteral("1"), gruppoConf, mastroConf, contoConf);
    ImpostaConto(QStringLiteral("C"), QStringLiteral("1"), gruppoDir, mastroDir, contoDir);
    Scrivi(QStringLiteral("DareAvere"), QStringLiteral("D"));
    Importi(importo, importo, 1);
    SalvaRiga();
    NuovaRiga(m, numReg, 2, m.protocollo);
    ImpostaConto(QString(), QStringLiteral("1"), gruppoDir, mastroDir, contoDir);
    ImpostaConto(QStringLiteral("C"), QStringLiteral("1"), gruppoConf, mastroConf, contoConf);
    Scrivi(QStringLiteral("DareAvere"), QStringLiteral("A"));
    Importi(importo, importo, 1);
    SalvaRiga();
}
