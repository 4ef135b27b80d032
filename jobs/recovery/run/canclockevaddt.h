#pragma once

#include <QString>

class StatoRipristino;

// The end of the recovery of a DDT-to-invoice run: the stock movements of
// the selected DDT (its child lock rows "E", when the row shows one) are
// undone one by one with RipriMovDdt, then the run's DDT lock rows of
// `utente` are deleted, each only once no child lock row is left under it,
// so that no movement lock is left without its DDT. Movement locks already
// gone, or a movement that cannot be undone, stop it with miEsitoPasso 1
// (after the reader's notice, or "Errore nella cancellazione dei mov. di
// magazzino:" and the errors) and the DDT rows stay.
void CancLockEvaDDT(StatoRipristino& stato, const QString& utente);
