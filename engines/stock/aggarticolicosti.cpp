/*
 * Applies one stock movement row to the cost record of an article for a year and a pair of levels,
 * or takes it back when the mode is "D". Changes go through a small recorder that alters the
 * values in memory and notes the columns touched, so later steps read what earlier ones set and
 * only changed columns are stored. The order is weighted average, last cost with the price lists
 * fed from it, highest cost, purchase or sales totals, then the QtaMedioC sums. One update or
 * insert at the end writes the record. A reversal corrects the totals but does not recompute the
 * average, the last cost or the highest cost.
 */
#include "engines/stock/effettoriga.h"
#include "engines/stock/progressiviarticolo.h"
#include "frame/arith/confronta_importi.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/config/configurazione.h"

#include <QDate>
#include <algorithm>

using namespace Mag;

namespace {

// The cost record's values as they are being changed, and the columns changed.
struct Record {
    const ContestoAzienda& contesto;
    // Refers to the caller's own record, so the values set here remain in RecCosti after the call.
    Riga& valori;
    CampiLetterali modifiche;
    double Num(const char* colonna) const { return Mag::Num(valori, QLatin1String(colonna)); }
    void Imposta(const char* colonna, const QVariant& valore, int tipo)
    {
        // A column set twice keeps one entry with the latest literal; otherwise it would appear
        // twice in the statement. This happens when the average is computed and then replaced by
        // its fallback.
        const QString nome = QLatin1String(colonna);
        valori.insert(nome, valore);
        const QString letterale = contesto.Lit(valore, tipo);
        for (auto& voce : modifiche) {
            if (voce.first == nome) {
                voce.second = letterale;
                return;
            }
        }
        modifiche.append({nome, letterale});
    }
    void Imposta(const char* colonna, double valore) { Imposta(colonna, valore, TipoDouble); }
};

// Direction of the row for the averages, whatever the mode: a load counts +1
// (-1 with Segno "-"), an unload -1 with Segno "+" and +1 otherwise; 0 neither.
int Direzione(const QString& carScar, const QString& segno)
{
    if (Uguale(carScar, "C")) return segno == QLatin1String("-") ? -1 : 1;
    if (Uguale(carScar, "S")) return segno == QLatin1String("+") ? -1 : 1;
    return 0;
}

}  // namespace

