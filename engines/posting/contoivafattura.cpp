// The causal's fields of an invoice and the VAT account of its entry.

#include "engines/posting/corsacontab.h"
#include "engines/posting/sccontabfat.h"

// Settles the VAT account in order of precedence: the causal's own, the split-payment parameters
// when m_splitPay is set, then the sales parameters, suspended or ordinary. An empty group alone
// sends the search on to the next source.
void scContabFat::ContoIvaFattura(FatturaInCorso& f)
{
    CampiCausale c = LeggiCausale(f.causaleFattura);
    // When only open items are made, the causal keeps just its VAT account and split flag; its
    // other fields stay at their defaults.
    if (f.soloScadenze) {
        CampiCausale soloSplit;
        soloSplit.IvaGruppo = c.IvaGruppo;
        soloSplit.IvaMastro = c.IvaMastro;
        soloSplit.IvaConto = c.IvaConto;
        soloSplit.SplitPay = c.SplitPay;
        c = soloSplit;
    }
    f.campi = c;
    f.ivaGruppo = c.IvaGruppo;
    f.ivaMastro = c.IvaMastro;
    f.ivaConto = c.IvaConto;
    if (f.ivaGruppo.isEmpty() && m_splitPay) {
        f.ivaGruppo = Parametro(u"CauCon.GruppoIvaSplit");
        f.ivaMastro = Parametro(u"CauCon.MastroIvaSplit");
        f.ivaConto = Parametro(u"CauCon.ContoIvaSplit");
    }
    if (f.ivaGruppo.isEmpty()) {
        const QString tipo = f.sospesa ? QStringLiteral("IvaSosC") : QStringLiteral("IvaVen");
        f.ivaGruppo = Parametro(QStringLiteral("CauCon.Gruppo") + tipo);
        f.ivaMastro = Parametro(QStringLiteral("CauCon.Mastro") + tipo);
        f.ivaConto = Parametro(QStringLiteral("CauCon.Conto") + tipo);
        // A flag still set here means the split parameters gave no group: it is cleared for an
        // ordinary invoice and kept for a suspended one.
        if (!f.sospesa) m_splitPay = false;
    }
}
