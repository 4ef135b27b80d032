/*
 * Keeps the last purchase cost of an article from a supplier, in the ArticoliFor row for that
 * article, its levels and the supplier's account. AggArticoliFor takes a movement row, finds the
 * stored row through CondizioneFor, adds to the unit value the share of expenses worked out by
 * QuotaSpeseRiga, and then updates the row found or inserts a new one. The account, the date and
 * the expenses come from r.tes, the article, quantities and values from r.riga.
 */
#include "engines/stock/effettoriga.h"
#include "frame/arith/confronta_importi.h"
#include "frame/arith/impostazioni_arith.h"

#include <QDate>

using namespace Mag;

// The result is the expense for one unit, not for the whole row, so the caller can add it straight
// to a unit value.
double QuotaSpeseRiga(const QString& psRipartSpese, double pdImportoSpese, double pdTotMov, const QString& psPercVal,
                      double pdQta, double pdValTotale, double pdValUnitario)
{
    double importo = pdImportoSpese;
    QString modo = psPercVal;
    // A negative amount is made positive and read the other way: -5 with "V" becomes 5 per cent,
    // -5 with any other mode becomes an amount of 5 to share out.
    if (pdImportoSpese < 0) {
        importo = -pdImportoSpese;
        modo = Uguale(psPercVal, "V") ? QStringLiteral("P") : QStringLiteral("V");
    }
    const bool perQuantita = Uguale(psRipartSpese, "Q");
    // The zero tests on the total and the quantity keep the divisions below from a zero divisor;
    // they stop the percentage case too.
    if ((!perQuantita && !Uguale(psRipartSpese, "V")) || ConfrontaImporti(importo, 0.0, -8) == 0
        || ConfrontaImporti(pdTotMov, 0.0, -8) == 0 || pdQta == 0)
        return 0;
    double quota = 0;
    if (Uguale(modo, "P")) {
        quota = importo * pdValUnitario / 100;
    } else {
        const double base = perQuantita ? pdQta : pdValTotale;
        // An expense of 30 on a movement total of 300, for a row worth 100 with quantity 5, gives
        // 100 / 300 * 30 / 5 = 2 a unit. So pdTotMov has to be a total of quantities under "Q" and
        // of values under "V".
        quota = base / pdTotMov * importo / pdQta;
    }
    return Arr(quota, giDecPrezziEuro);
}

QString CondizioneFor(const RigaInLavoro& r, const Livelli& livelli, const QString& prefisso)
{
    const Riga& tes = r.tes;
    // The text of Filtro follows the article literal directly, so it has to bring its own leading
    // And. The prefix goes before each column named here, for use in a statement with more than
    // one table.
    return prefisso + QStringLiteral("Articolo = ") + r.contesto.Lit(Txt(r.riga, QStringLiteral("Articolo")), TipoTesto)
           + livelli.Filtro(r.contesto, prefisso) + QStringLiteral(" And ") + prefisso + QStringLiteral("GruppoFor = ")
           + r.contesto.Lit(Txt(tes, QStringLiteral("GruppoCliFor")), TipoTesto) + QStringLiteral(" And ") + prefisso
           + QStringLiteral("MastroFor = ") + r.contesto.Lit(Txt(tes, QStringLiteral("MastroCliFor")), TipoTesto)
           + QStringLiteral(" And ") + prefisso + QStringLiteral("ContoFor = ")
           + r.contesto.Lit(Txt(tes, QStringLiteral("ContoCliFor")), TipoTesto);
}

int AggArticoliFor(RigaInLavoro& r, double pdTotMov, const QString& psPercVal, const Prelettura& letta)
{
    const Riga& tes = r.tes;
    const double valUnitario = Num(r.riga, QStringLiteral("ValUnitario"));
    if (valUnitario <= 0 || Num(r.riga, QStringLiteral("QtaAggMag")) < 0) return 0;
    const int numLivelli = Int(r.riga, QStringLiteral("FlagLivLis"));
    const Livelli livelli = r.Livello() ? LivelliCerca(r.contesto, numLivelli, Val(r.riga, QStringLiteral("Livello1")),
                                                       Val(r.riga, QStringLiteral("Livello2")), false, false)
                                        : LivelliCerca(r.contesto, numLivelli, QString(), QString(), true, false);
    const QString articolo = Txt(r.riga, QStringLiteral("Articolo"));
    const QString condizione = CondizioneFor(r, livelli);
    // When letta.letta is set the read has already been done, and an empty letta.riga then means
    // that no row exists, not that it must be looked for.
    const auto trovata = letta.letta
                             ? letta.riga
                             : LeggiRiga(r.contesto, QStringLiteral("Select * from ArticoliFor Where ") + condizione);
    const QDate dataReg = UtilComuni::ConvData(Val(tes, QStringLiteral("DataReg")));
    if (trovata) {
        const QDate ultimo = UtilComuni::ConvData(Val(*trovata, QStringLiteral("DataUltAcq")));
        // A movement older than the stored purchase leaves the cost alone; one of the same date
        // replaces it.
        if (ultimo != UtilComuni::DataVuota() && dataReg < ultimo) return 0;
    }
    const double quota = QuotaSpeseRiga(
        Txt(tes, QStringLiteral("RipartSpese")), Num(tes, QStringLiteral("ImportoSpese")), pdTotMov, psPercVal,
        Num(r.riga, QStringLiteral("Qta")), Num(r.riga, QStringLiteral("ValTotale")), valUnitario);
    const CampiLetterali dati{{QStringLiteral("Moneta"), r.contesto.Lit(Txt(tes, QStringLiteral("Moneta")), TipoTesto)},
                              {QStringLiteral("CostoUltimo"), r.contesto.Lit(valUnitario + quota, TipoDouble)},
                              {QStringLiteral("UltUM"), r.contesto.Lit(Txt(r.riga, QStringLiteral("UM")), TipoTesto)},
                              {QStringLiteral("DataUltAcq"), r.contesto.Lit(dataReg, TipoData)}};
    if (trovata) {
        Aggiorna(r.contesto, QStringLiteral("ArticoliFor"), dati, condizione);
    } else {
        // These key columns must hold the same values as the condition above, or the next movement
        // would not find this row and would insert another.
        CampiLetterali valori{
            {QStringLiteral("Articolo"), r.contesto.Lit(articolo, TipoTesto)},
            {QStringLiteral("Livello1"), r.contesto.Lit(livelli.l1, TipoTesto)},
            {QStringLiteral("Livello2"), r.contesto.Lit(livelli.l2, TipoTesto)},
            {QStringLiteral("GruppoFor"), r.contesto.Lit(Txt(tes, QStringLiteral("GruppoCliFor")), TipoTesto)},
            {QStringLiteral("MastroFor"), r.contesto.Lit(Txt(tes, QStringLiteral("MastroCliFor")), TipoTesto)},
            {QStringLiteral("ContoFor"), r.contesto.Lit(Txt(tes, QStringLiteral("ContoCliFor")), TipoTesto)}};
        valori << dati;
        Inserisci(r.contesto, QStringLiteral("ArticoliFor"), valori);
    }
    return 0;
}
