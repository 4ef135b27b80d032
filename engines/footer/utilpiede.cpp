/*
 * Gives the footer passes their shared tools: code comparison, exact arithmetic on amounts, and
 * the building of the VAT summary. A booking goes through three steps in order: AssicuraIva
 * provides the line, AssicuraConto its account and item, and Aggiungi adds the amount to all
 * three.
 */
#include "engines/footer/utilpiede.h"

#include "frame/arith/esatta.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"

namespace Piede {

bool Uguale(const QVariant& valore, const QString& codice)
{
    // A Null value reads as empty text, so it never equals a non-empty code.
    return valore.toString().compare(codice, Qt::CaseInsensitive) == 0;
}

bool Esente(const QString& tipoIva)
{
    // The exempt types are exactly "2" to "5"; an empty or unknown type counts as taxable.
    return tipoIva == u"2" || tipoIva == u"3" || tipoIva == u"4" || tipoIva == u"5";
}

QString ParametroDitta(const ContestoAzienda& contesto, const QString& chiave)
{
    if (!contesto.menu)
        throw ErroreRuntime(91, QStringLiteral("Il collegamento con il menu principale non è disponibile"),
                            QStringLiteral("CalcPiedeFat"));
    return contesto.menu->LeggiPar(chiave, QString()).toString();
}

Currency Moltiplica(Currency importo, double fattore, int decimali)
{
    // The product is kept exact and rounded once, at the end, so no error from binary fractions
    // enters the amount.
    const Esatta::Decimale prodotto = Esatta::Prodotto(Esatta::Da(importo), Esatta::Da(fattore));
    return Esatta::Come<Currency>(Esatta::Arrotondato(prodotto, decimali, Esatta::Modo::Vicino));
}

Currency Percentuale(Currency importo, double percentuale, int decimali)
{
    // Dividing by the second power of ten turns the percentage into a fraction before the only
    // rounding: 4 per cent of 250 is 1000, then 10.
    const Esatta::Decimale prodotto = Esatta::Prodotto(Esatta::Da(importo), Esatta::Da(percentuale));
    return Esatta::Come<Currency>(
        Esatta::Arrotondato(Esatta::DivisoPotenza(prodotto, 2), decimali, Esatta::Modo::Vicino));
}

AttributiIva LeggiAttributiIva(const RecDat& rs, const QString& nome)
{
    AttributiIva a;
    a.descrizione = rs.Value(nome, QStringLiteral("TabIva.DescrizioneBreve")).toString();
    a.descrLunga = rs.Value(nome, QStringLiteral("TabIva.Descrizione")).toString();
    a.descrMemo = rs.Value(nome, QStringLiteral("TabIva.DescrMemo")).toString();
    a.tipoIva = rs.Value(nome, QStringLiteral("TabIva.TipoIva")).toString();
    a.aliquota = Currency::fromVariant(rs.Value(nome, QStringLiteral("TabIva.Aliquota")));
    // Derived from the type just read, so it must come after it.
    a.esente = Esente(a.tipoIva);
    a.applBolloEse = rs.Value(nome, QStringLiteral("TabIva.ApplBolloEse")).toString();
    return a;
}

AttributiIva AttributiDaRipartire(const QString& applBolloEse)
{
    AttributiIva a;
    a.descrizione = QStringLiteral("Da ripartire");
    a.descrLunga = QStringLiteral("Da ripartire");
    a.applBolloEse = applBolloEse;
    return a;
}

scIva& AssicuraIva(scIve& ive, const QString& chiave, const AttributiIva& attributi)
{
    // The attributes count only when the line is created: a later call with the same key returns
    // the line as it is and ignores them.
    if (!ive.obEsiste(chiave)) {
        ive.AddIva(chiave);
        scIva& nuova = ive.ogIva(chiave);
        nuova.osDescrizione = attributi.descrizione;
        nuova.osDescrLunga = attributi.descrLunga;
        nuova.osDescrMemo = attributi.descrMemo;
        nuova.osTipoIva = attributi.tipoIva;
        nuova.odAliquota = attributi.aliquota;
        nuova.obIvaEsente = attributi.esente;
        nuova.osApplBolloEse = attributi.applBolloEse;
        return nuova;
    }
    return ive.ogIva(chiave);
}

void AssicuraConto(scIva& riga, const QString& conto, const QString& centro, const QString& competenza)
{
    // A new account is born with this item, so adding the item as well would be one step too many.
    // The item can be looked for only once the account is known to exist.
    if (!riga.obCPEsiste(conto))
        riga.AddControP(conto, centro, competenza);
    else if (!riga.obCdcCompEsiste(conto, centro, competenza))
        riga.AddCdcComp(conto, centro, competenza);
}

void Aggiungi(scIva& riga, Currency ImportiIva::*membro, const QString& conto, const QString& centro,
              const QString& competenza, Currency importo)
{
    // The same amount goes to the line, the account and the item, so that for amounts booked this
    // way the items add up to their account and the accounts to the line. AssicuraConto must have
    // run for the same three keys.
    riga.*membro += importo;
    scControP& contropartita = riga.ogControp(conto);
    contropartita.*membro += importo;
    contropartita.ogCdcComp(centro, competenza).*membro += importo;
}

}  // namespace Piede
