/*
 * Opens a job window or brings it forward. LanciaForm turns the job name into a form instance and
 * hands it to LanciaMaschera, which focuses a window already open or goes through CaricaEMostra to
 * set the variables, load and show. Events can be served in the middle of a launch, so a close or
 * a second command may run there: ProgrammaChiuso is asked again afterwards, and InLancio protects
 * the instance being launched. When the lookup window was hidden on the way, timVarie_Timer gives
 * the focus back later.
 */
#include "frame/launch/lanciaform.h"

#include "frame/core/globali.h"
#include "frame/forms/forms.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/jobform.h"
#include "frame/forms/splash.h"
#include "frame/forms/utilform.h"
#include "frame/launch/chiusura.h"
#include "frame/launch/frmprincipale.h"
#include "frame/launch/registromaschere.h"
#include "frame/launch/tabellalavori.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "platform/decoder/velaiutodecod.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QSet>

namespace {

// The job forms created so far, by form name: one instance per process.
QHash<QString, QPointer<JobForm>>& Istanze()
{
    // QPointer turns null when its form is deleted elsewhere, so an entry never dangles.
    static QHash<QString, QPointer<JobForm>> istanze;
    return istanze;
}

// The forms whose launch is under way: a command served while the launch
// waits for the menu must not replace them.
QSet<const JobForm*>& InLancio()
{
    static QSet<const JobForm*> forms;
    return forms;
}

// Keeps the form in InLancio for the scope of a launch; the destructor takes it out on every
// return and on an exception.
struct LancioInCorso {
    explicit LancioInCorso(const JobForm& f) : form(&f) { InLancio().insert(form); }
    ~LancioInCorso() { InLancio().remove(form); }
    const JobForm* form;
};

// The cast only matches the list's element type; the form is not modified.
bool Caricata(const QWidget* form)
{
    return FormsCaricate().contains(const_cast<QWidget*>(form));
}

// Gives a window the focus; False when a modal window of another form holds it.
bool DaiFuoco(QWidget* finestra)
{
    if (!finestra) return false;
    QWidget* modale = QApplication::activeModalWidget();
    if (modale && modale != finestra) return false;
    finestra->raise();
    finestra->activateWindow();
    return true;
}

bool AiutoVisibile()
{
    return ggAiutoDecod && ggAiutoDecod->FinestraVisibile();
}

// Needs ggAiutoDecod to exist, so callers ask AiutoVisibile first. Pending events are served at
// once, which lets the hide take effect before the launch goes on.
void NascondiAiutoDecod()
{
    ggAiutoDecod->HideFrm();
    QCoreApplication::processEvents();
}

// The four launch values come from the caller, but osParam is read from the menu's current launch.
void ImpostaVariabili(JobForm& form, const QString& chiaveSec, const QString& chiaveLancia,
                      const QString& chiaveSecLancia, const QString& paramLancia)
{
    form.osKeySec = chiaveSec;
    form.osKeyLancia = chiaveLancia;
    form.osKeySecLancia = chiaveSecLancia;
    form.osParamLancia = paramLancia;
    form.osParam = ggMenuClient->InfoLancioCorrente().osParam;
}

// Refreshes the launch variables of the active job window when a launcher
// asked for it; errors ignored, as the window is already open.
void AggiornaVariabili(const QString& chiaveSec, const QString& chiaveLancia, const QString& chiaveSecLancia,
                       const QString& paramLancia)
{
    if (UtilComuni::Vuoto(chiaveLancia)) return;
    auto* attiva = qobject_cast<JobForm*>(QApplication::activeWindow());
    if (!attiva) return;
    try {
        ImpostaVariabili(*attiva, chiaveSec, chiaveLancia, chiaveSecLancia, paramLancia);
    } catch (const ErroreRuntime&) {
        // The window keeps the variables it had.
    }
}

int ModoFinestra()
{
    bool numerico = false;
    gsStatoFinestra.trimmed().toDouble(&numerico);
    return UtilComuni::ConvIntero(numerico ? gsStatoFinestra : ggMenuClient->InfoLancioCorrente().osTipoForm);
}

// Steps 6 to 12: sets the launch variables, loads the form and shows it.
bool CaricaEMostra(JobForm& form, const QString& nomeLavoro, bool nuovoLancio, bool aiutoNascosto,
                   const QString& chiaveSec, const QString& chiaveLancia, const QString& chiaveSecLancia,
                   const QString& paramLancia)
{
    if (AiutoVisibile()) {
        NascondiAiutoDecod();
        aiutoNascosto = true;
    }
    const int modo = ModoFinestra();
    ImpostaVariabili(form, chiaveSec, chiaveLancia, chiaveSecLancia, paramLancia);
    // The variables are set before this, so the load can already read them. A form still loaded is
    // only shown again.
    if (!Caricata(&form)) form.Carica();
    // The close may have gone through during the load; the form must not be touched after that.
    if (ProgrammaChiuso()) return false;
    if (form.oiLoadOk() == -1) {
        // The load said why it failed.
        SegnaFineConErrore();
        ScaricaForm(&form);
        ChiudiProgramma(true);
        return false;
    }
    // Only a fresh launch imposes the window mode; otherwise -1 is passed. A negative result is a
    // failure: -5 reaches the menu as -(100 - 5) = -95.
    const long n = UtilComuni::NumeroErrore(UtilForm::MostraForm(&form, nuovoLancio ? modo : -1));
    if (n < 0) {
        SegnaFineConErrore();
        SegnalaErroreMenu(QStringLiteral("Impossibile aprire il programma richiesto"), -(100 + n));
        ScaricaForm(&form);
        return false;
    }
    // The focus is given by the timer, after this call has returned to the event loop. The job
    // name is stored, not a pointer, as the window may be gone by then.
    if (aiutoNascosto && ggFrmPrincipale) {
        ggFrmPrincipale->oiFlagVarie = 1;
        ggFrmPrincipale->osNomeForm = nomeLavoro;
        ggFrmPrincipale->TimVarie.start();
    }
    return true;
}

}  // namespace

