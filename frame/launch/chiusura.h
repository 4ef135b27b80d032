#pragma once

#include <QList>
#include <QString>

class ErroreRuntime;
class JobForm;
class QWidget;

// The end of a job and of the process. A close attempt shows the main form
// with "Chiusura in corso", unloads every other window (the last loaded
// first, the lookup windows at the end), disconnects from the menu and
// unloads the main form, after which the process ends. An attempt that a
// window prevents (a modal window open, a job form refusing to unload) leaves
// everything loaded; the timer of the main form tries again every 100
// milliseconds until the close goes through, so that a requested close never
// leaves a hidden process behind.

// Why the last close attempt failed ("Maschera Modal"); empty while none did.
inline QString gsMotivoNonChiuso;

// Called by a job form's unload once it had loaded: hands control back to the
// launching program (or brings the menu forward), schedules the close and
// tells the menu that the job window ended.
void FineMaschera(JobForm& form, bool restituisci);
void RitornaAChiamante(const QString& chiave, const QString& chiaveSec, const QString& param);
// True: one attempt now (retried by the timer when it fails); False: the
// deferred close through the timer.
void ChiudiProgramma(bool subito);
// The close without unloading the forms first, on the next tick of the timer.
bool ChiudiSubito();
// One attempt of kind `tipoChiusura` (reset to 0): True when the program closed.
bool TentaChiusura(int& tipoChiusura);
// Shows the main form, closes every other window, disconnects from the menu
// and unloads the main form; False, with everything left loaded, when a
// window prevents it.
bool PreparaChiusura();
// Unloads every form except the main one, the last loaded first; the lookup
// windows ("Aiuto") are closed at the end. False when a form refused.
bool ChiudiFinestreAiuto(const QString& captionPrincipale = QString());
void ScollegaMenu();
// Disconnects from the menu when asked, ignoring errors (failed database opening).
void FineProgramma(bool scollega);
// Unloads the forms of the collection except the main form and the lookup
// windows; True when one refused (or a modal window is open), so that the
// close must be tried again later.
bool ScaricaForms(const QList<QWidget*>& forms);
// Unloads one form; False when it refused.
bool ScaricaForm(QWidget* form);
// True once the main form was unloaded: the process is ending.
bool ProgrammaChiuso();
// Marks that the program ends on an error (a start-up that failed, a job
// that could not be opened), once its message was shown: the process then
// ends with exit code 1, so that the menu and a script tell it from a
// regular end.
void SegnaFineConErrore();
// The exit code the program ends with: 1 after SegnaFineConErrore, else 0.
int CodiceUscita();
// The end of a program that may act no more (the others took it for ended
// on its company, and may have taken its jobs over). From the call on,
// nothing of the job runs: the menu's commands are no longer served, the
// close's timers stop, and every window, a question waiting for its answer
// among them, is hidden without acting. What the program wrote to its company
// files is flushed and its descriptors on them released, and then its
// presence entries are removed (RitiraPresenze, within a period of the
// entries); where that cannot be made sure, the entry stays (the program
// removes it no more) and `motivo` says so, and who removes it. Then `motivo` is shown (through
// the message service: a box, or a line without a screen), the menu is told
// that the job windows ended and the link is closed, and the process ends
// with exit code 1, without unloading its forms and without returning into
// the code that was waiting (a question's caller would act on whatever answer
// it got back): what the program was doing is left as a kill leaves it.
[[noreturn]] void FineSenzaAgire(const ErroreRuntime& motivo);
// Forgets a close that went through, the quit it asked for and an error it
// ended on, for a process that sets the program up again on a new main form
// (the tests).
void AzzeraStatoChiusura();

// Event of the main form's timChiudi.
void timChiudi_Timer();
