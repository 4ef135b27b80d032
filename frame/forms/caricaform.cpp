/*
 * Holds the steps that surround a job dialog's own set-up, and the check that stands before a run
 * that writes. CaricaForm leaves the read-only choice in the form's oiAbilRW, where later code
 * finds it. ControllaAziendaScrivibile shares nothing with that flag: it asks for the reason anew
 * at each call, so its answer can change while the window stays open.
 */
#include "frame/forms/caricaform.h"

#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "frame/core/motivosolalettura.h"
#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/forms.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/jobform.h"
#include "frame/forms/splash.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

void ApplicaColori(JobForm& form, const QString& daNonColorare)
{
    // 0 means that no colour is set, so black cannot be chosen here.
    if (glColBackForm == 0) return;
    ImpostaColoreSfondo(&form, glColBackForm);
    const QList<QWidget*> controlli = ControlliForm(&form);
    for (QWidget* c : controlli) {
        // The list needs a comma after each name, the last included: "comOk,Lab," spares both,
        // "comOk,Lab" only the first. An array is spared whole, by its name without index.
        if (daNonColorare.contains(NomeControllo(c) + QLatin1Char(','), Qt::CaseInsensitive)) continue;
        // Only what still has the button face colour is repainted; text fields and controls with a
        // colour of their own keep theirs.
        if (StessoColore(ColoreSfondo(c), ColoreFacciaPulsante)) ImpostaColoreSfondo(c, glColBackForm);
    }
}

}  // namespace

void CaricaForm(JobForm& form, bool controlloSolaLettura, bool senzaSplash, bool scala,
                const QString& controlliDaNonColorare)
{
    ApplicaColori(form, controlliDaNonColorare);
    // The window has its full title before the splash asks the menu for the
    // version: while it waits for that answer the program serves the menu's
    // commands, and one may have the window announce itself.
    const QString titolo = form.windowTitle();
    // The splash needs the bare title, hence the copy. A second call on the same form would append
    // the company again.
    form.setWindowTitle(TitoloForm(titolo));
    if (!senzaSplash) MostraSplashCaricamento(titolo);
    form.ImpostaKeyPreview(true);
    if (controlloSolaLettura) {
        const QString opzione = UtilComuni::OpzioneComando(form.osParam, QStringLiteral("RO"));
        // Without the check oiAbilRW stays as the form had it.
        form.oiAbilRW = opzione.compare(QLatin1String("/RO"), Qt::CaseInsensitive) == 0 ? 0 : 1;
    }
    if (scala) {
        double fattore = -2;
        AdattaFormRisVid(&form, true, fattore);
    }
}

void FineCaricaForm(JobForm& form, bool tieniSplash, bool scala, const QList<SelezioneRisVid>& extra)
{
    bool numerico = false;
    const int stato = gsStatoFinestra.trimmed().toInt(&numerico);
    // The flag is added to the state, so the other flags survive. Text that is not a number, or
    // another number, changes nothing.
    if (numerico && stato == 2) form.setWindowState(form.windowState() | Qt::WindowMaximized);
    if (numerico && stato == 1) form.setWindowState(form.windowState() | Qt::WindowMinimized);
    if (!tieniSplash) ChiudiSplash();
    if (scala) {
        double fattore = -2;
        AdattaFormRisVid(&form, false, fattore, extra);
    }
}

bool ControllaAziendaScrivibile(const QString& seguito)
{
    if (!ggDb || gsNomeConn.isEmpty()) return true;
    QString motivo;
    try {
        motivo = MotivoSolaLettura(ContestoAzienda::Corrente());
    } catch (const ErroreRuntime& errore) {
        // Not knowing whether the company can be written, the run does not start.
        MsgErrfrm(errore);
        // Going on would be wrong: `motivo` is still empty, which below means that the company can
        // be written.
        return false;
    }
    if (motivo.isEmpty()) return true;
    // Both texts go into one arg call, so a "%2" inside the reason is not taken for a place to
    // fill.
    msgCom({.psLabel = QStringLiteral("L'azienda non può essere modificata: %1.\r\n%2")
                           .arg(motivo, seguito.isEmpty() ? QStringLiteral("Il lavoro si potrà eseguire quando "
                                                                           "l'azienda si potrà modificare.")
                                                          : seguito)});
    return false;
}
