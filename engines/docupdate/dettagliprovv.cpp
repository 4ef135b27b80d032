/*
 * Calculates one commission detail record and writes it to the recordset that Provvigione has
 * opened. The values that are the same for the whole invoice are read once per slot by
 * LeggiDatiRigheProvv; CreaDettagliProvv then finds the taxable base, converts it to the company's
 * currency if the agent asks for that, applies the document's sign and derives the commissions of
 * agent and sub-agent. The order of these steps matters, because later ones read a base that
 * earlier ones have changed.
 */
#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/codici.h"
#include "engines/docupdate/lireeuro.h"
#include "engines/docupdate/slotprovv.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/iva.h"
#include "frame/arith/sconti.h"
#include "frame/arith/sconto_cascata.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <limits>

namespace {

// A discount percentage as the text column keeps it: decimal comma, no trailing zeros.
QString TestoPercentuale(double percentuale)
{
    // Fifteen significant digits hide the noise of binary fractions: 12.5 becomes "12,5" and 10
    // becomes "10".
    return QString::number(percentuale, 'g', 15).replace(u'.', u',');
}

double Sconto(const QString& testo)
{
    bool errore = false;
    return CalcScontoCascata(testo, errore, 0, 6);
}

}  // namespace

// Collects what does not vary from row to row. It reads the agent's current record, so ApriSlot
// must have accepted the slot first.
DatiRigheProvv AggiornamentoFattura::LeggiDatiRigheProvv(const Slot& slot, const QString& rsTesta,
                                                         const QString& rsDati) const
{
    const auto testa = [&](const QString& colonna) { return m_rs.Value(rsTesta, colonna); };
    const auto dati = [&](const QString& colonna) { return m_rs.Value(rsDati, colonna); };
    const auto agente = [&](const QString& colonna) { return m_rs.Value(slot.rsAgente, colonna); };
    DatiRigheProvv letti;
    letti.tipo = agente(QStringLiteral("Agenti.TipoCalcolo")).toString();
    // An agent without a type falls under the general case: the base is the row's ValTotale and
    // the commission a percentage of it. An empty currency setting becomes "N", the value that
    // allows conversion.
    if (letti.tipo.isEmpty()) letti.tipo = QStringLiteral("N");
    letti.valuta = agente(QStringLiteral("Agenti.Valuta")).toString();
    if (letti.valuta.isEmpty()) letti.valuta = QStringLiteral("N");
    letti.moneta = dati(QStringLiteral("Monete.Moneta")).toString();
    letti.numDec = UtilComuni::ConvIntero(dati(QStringLiteral("Monete.NumDec")));
    letti.ivati = Uguale(testa(QStringLiteral("FatTest.PrezziIvati")), QStringLiteral("S"));
    // A document type with sign "-" makes quantities of money negative; any other sign, or none,
    // counts as positive.
    letti.segno = Uguale(dati(QStringLiteral("FattDocumenti.Segno")), QStringLiteral("-")) ? -1 : 1;
    letti.totMerce = UtilComuni::ConvDouble(testa(QStringLiteral("FatTest.TotMerce")));
    letti.peso = UtilComuni::ConvDouble(testa(QStringLiteral("FatTest.Peso")));
    letti.scontoPag = testa(QStringLiteral("FatTest.ScontoPag")).toString();
    letti.cambio = testa(QStringLiteral("FatTest.Cambio"));
    letti.operatore = dati(QStringLiteral("Monete.Operatore")).toString();
    letti.percSub = UtilComuni::ConvDouble(agente(QStringLiteral("SubAgenti.Provv")));
    return letti;
}

