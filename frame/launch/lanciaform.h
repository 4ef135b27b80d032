#pragma once

#include <QString>
#include <QVariant>

class JobForm;

// Opens the job of a job name (blanks around it and case ignored): loads and
// shows its form, or brings it forward when it is already open. A name that
// is not one of the seventeen job names, or whose form this program does not
// have, is reported with "La form richiesta e' inesistente" and the program
// closes. The fresh-launch flag is True for the start-up and "attiva".
void LanciaForm(const QString& nomeLavoro, bool nuovoLancio, const QString& chiaveSec, const QString& chiaveLancia,
                const QString& chiaveSecLancia, const QString& paramLancia);
// Loads and shows `form` (or brings it forward); True when it was shown.
bool LanciaMaschera(JobForm& form, const QString& nomeLavoro, bool nuovoLancio, const QString& chiaveSec,
                    const QString& chiaveLancia, const QString& chiaveSecLancia, const QString& paramLancia);
// Shows a message in the system message box and, when asked, closes the program.
void MessaggioEChiudi(const QString& messaggio, const QVariant& stile = QVariant(), bool chiudi = false);

// Event of the main form's TimVarie: gives the focus to the job window once.
void timVarie_Timer();
