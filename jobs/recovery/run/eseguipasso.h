#pragma once

#include "jobs/recovery/run/statoripristino.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The dispatcher of the recovery dialogs: the start of a run, the choice of
// the step by the selected row's job code and document phase, and the step.
// What follows the step (the list, the progress window, the closing notice)
// is the dialog's.

// Starts a run on `riga`, the row selected in the list: resets the state,
// takes the row's job code, phases, year and number, and in the invoice
// dialog opens the invoice header in ggGestRs() (msRsTestata) and reads its
// flags; a missing invoice leaves the flags false. A failing read raises
// ErroreRuntime.
void PreparaCorsa(StatoRipristino& stato, const RigaGiornale& riga);

// The step the decision tables give for a job code and a document phase
// (codes compared trimmed and without case), with its argument bound.
struct PassoRipristino {
    QString nome;  // the step's name, "RiprDocCrea"
    std::function<void(StatoRipristino&)> esegui;
};
std::optional<PassoRipristino> PassoDi(DialogoRipristino dialogo, const QString& gestione, const QString& statoDoc);

// One entry of the invoice and DDT dialogs' decision tables, as data: the
// dialog, the job code, the document phases it takes (empty: any phase) and
// the step's name. The DDT dialog's orphan row (RiprMancaPadre, run whatever
// the row's job code and phase) has no code and the flag `orfano`.
struct RamoPasso {
    DialogoRipristino dialogo = DialogoRipristino::Fatture;
    QString gestione;
    QStringList fasi;
    QString passo;
    bool orfano = false;
};
// Every entry, read from the tables PassoDi and EseguiPasso look up, dialog
// by dialog in the order they are looked up: the step of a row is that of
// the first entry of its dialog that takes its job code and its phase.
QList<RamoPasso> RamiPasso();

// Runs the step of the prepared run under its claim (presapasso.h: refused,
// with miEsitoPasso 1, while another program runs or claims the job; the
// phase read again): in the DDT dialog an orphan row's RiprMancaPadre,
// otherwise the decision tables' step of the phase the job has reached, if
// any; after the step for phase "U" the notice asking to delete the
// duplicate's header. Errors of the step reach the caller.
void EseguiPasso(StatoRipristino& stato);

// Closes the invoice header of the run.
void ChiudiTestata(StatoRipristino& stato);
