#pragma once

#include "frame/forms/risvid.h"

#include <QList>
#include <QString>

class JobForm;

// The opening and closing steps of every job dialog's Form_Load. CaricaForm
// (first): the company colours, the caption "title - company", a company that
// cannot be written refused (the load fails with error 3027 and the reason
// MotivoSolaLettura gives, so the job ends before any question), the loading
// splash, the key preview, read-only mode from the launch option "RO", and the
// screen factor determined. FineCaricaForm (last, after the dialog's own
// set-up): the window state of the workstation, the splash closed and the
// screen scaling applied. The job dialogs call them with the defaults.
void CaricaForm(JobForm& form, bool controlloSolaLettura = true, bool senzaSplash = false, bool scala = true,
                const QString& controlliDaNonColorare = QString());
void FineCaricaForm(JobForm& form, bool tieniSplash = false, bool scala = true,
                    const QList<SelezioneRisVid>& extra = {});
