#pragma once

#include <QString>

class Avanzamento;
struct ContestoAzienda;

// Sets the unload unit values of the detail rows of level-managed articles
// (a non-empty LivGruppo1) to the quantity-weighted mean of the unload values
// of their level rows: movement `plNumReg` of `piAnno` (-1: every movement of
// the year), articles from `psArticoloDa` to `psArticoloA` (blank: no bound).
// Runs outside any transaction; a failure raises ErroreRuntime.
void AggValoriScarico(const ContestoAzienda& contesto, Avanzamento& pgAvanz, int piAnno, long plNumReg,
                      const QString& psArticoloDa, const QString& psArticoloA);

// Total quantity ("Q") or value ("V") of a movement's detail rows in
// "MovMagDett" + `psSuffisso`; 0 for any other code. A sum that cannot be
// read raises its error: the posting that shares the expenses on it stops
// before any row, instead of sharing them on 0.
double TotaliMov(const ContestoAzienda& contesto, const QString& psRipartSpese, int piAnno, long plNumReg,
                 const QString& psSuffisso);
