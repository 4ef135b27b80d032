/*
 * Rounds a price to the step of the band it falls in, or to the currency's amount decimals when
 * the table gives no bands. The first call for a currency loads its table into the global lists,
 * and later calls find the flag set and use those lists directly. The band search depends on the
 * rows being in ascending order of FinoA, which the query provides.
 */
#include "frame/arith/arrotonda_prezzo.h"

#include "frame/arith/esatta.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

namespace {

const QString Nessuno = QStringLiteral("Nessuno");

// One price-rounding table as read: bounds, steps and modes.
struct TabellaArrotondamento {
    // References to the global lists and flag, so that Carica fills the globals themselves and the
    // result outlives the call.
    QList<double>& finoA;
    QList<double>& valArrot;
    QStringList& tipoArrot;
    int& caricata;
};

TabellaArrotondamento Tabella(bool lire)
{
    if (lire) return {gdFinoALire, gdValArrotLire, gsTipoArrotLire, giArrotLireCaricata};
    return {gdFinoAEuro, gdValArrotEuro, gsTipoArrotEuro, giArrotEuroCaricata};
}

void Carica(const ContestoAzienda& contesto, const QString& nomeTabella, TabellaArrotondamento& tabella)
{
    // The three lists are parallel, one entry per row at the same index, and are emptied together
    // before reading.
    tabella.finoA.clear();
    tabella.valArrot.clear();
    tabella.tipoArrot.clear();
    RecDat recDat;
    const QString rs = recDat.Open(
        *contesto.db, contesto.connessione, QString(),
        QStringLiteral("Select * from") + u' ' + nomeTabella + QStringLiteral(" Order By FinoA"), false, RsSolaLettura);
    for (; !recDat.Eof(rs); recDat.MoveNext(rs)) {
        tabella.finoA.append(UtilComuni::ConvDouble(recDat.Value(rs, QStringLiteral("FinoA"))));
        tabella.valArrot.append(UtilComuni::ConvDouble(recDat.Value(rs, QStringLiteral("ValArrot"))));
        tabella.tipoArrot.append(recDat.Value(rs, QStringLiteral("TipoArrot")).toString());
    }
    recDat.Close(rs);
    // This marker gives first() an element to read in ArrotondaPrezzo; bounds and steps stay
    // empty.
    if (tabella.tipoArrot.isEmpty()) tabella.tipoArrot.append(Nessuno);
    // Set last, so that an exception while reading leaves the flag as it was and the next call
    // reads the table again.
    tabella.caricata = 1;
}

}  // namespace

double ArrotondaPrezzo(const ContestoAzienda& contesto, double valore, const QString& tabella)
{
    const bool lire = tabella.compare(u"L", Qt::CaseInsensitive) == 0;
    TabellaArrotondamento t = Tabella(lire);
    if (t.caricata != 1) Carica(contesto, lire ? QStringLiteral("ArrotLire") : QStringLiteral("ArrotEuro"), t);

    const Esatta::Decimale prezzo = Esatta::Da(valore);
    // Only the first mode is tested, so a first row holding this text also bypasses the bands.
    if (t.tipoArrot.first() == Nessuno) {
        const int decimali = lire ? giDecImportiLire : giDecImportiEuro;
        return Esatta::Come<double>(Esatta::Arrotondato(prezzo, decimali, Esatta::Modo::Vicino));
    }
    // Above every band the last band applies.
    qsizetype fascia = t.tipoArrot.size() - 1;
    // The first bound not below the price wins: with bounds 10 and 100, a price of 10 takes the
    // first band, 10,01 the second, and 250 keeps the last one preset above.
    for (qsizetype i = 0; i < t.finoA.size(); ++i) {
        if (Esatta::Confronta(Esatta::Da(t.finoA[i]), prezzo) >= 0) {
            fascia = i;
            break;
        }
    }
    const Esatta::Decimale passo = Esatta::Da(t.valArrot[fascia]);
    return Esatta::Come<double>(
        Arrotonda::ArrotondaMultiplo(prezzo, passo, 0, Arrotonda::ModoDaLettera(t.tipoArrot[fascia])));
}
