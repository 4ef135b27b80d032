#pragma once

#include "frame/core/contestoazienda.h"

#include <QString>
#include <string>
#include <vector>

// The work that the recovery's end-state tests stop halfway, on the
// program's company (lock recordsets in ggGestRs()), and the recovery run
// after it. Used in the test processes that are killed (ripristino_processo)
// and, stopped at a phase by OsservatoreFasi, in process on each engine.

constexpr int kAnnoModifica = 2024;
constexpr long kFatturaModificata = 37;

// Invoice 2024/37 of `righe` rows (a level row, a serial number, a lot and an
// e-invoice row each) beside invoice 2024/38 of three rows.
void GeneraFatture(const ContestoAzienda& contesto, int righe);
// DDT 2024/37 and 2024/38 likewise, without e-invoice rows.
void GeneraDdt(const ContestoAzienda& contesto, int righe);

// An edit of invoice 2024/37 through the staging tables, as the suite's entry
// programs play it: the staging copy (the last row deleted, row 1 changed),
// the lock and the phases "0", "9", "U", "7", "A", "P", then CopiaModifica.
void ModificaFattura(const ContestoAzienda& contesto);
// The same edit of DDT 2024/37, under its journal row "D".
void ModificaDdt(const ContestoAzienda& contesto);
// The edit from the copy-back on: the staged rows go live ("B", "8"), the
// lock goes, the staging set is emptied. `lock` stands on the invoice's
// journal row.
void CopiaModifica(const ContestoAzienda& contesto, QString& lock);

// An edit stopped right after the phase `fase`, the answers given to the
// recovery's questions, and how the recovery leaves the company: as before
// the edit or as after it.
struct FermoModifica {
    const char* fase;
    std::vector<int> risposte;
    enum { Prima, Modificata } fine;

    // The phase, and " Cancella" when the edit is abandoned.
    std::string Nome() const;
};
// Each phase of the edit resumed or abandoned, and the edit abandoned at "7".
const std::vector<FermoModifica>& FermiModifica();

// The journal row (tipo, 2024, numero) opened in ggGestRs(); the recordset's name.
QString ApriLock(const ContestoAzienda& contesto, const QString& tipo, long numero);

// Stock movement 2024/1: one staged row per article, `righe` rows, posted under its lock.
void PostaMovimento(const ContestoAzienda& contesto, long righe);
// Undoes movement 2024/1 as the recovery does (RipriMovDdt), when it has a
// lock; its error lines are thrown.
void AnnullaMovimento(const ContestoAzienda& contesto);

// The invoice dialog's recovery of invoice 2024/37, when it has a journal
// row; the questions go to the message service in place.
void RecuperaFattura(const ContestoAzienda& contesto);
// The DDT dialog's recovery of DDT 2024/37 likewise.
void RecuperaDdt(const ContestoAzienda& contesto);
