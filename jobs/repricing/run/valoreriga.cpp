// The value of the current row, and of a main row from its level rows.

#include "frame/arith/conversione_valuta.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/livello_assente.h"
#include "frame/arith/sconti.h"
#include "frame/arith/sconto_cascata.h"
#include "frame/messages/msgerrori.h"
#include "jobs/repricing/run/ricalcoloprezzi.h"
#include "platform/util/utilcomuni.h"

namespace {

// Prices a row from its unit price and discount, and derives a main row's amounts from its level
// rows. CalcDaUnitario starts from m_valUnitario, which must be set beforehand, and writes the
// total, lire and euro to the level or the detail table. aggRigaPrinc runs once the level rows are
// priced, takes their sums from SommaLivelli and works back to a unit price. In both, the total is
// rounded to the currency's decimals before the conversion, so lire and euro derive from the
// amount that is stored. An ErroreRuntime goes to MsgErrfrm and the method returns false.
double AiDecimaliRiga(double valore, int decimali)
{
    return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -decimali);
}

// A level value that holds something: neither empty nor the marker of no level.
bool ConLivello(const QVariant& livello)
{
    return !UtilComuni::Vuoto(livello) && livello.toString() != gsLivelloAssente;
}

// The cascade percentage of a row's discount text; a text that is no valid cascade counts as 0.
double Percentuale(const QVariant& sconto)
{
    // A null discount stops the calculation: the callers catch this error and return false.
    if (sconto.isNull() || !sconto.isValid()) throw ErroreRuntime(94, QStringLiteral("Uso non valido di Null"));
    bool errore = false;
    return CalcScontoCascata(sconto.toString(), errore, 0, 6);
}

}  // namespace

void RicalcoloPrezzi::ConvertiInLireEdEuro(double valore, double& lire, double& euro) const
{
    double inMoneta = 0;
    ConvertiValuta(m_contesto, valore, Val(T(".Cambio")), Testo(QStringLiteral("Monete.Operatore")),
                   Testo(QStringLiteral("Monete.Moneta")), lire, euro, inMoneta, 1, 1, 1, std::nullopt, std::nullopt,
                   std::nullopt, 0, 0, QStringLiteral("E"), QStringLiteral("E"), 0);
    lire = UtilComuni::ConvDouble(lire);
    euro = UtilComuni::ConvDouble(euro);
}

bool RicalcoloPrezzi::CalcDaUnitario()
{
    // Livello1 counts only with m_gesTaglie, Livello2 by itself; with neither, the row is priced
    // in the detail table.
    const bool livello = (ConLivello(Val(L(".Livello1"))) && m_gesTaglie) || ConLivello(Val(L(".Livello2")));
    const QString tabella = livello ? m_famiglia.Livelli : m_famiglia.Dettagli;
    try {
        const double quantita = UtilComuni::ConvDouble(Val(tabella + QStringLiteral(".Qta")));
        const QString scontoTot = tabella + QStringLiteral(".ScontoTot");
        const double percentuale = Percentuale(livello ? ValNull(scontoTot) : ValDettaglio(scontoTot));
        // With quantity 0 the value comes from the unit price and the discount alone.
        const double importo = quantita != 0 ? ImportoRigaScontato(m_valUnitario, quantita, percentuale, 0, 0)
                                             : ValoreScontato(m_valUnitario, percentuale, 0, 0);
        m_valTotale = AiDecimaliRiga(importo, UtilComuni::ConvIntero(Val(QStringLiteral("Monete.NumDec"))));
        ConvertiInLireEdEuro(m_valTotale, m_valLire, m_valEuro);
        // Written only once everything is calculated, so an error above leaves the three fields
        // untouched.
        Scrivi(tabella + QStringLiteral(".ValEuro"), m_valEuro);
        Scrivi(tabella + QStringLiteral(".ValTotale"), m_valTotale);
        Scrivi(tabella + QStringLiteral(".ValLire"), m_valLire);
        return true;
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        return false;
    }
}

bool RicalcoloPrezzi::aggRigaPrinc(int piAnno, long plNumRif, long plRigLiv)
{
    // The sums include the new values of the level rows just priced, written or waiting.
    try {
        const int decimali = UtilComuni::ConvIntero(Val(QStringLiteral("Monete.NumDec")));
        const int decimaliPrezzo = UtilComuni::ConvIntero(Val(QStringLiteral("Monete.NumDecGest")));
        double somma = 0;
        double sommaQta = 0;
        SommaLivelli(piAnno, plNumRif, plRigLiv, somma, sommaQta);
        const double valore = AiDecimaliRiga(somma, decimali);
        const double quantita = AiDecimaliRiga(sommaQta, giNumDecQta);
        double lire = 0;
        double euro = 0;
        ConvertiInLireEdEuro(valore, lire, euro);
        double prezzo = valore;
        // The quantity is tested after rounding. With 0 no price per unit can be worked out and
        // the total itself stays as the price: a sum of 50 gives a price of 50.
        if (quantita != 0) {
            const double percentuale = Percentuale(ValDettaglio(D(".ScontoTot")));
            prezzo = AiDecimaliRiga(PrezzoLordoDaImporto(valore, quantita, percentuale, 0, 0), decimaliPrezzo);
        }
        m_rec.Edit(m_rs);
        // The detail values still held back go into the same edit, before the totals, so that a
        // total wins if a column is in both.
        for (const auto& [colonna, attesa] : m_dettaglioInSospeso) Scrivi(colonna, attesa);
        m_dettaglioInSospeso.clear();
        Scrivi(D(".ValTotale"), valore);
        Scrivi(D(".ValEuro"), euro);
        Scrivi(D(".ValLire"), lire);
        Scrivi(D(".ValUnitario"), prezzo);
        // Taken before AggiornaRecord, so that a write it adds to the list lies at or after this
        // index.
        m_inizioPrincipale = m_righeInSospeso.size();
        AggiornaRecord();
        return true;
    } catch (const ErroreRuntime& errore) {
        // Also reached by an error raised before Edit, such as a null discount.
        m_rec.CancelUpdate(m_rs);
        MsgErrfrm(errore);
        return false;
    }
}
