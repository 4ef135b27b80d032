/*
 * Recomputes the unload values of movement rows from their level rows, and separately totals the
 * quantity or value of a movement. AggValoriScarico selects the detail rows in movement order,
 * reads the level sums once when the movement changes, and updates each detail row with the mean
 * found under its RigLiv. TotaliMov shares no state with it and only reads.
 */
#include "engines/stock/valoriscarico.h"

#include "engines/stock/datimag.h"
#include "frame/arith/impostazioni_arith.h"
#include "platform/progress/avanzamento.h"

#include <QHash>
#include <optional>

using namespace Mag;

void AggValoriScarico(const ContestoAzienda& contesto, Avanzamento& pgAvanz, int piAnno, long plNumReg,
                      const QString& psArticoloDa, const QString& psArticoloA)
{
    // The same test of "has levels" as the row effect: a blank LivGruppo1 means none.
    QString sql = QStringLiteral(
                      "Select MovMagDett.Anno, MovMagDett.NumReg, MovMagDett.RigReg, MovMagDett.RigLiv "
                      "FROM (MovMagDett INNER JOIN Articoli ON MovMagDett.Articolo = Articoli.Articolo) "
                      "INNER JOIN MovMagTes ON MovMagDett.NumReg = MovMagTes.NumReg AND MovMagDett.Anno = "
                      "MovMagTes.Anno Where MovMagDett.Anno = ")
                  + contesto.Lit(piAnno, TipoIntero)
                  + QStringLiteral(" AND Articoli.LivGruppo1 Is Not Null AND TRIM(Articoli.LivGruppo1) <> ''");
    // The filters are optional and add up. Both article bounds are included and compared in the
    // database's text order, so "A1" to "A2" takes in "A15" as well.
    if (plNumReg != -1)
        sql += QStringLiteral(" and MovMagDett.NumReg = ") + contesto.Lit(static_cast<qlonglong>(plNumReg), TipoLungo);
    if (!psArticoloDa.trimmed().isEmpty())
        sql += QStringLiteral(" and MovMagDett.Articolo >= ") + contesto.Lit(psArticoloDa.trimmed(), TipoTesto);
    if (!psArticoloA.trimmed().isEmpty())
        sql += QStringLiteral(" and MovMagDett.Articolo <= ") + contesto.Lit(psArticoloA.trimmed(), TipoTesto);
    const QList<Riga> righe =
        LeggiRighe(contesto, sql + QStringLiteral(" Order By MovMagDett.NumReg, MovMagDett.RigReg"));
    const QString titolo = QStringLiteral("Aggiornamento valori scarico");
    pgAvanz.Inizia(righe.size(), titolo);
    long posizione = 0;
    // The sums of the level rows, read once per movement for all its rows.
    struct Somme {
        double costoLire = 0;
        double costo = 0;
        double qtaTot = 0;
    };
    // Holds the sums of the current movement only, by RigLiv. It works as a cache because the rows
    // come ordered by NumReg, which keeps those of one movement together.
    QHash<qlonglong, Somme> somme;
    std::optional<qlonglong> movimento;
    for (const Riga& riga : righe) {
        pgAvanz.Avanza(++posizione);
        const qlonglong numReg = Val(riga, QStringLiteral("NumReg")).toLongLong();
        // The empty optional differs from any number, so the first row also loads its sums.
        if (movimento != numReg) {
            movimento = numReg;
            // RigLiv identifies a row only within its movement, so the sums of the previous one
            // must go or they could be taken for this one's.
            somme.clear();
            // A level row with a positive quantity counts as value times quantity, any other with
            // its bare value. Quantities 2 at 10 and 3 at 20 give Costo 80 and QtaTot 5.
            for (const Riga& gruppo : LeggiRighe(
                     contesto,
                     QStringLiteral(
                         "Select RigLiv, sum(CASE WHEN QtaAggMag > 0 THEN ValScaricoLire * QtaAggMag ELSE "
                         "ValScaricoLire END) as CostoLire, "
                         "sum(CASE WHEN QtaAggMag > 0 THEN ValScarico * QtaAggMag ELSE ValScarico END) as Costo, "
                         "sum(QtaAggMag) as QtaTot from MovMagLiv Where ")
                         + ChiaveMov(contesto, piAnno, numReg) + QStringLiteral(" Group By RigLiv"))) {
                // A null RigLiv would convert to 0 and pass for the sums of a row numbered 0.
                if (Nullo(gruppo, QStringLiteral("RigLiv"))) continue;
                somme.insert(Val(gruppo, QStringLiteral("RigLiv")).toLongLong(),
                             {Num(gruppo, QStringLiteral("CostoLire")), Num(gruppo, QStringLiteral("Costo")),
                              Num(gruppo, QStringLiteral("QtaTot"))});
            }
        }
        // A detail row without level rows (or without a level link) sums to zero.
        const QVariant rigLiv = Val(riga, QStringLiteral("RigLiv"));
        const Somme s = rigLiv.isNull() || !rigLiv.isValid() ? Somme() : somme.value(rigLiv.toLongLong());
        // Costo 80 over a quantity of 5 gives 16, rounded to the decimals set for each currency.
        // With a total quantity of 0 there is no mean to take: the sum is used as it is, without
        // division or rounding.
        const double lire = s.qtaTot == 0 ? s.costoLire : Arr(s.costoLire / s.qtaTot, giDecImportiLire);
        const double euro = s.qtaTot == 0 ? s.costo : Arr(s.costo / s.qtaTot, giDecImportiEuro);
        // The update is made even when the sums are zero, so a detail row without level rows has
        // its earlier values replaced by 0.
        Aggiorna(contesto, QStringLiteral("MovMagDett"),
                 {{QStringLiteral("ValScaricoLire"), contesto.Lit(lire, TipoDouble)},
                  {QStringLiteral("ValScarico"), contesto.Lit(euro, TipoDouble)}},
                 ChiaveMov(contesto, piAnno, numReg) + QStringLiteral(" AND RigReg = ")
                     + contesto.Lit(Val(riga, QStringLiteral("RigReg")), TipoLungo));
    }
    pgAvanz.Chiudi();
}

double TotaliMov(const ContestoAzienda& contesto, const QString& psRipartSpese, int piAnno, long plNumReg,
                 const QString& psSuffisso)
{
    const bool quantita = Uguale(psRipartSpese, "Q");
    // An unknown code returns before the query, so it costs no read and cannot raise a database
    // error.
    if (!quantita && !Uguale(psRipartSpese, "V")) return 0;
    // The suffix picks another table with the same columns, and both sums are read whichever of
    // them is wanted.
    const auto somme =
        LeggiRiga(contesto, QStringLiteral("Select sum(Qta) as TotQta, Sum(ValTotale) as TotVal From MovMagDett")
                                + psSuffisso + QStringLiteral(" Where ") + ChiaveMov(contesto, piAnno, plNumReg));
    if (!somme) return 0;
    return Num(*somme, quantita ? QStringLiteral("TotQta") : QStringLiteral("TotVal"));
}