// Any psModo other than "D" applies the row. The stock must already include the row, with
// pdDeltaGiac as the change it made, because the earlier stock is found by subtraction. A
// piDirMedio of 0 leaves the QtaMedioC sums alone.
void AggArticoliCosti(const QString& psModo, RigaInLavoro& r, RecCosti& costi, double pdDeltaGiac, int piDirMedio,
                      double pdBaseRipart, const QString& psMetodoRipart)
{
    const Riga& tes = r.tes;
    const bool applica = psModo != QLatin1String("D");
    // With no record there is nothing to take back, so a reversal must not create one.
    if (!costi.esiste && !applica) return;
    const QString articolo = Txt(r.riga, QStringLiteral("Articolo"));
    const QVariant& anno = r.testata.anno;
    Record rec{r.contesto, costi.valori, {}};

    const QString& carScar = r.testata.carScar;
    const QString& segno = r.testata.segno;
    const QString& tipoMov = r.testata.tipoMov;
    const int d = Direzione(carScar, segno);
    ValoriMov& v = r.valori;
    const QDate& dataReg = r.testata.dataReg;

    // A quantity of 0 is let in on purpose: such a row changes the value of the stock. Negative
    // quantities leave the average untouched.
    if (r.testata.aggMedioPon && d != 0 && v.gdQtaMov >= 0) {
        if (!applica) {
            // The average keeps its figure and is only flagged; nothing in this function sets the
            // flag back.
            rec.Imposta("CMPValido", QStringLiteral("N"), TipoTesto);
        } else {
            // An opening-values movement makes the average unreliable when it
            // disagrees with the replaced opening value per unit.
            if (Uguale(tipoMov, "V") && v.gdQtaInizialePrec != 0 && rec.Num("MedioPonderale") != 0
                && Arr(rec.Num("MedioPonderale"), giDecPrezziEuro)
                       != Arr(v.gdValInizialePrec / v.gdQtaInizialePrec, giDecPrezziEuro))
                rec.Imposta("CMPValido", QStringLiteral("N"), TipoTesto);
            const double g = ProgressiviArticolo(r.contesto, articolo, anno.toInt(), QVariant(), costi.livelli.l1,
                                                 costi.livelli.l2, nullptr, nullptr, nullptr, QStringLiteral("G"));
            // Stock before the row. With 15 pieces now and a change of 5, p is 10; an old average
            // of 5.00 and a load of 5 at 8.00 give (5 * 10 + 8 * 5) / 15 = 6.00.
            const double p = g - pdDeltaGiac;
            const bool positiva = ConfrontaImporti(g, 0.0, -8) == 1;
            if (positiva) {
                // Without a quantity the row's whole value is used: adding 20 to 10 unchanged
                // pieces at 5.00 gives (50 + 20) / 10 = 7.00.
                const double aggLire = v.gdQtaMov > 0 ? d * v.gdValUnitLireMov * v.gdQtaMov : d * v.gdValLireMov;
                const double aggEuro = v.gdQtaMov > 0 ? d * v.gdValUnitEuroMov * v.gdQtaMov : d * v.gdValEuroMov;
                rec.Imposta("MedioPonderaleLire",
                            Arr((rec.Num("MedioPonderaleLire") * p + aggLire) / g, giDecPrezziLire));
                rec.Imposta("MedioPonderale", Arr((rec.Num("MedioPonderale") * p + aggEuro) / g, giDecPrezziEuro));
            }
            // Runs after the formula and so also catches a result of zero or less. The average
            // then restarts from the row's unit cost, held at 0 or above: with a positive cost, a
            // direction of -1 gives 0. Each currency is judged by its own average.
            if (rec.Num("MedioPonderaleLire") <= 0 || g <= 0)
                rec.Imposta("MedioPonderaleLire", std::max(d * v.gdValUnitLireMov, 0.0));
            if (rec.Num("MedioPonderale") <= 0 || g <= 0)
                rec.Imposta("MedioPonderale", std::max(d * v.gdValUnitEuroMov, 0.0));
        }
    }

    // Shared by the last and the highest cost. Reversals are excluded, so neither figure goes back
    // when a row is removed.
    const bool costoValido = applica && d != 0 && v.gdValUnitEuroMov != 0 && v.gdQtaMov > 0;
    if (costoValido && r.testata.aggCostoUlt) {
        // An empty date of the last cost counts as earlier than any date.
        const QDate dataCosto = UtilComuni::ConvData(Val(costi.valori, QStringLiteral("DataCostoUltimo")));
        // A row of the same day replaces the last cost, while one entered late with an earlier
        // date does not, and then the price lists are not touched either.
        if (dataCosto == UtilComuni::DataVuota() || dataReg >= dataCosto) {
            rec.Imposta("DataCostoUltimo", dataReg, TipoData);
            rec.Imposta("CostoUltimoLire", v.gdValUnitLireMov);
            // The share of expenses goes into the euro cost only; the lire cost and both price
            // lists get the plain unit value.
            const double quota =
                QuotaSpeseRiga(Txt(tes, QStringLiteral("RipartSpese")), Num(tes, QStringLiteral("ImportoSpese")),
                               pdBaseRipart, psMetodoRipart, Num(r.riga, QStringLiteral("Qta")),
                               Num(r.riga, QStringLiteral("ValTotale")), v.gdValUnitEuroMov);
            rec.Imposta("CostoUltimo", v.gdValUnitEuroMov + quota);
            const QString listino = Txt(r.riga, QStringLiteral("ListDaAgg"));
            if (!UtilComuni::Vuoto(listino)) {
                AggListinoDaCosto(r.contesto, articolo, costi.livelli.l1, costi.livelli.l2, listino, dataReg,
                                  v.gdValUnitEuroMov, v.gdValUnitLireMov, QString(), QString(), QString(), QString(),
                                  QString(), QString());
            }
            const QString listinoClie = Txt(r.riga, QStringLiteral("ListDaAggClie"));
            // This second list is updated with the account in the movement's header and the order
            // setting, which the first call leaves empty.
            if (!UtilComuni::Vuoto(listinoClie)) {
                const QString ordine = LeggiParametro(r.contesto.menu, QStringLiteral("Magazzino"),
                                                      QStringLiteral("ListVenDaAggOrd"), QString())
                                           .toString()
                                           .trimmed();
                AggListinoDaCosto(r.contesto, articolo, costi.livelli.l1, costi.livelli.l2, listinoClie, dataReg,
                                  v.gdValUnitEuroMov, v.gdValUnitLireMov, QString(), QString(), ordine,
                                  Txt(tes, QStringLiteral("GruppoCliFor")), Txt(tes, QStringLiteral("MastroCliFor")),
                                  Txt(tes, QStringLiteral("ContoCliFor")));
            }
        }
    }

    if (costoValido && (r.testata.aggCostoUlt || r.testata.aggMedioPon || r.testata.aggMedioCar)) {
        // The comparison is strict, so an equal cost keeps the date on which the maximum was first
        // reached.
        if (v.gdValUnitEuroMov > rec.Num("CostoPiu")) {
            rec.Imposta("DataCostoPiu", dataReg, TipoData);
            rec.Imposta("CostoPiuLire", v.gdValUnitLireMov);
            rec.Imposta("CostoPiu", v.gdValUnitEuroMov);
        }
    }

    int t = applica ? 1 : -1;
    const QString& acqVen = r.testata.acqVen;
    // Captures t by reference, so the sign changes made below, before each call, take effect.
    auto totali = [&](const char* qta, const char* lire, const char* euro) {
        rec.Imposta(qta, Arr(rec.Num(qta) + t * v.gdQtaMov, giNumDecQta));
        rec.Imposta(lire, Arr(rec.Num(lire) + t * v.gdValLireMov, giDecImportiLire));
        rec.Imposta(euro, Arr(rec.Num(euro) + t * v.gdValEuroMov, giDecImportiEuro));
    };
    if (Uguale(acqVen, "A")) {
        // These are the rows that lower purchases. Applying a load of 3 with "-" subtracts 3, and
        // reversing it adds 3 back, because the flip acts on the sign already set by the mode.
        if ((Uguale(carScar, "C") && segno == QLatin1String("-"))
            || (Uguale(carScar, "S") && segno == QLatin1String("+")))
            t = -t;
        totali("QtaAcquisti", "ValAcquistiLire", "ValAcquisti");
    } else if (Uguale(acqVen, "V")) {
        // The mirror of purchases: an unload of 4 with "+" adds 4 to the quantity sold, a load of
        // 4 with "+" subtracts 4.
        if ((Uguale(carScar, "C") && segno == QLatin1String("+"))
            || (Uguale(carScar, "S") && segno == QLatin1String("-")))
            t = -t;
        totali("QtaVenduto", "ValVendutoLire", "ValVenduto");
    }

    if (piDirMedio != 0) {
        // Only a "V" row replaces an earlier opening value, which is taken out as the new one goes
        // in: from 10 to 12 with direction 1, QtaMedioC grows by 12 - 10 = 2. For other types the
        // old values are zeroed in the row in progress itself, not in a copy.
        if (!Uguale(tipoMov, "V")) {
            v.gdQtaInizialePrec = 0;
            v.gdValInizialePrec = 0;
            v.gdValInizialeLirePrec = 0;
        }
        rec.Imposta("QtaMedioC",
                    Arr(rec.Num("QtaMedioC") + piDirMedio * v.gdQtaMov - v.gdQtaInizialePrec, giNumDecQta));
        rec.Imposta(
            "ValMedioCLire",
            Arr(rec.Num("ValMedioCLire") + piDirMedio * v.gdValLireMov - v.gdValInizialeLirePrec, giDecImportiLire));
        rec.Imposta("ValMedioC",
                    Arr(rec.Num("ValMedioC") + piDirMedio * v.gdValEuroMov - v.gdValInizialePrec, giDecImportiEuro));
    }

    if (costi.esiste) {
        // A row that changes none of its costs (a reversal whose causal keeps no totals) writes nothing.
        if (rec.modifiche.isEmpty()) return;
        const QString condizione = QStringLiteral("Anno = ") + r.contesto.Lit(anno, TipoIntero)
                                   + QStringLiteral(" And Articolo = ") + r.contesto.Lit(articolo, TipoTesto)
                                   + costi.livelli.Filtro(r.contesto);
        Aggiorna(r.contesto, QStringLiteral("ArticoliCosti"), rec.modifiche, condizione);
    } else {
        // Reached only when applying, since a reversal without a record has already returned. The
        // key columns come first, and the row is inserted even if no cost changed.
        CampiLetterali valori{{QStringLiteral("Anno"), r.contesto.Lit(anno, TipoIntero)},
                              {QStringLiteral("Articolo"), r.contesto.Lit(articolo, TipoTesto)},
                              {QStringLiteral("Livello1"), r.contesto.Lit(costi.livelli.l1, TipoTesto)},
                              {QStringLiteral("Livello2"), r.contesto.Lit(costi.livelli.l2, TipoTesto)}};
        valori << rec.modifiche;
        Inserisci(r.contesto, QStringLiteral("ArticoliCosti"), valori);
        // Lets the next row that uses this record update it instead of inserting the same key
        // again.
        costi.esiste = true;
    }
}
