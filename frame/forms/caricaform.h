#pragma once

#include "frame/forms/risvid.h"

#include <QList>
#include <QString>

class JobForm;

// The opening and closing steps of every job dialog's Form_Load. CaricaForm
// (first): the company colours, the caption "title - company", the loading
// splash, the key preview, read-only mode from the launch option "RO", and the
// screen factor determined. FineCaricaForm (last, after the dialog's own
// set-up): the window state of the workstation, the splash closed and the
// screen scaling applied. The job dialogs call them with the defaults.
// A company that cannot be written opens every window all the same: what
// only reads runs there, and each run that writes refuses at its start
// (ControllaAziendaScrivibile).
void CaricaForm(JobForm& form, bool controlloSolaLettura = true, bool senzaSplash = false, bool scala = true,
                const QString& controlliDaNonColorare = QString());
void FineCaricaForm(JobForm& form, bool tieniSplash = false, bool scala = true,
                    const QList<SelezioneRisVid>& extra = {});

// The first step of a run that writes the company, as "&Ok" is pressed and
// before any question or check of the fields. On a company that cannot be
// written (MotivoSolaLettura) it shows "L'azienda non può essere modificata:
// <reason>." and, on a new line, `seguito` (by default, that the job will run
// once the company can be written), and answers false: the run does not
// start and the window stays open. A failing read is shown and answers false
// too. True when the company can be written (or no company is open).
bool ControllaAziendaScrivibile(const QString& seguito = QString());