// Adds one detail record for `percentuale`. For types "T" and "P" it describes the whole invoice
// and `rsRighe` is not read; for the others it describes the row on which `rsRighe` stands. The
// slot must already have its header, whose idTest is stored in the record.
void AggiornamentoFattura::CreaDettagliProvv(double percentuale, Slot& slot, const QString& rsTesta,
                                             const QString& rsDati, const QString& rsRighe)
{
    const auto riga = [&](const QString& colonna) { return m_rs.Value(rsRighe, colonna); };
    const auto numero = [](const QVariant& valore) { return UtilComuni::ConvDouble(valore); };
    // The slot lives for one call of CreaProvvigioni, so these values cannot pass from one invoice
    // to the next.
    if (!slot.datiRighe) slot.datiRighe = LeggiDatiRigheProvv(slot, rsTesta, rsDati);
    const DatiRigheProvv& dati = *slot.datiRighe;

    const bool detrae = m_detraeSconPag;
    const QString& tipo = dati.tipo;
    const QString& valuta = dati.valuta;
    const QString& moneta = dati.moneta;
    const int numDec = dati.numDec;
    const bool ivati = dati.ivati;
    const int segno = dati.segno;
    const bool totale = Uguale(tipo, QStringLiteral("T"));
    const bool peso = Uguale(tipo, QStringLiteral("P"));
    const bool suFattura = totale || peso;
    const bool tipoL = Uguale(tipo, QStringLiteral("L"));
    const bool tipoQ = Uguale(tipo, QStringLiteral("Q"));
    const auto arrotonda = [numDec](double valore) {
        return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -numDec);
    };

    // Tested before the increment, because overflow of a signed integer is undefined in C++.
    if (slot.contatore == std::numeric_limits<int32_t>::max())
        throw ErroreRuntime(6, QStringLiteral("Overflow del numero di riga delle provvigioni"));
    ++slot.contatore;
    const QString& nome = m_rsDettagliProvv;
    m_rs.AddNew(nome);
    m_rs.SetValue(nome, QStringLiteral("IdTest"), slot.idTest);
    m_rs.SetValue(nome, QStringLiteral("RigDet"), slot.contatore);
    m_rs.SetValue(nome, QStringLiteral("TipoProv"), QStringLiteral("D"));

    const double totMerce = dati.totMerce;
    const double pesoFattura = dati.peso;
    const double qta = suFattura ? 0 : numero(riga(QStringLiteral("FatDett.Qta")));
    if (suFattura) {
        m_rs.SetValue(nome, QStringLiteral("Articolo"), TestoVuoto());
        m_rs.SetValue(nome, QStringLiteral("Descrizione"),
                      totale ? QStringLiteral("Sul Totale merce") : QStringLiteral("Sul Peso totale"));
        m_rs.SetValue(nome, QStringLiteral("Qta"), totale ? 1.0 : pesoFattura);
    } else {
        m_rs.SetValue(nome, QStringLiteral("Articolo"), riga(QStringLiteral("FatDett.Articolo")));
        m_rs.SetValue(nome, QStringLiteral("Descrizione"), riga(QStringLiteral("FatDett.Descrizione")));
        m_rs.SetValue(nome, QStringLiteral("Qta"), qta);
    }

    // This text records the discount and does not enter the calculation. A row shows its own
    // discount, joined with the payment discount when that is deducted; the whole invoice shows
    // the payment discount alone, or an empty text when it is not deducted.
    const QString& scontoPag = dati.scontoPag;
    QString scontoTot = TestoVuoto();
    if (suFattura) {
        if (detrae) scontoTot = TestoPercentuale(Sconto(scontoPag));
    } else if (detrae) {
        scontoTot = TestoPercentuale(Sconto(ComponiSconti({riga(QStringLiteral("FatDett.ScontoTot")), scontoPag})));
    } else {
        scontoTot = TestoPercentuale(Sconto(riga(QStringLiteral("FatDett.ScontoTot")).toString()));
    }
    m_rs.SetValue(nome, QStringLiteral("ScontoTot"), scontoTot);

    const double valUnitario = suFattura ? totMerce : numero(riga(QStringLiteral("FatDett.ValUnitario")));
    // Type "L" starts from quantity times unit price, before the row's discounts. For 3 pieces at
    // 10.00 with a ValTotale of 27.00, the base is 30.00 for "L" and 27.00 for the other row
    // types.
    double base = 0;
    if (suFattura)
        base = totMerce;
    else if (tipoL)
        base = arrotonda(qta * valUnitario);
    else
        base = numero(riga(QStringLiteral("FatDett.ValTotale")));
    // "L" is left out here as well, so its base carries no discount at all even though ScontoTot
    // shows one.
    if (!tipoL && detrae && !UtilComuni::Vuoto(scontoPag, TipoTesto, 1, false))
        base = ApplicaSconto(base, Sconto(scontoPag), numDec, 1);
    // VAT is taken out of row amounts only; TotMerce is used as it stands on the header.
    if (!suFattura && ivati) base = ScorporaIva(base, numero(riga(QStringLiteral("TabIva.Aliquota"))), numDec);

    const QVariant& cambio = dati.cambio;
    const QString& operatore = dati.operatore;
    double baseLire = 0;
    double baseEuro = 0;
    // Must run while `base` is still in the invoice's currency, since the exchange rate and
    // operator passed here are the invoice's.
    LireEuro(m_contesto, base, cambio, operatore, moneta, baseLire, baseEuro);
    // Conversion needs both an agent set to "N" and an invoice in a currency other than the
    // company's. The base is then replaced by its lira or euro amount, whichever is the company's
    // currency.
    const bool conversione = Uguale(valuta, QStringLiteral("N")) && !Uguale(moneta, gsMonetaDitta);
    if (conversione) {
        double unitLire = 0;
        double unitEuro = 0;
        LireEuro(m_contesto, valUnitario, cambio, operatore, moneta, unitLire, unitEuro);
        const bool inLire = Uguale(gsMonetaDitta, gsCodLira);
        base = inLire ? baseLire : baseEuro;
        m_rs.SetValue(nome, QStringLiteral("ValUnitario"), (inLire ? unitLire : unitEuro) * segno);
    } else {
        m_rs.SetValue(nome, QStringLiteral("ValUnitario"), valUnitario * segno);
    }
    // The sign goes in after the conversion. The lire and euro amounts were taken from the
    // unsigned base and so are multiplied separately.
    base *= segno;
    m_rs.SetValue(nome, QStringLiteral("ImponProvv"), base);
    m_rs.SetValue(nome, QStringLiteral("ImponProvvLire"), baseLire * segno);
    m_rs.SetValue(nome, QStringLiteral("ImponProvvEuro"), baseEuro * segno);
    m_rs.SetValue(nome, QStringLiteral("PercProvv"), percentuale);

    // The commission of a percentage, in its currency and in lire and euro.
    const auto commissione = [&](double perc, double& lire, double& euro) {
        // For "P" and "Q" the percentage acts as an amount per unit of weight or quantity: 8
        // pieces at 0.5 with sign -1 give -4. Otherwise it is a true percentage of the base, which
        // already has its sign: -200 at 5 gives -10, and multiplying by the sign again would turn
        // it positive. The lambda sees `base` by reference, so it must be called after conversion
        // and sign.
        double valore = 0;
        if (peso)
            valore = arrotonda(pesoFattura * perc * segno);
        else if (tipoQ)
            valore = arrotonda(qta * perc * segno);
        else
            valore = arrotonda(base * perc / 100);
        // After a conversion the amount is treated as company currency, so the company's rate is
        // used in place of the invoice's.
        if (conversione)
            LireEuro(m_contesto, valore, gsCambioLiraEuro, gsOperCambio, gsMonetaDitta, lire, euro);
        else
            LireEuro(m_contesto, valore, cambio, operatore, moneta, lire, euro);
        return valore;
    };
    double lire = 0;
    double euro = 0;
    // Each call overwrites `lire` and `euro`, so the agent's two amounts are stored before the
    // sub-agent's are calculated.
    m_rs.SetValue(nome, QStringLiteral("Provvigione"), commissione(percentuale, lire, euro));
    m_rs.SetValue(nome, QStringLiteral("ProvvigioneLire"), lire);
    m_rs.SetValue(nome, QStringLiteral("ProvvigioneEuro"), euro);
    const double percSub = dati.percSub;
    m_rs.SetValue(nome, QStringLiteral("PercProvvSub"), percSub);
    // The sub-agent is paid on the same base, not on the agent's commission: with base 200, an
    // agent at 5 gets 10 and a sub-agent at 1 gets 2.
    m_rs.SetValue(nome, QStringLiteral("ProvvigioneSub"), commissione(percSub, lire, euro));
    m_rs.SetValue(nome, QStringLiteral("ProvvigioneLireSub"), lire);
    m_rs.SetValue(nome, QStringLiteral("ProvvigioneEuroSub"), euro);
    m_rs.Update(nome);
}