void LanciaForm(const QString& nomeLavoro, bool nuovoLancio, const QString& chiaveSec, const QString& chiaveLancia,
                const QString& chiaveSecLancia, const QString& paramLancia)
{
    const QString nome = nomeLavoro.trimmed();
    const QString nomeForm = FormDelLavoro(nome);
    const CreaMaschera crea = nomeForm.isEmpty() ? CreaMaschera() : CreatoreMaschera(nomeForm);
    if (!crea) {
        SegnaFineConErrore();
        MessaggioEChiudi(QStringLiteral("La form richiesta e' inesistente"), QVariant(), true);
        return;
    }
    // The key is the form name, not the job name: "frmCarDdt" is kept under "frmcaricddt".
    QPointer<JobForm>& istanza = Istanze()[nomeForm.toLower()];
    // An instance that was unloaded is replaced by a new one, so no state of the earlier run
    // remains; deleting it nulls the QPointer, which makes the next line create another. One still
    // being launched is not loaded yet either, hence the InLancio test.
    if (istanza && !Caricata(istanza) && !InLancio().contains(istanza)) delete istanza.data();
    if (!istanza) istanza = crea();
    LanciaMaschera(*istanza, nome, nuovoLancio, chiaveSec, chiaveLancia, chiaveSecLancia, paramLancia);
}

bool LanciaMaschera(JobForm& form, const QString& nomeLavoro, bool nuovoLancio, const QString& chiaveSec,
                    const QString& chiaveLancia, const QString& chiaveSecLancia, const QString& paramLancia)
{
    const LancioInCorso lancio(form);
    try {
        const int posizione = IndiceForm(nomeLavoro);
        // Position 0 counts as not open, like a negative one.
        if (posizione <= 0)
            return CaricaEMostra(form, nomeLavoro, nuovoLancio, false, chiaveSec, chiaveLancia, chiaveSecLancia,
                                 paramLancia);

        QWidget* aperta = FormsCaricate().at(posizione);
        if (aperta->isHidden()) aperta->show();
        QWidget* attiva = QApplication::activeWindow();
        if (attiva && attiva->objectName().compare(nomeLavoro, Qt::CaseInsensitive) == 0) {
            // A visible lookup window gets the focus before the job window that is already active,
            // and the variables then stay as they are.
            if (AiutoVisibile() && DaiFuoco(ggAiutoDecod->Form())) return true;
            if (DaiFuoco(attiva)) {
                AggiornaVariabili(chiaveSec, chiaveLancia, chiaveSecLancia, paramLancia);
                return true;
            }
        }
        // Refused when another modal window is active. If the lookup window is visible for a
        // different form, it is hidden and the launch runs in full; otherwise the active window
        // keeps the focus.
        if (!DaiFuoco(aperta)) {
            if (AiutoVisibile() && ggAiutoDecod->ofrmAttiva() != aperta) {
                NascondiAiutoDecod();
                return CaricaEMostra(form, nomeLavoro, nuovoLancio, true, chiaveSec, chiaveLancia, chiaveSecLancia,
                                     paramLancia);
            }
            DaiFuoco(QApplication::activeWindow());
        }
        AggiornaVariabili(chiaveSec, chiaveLancia, chiaveSecLancia, paramLancia);
        return true;
    } catch (const ErroreRuntime& e) {
        // A close that went through while the launch waited for the menu
        // (its FINE served meanwhile) took the link with it: what failed after
        // that is no error of the program, which ended as asked.
        if (ProgrammaChiuso()) return false;
        // These two numbers end the launch quietly, with no message, no error mark and no close.
        if (e.numero() == 364 || e.numero() == 91) return false;
        SegnaFineConErrore();
        SegnalaErroreMenu(e);
        ChiudiProgramma(false);
        return false;
    }
}

// The style packs two values: the low four bits choose the buttons, the next four the icon. 20 is
// 0x14, giving 4 and 16; an invalid variant gives 0 for both.
void MessaggioEChiudi(const QString& messaggio, const QVariant& stile, bool chiudi)
{
    ChiudiSplash();
    const int s = stile.isValid() ? stile.toInt() : 0;
    MsgBox(messaggio, s & 0x0F, s & 0xF0);
    if (chiudi) ChiudiProgramma(false);
}

void timVarie_Timer()
{
    FrmPrincipale* p = ggFrmPrincipale;
    if (!p) return;
    p->TimVarie.stop();
    // Looked up again by name, since the window may have been unloaded after the timer started.
    const int posizione = IndiceForm(p->osNomeForm);
    if (p->oiFlagVarie == 1 && posizione > 0) {
        DaiFuoco(FormsCaricate().at(posizione));
    } else {
        p->oiFlagVarie = 0;
    }
}
