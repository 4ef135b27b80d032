/*
 * Closes the program in attempts driven by a timer of the main form. ChiudiProgramma arms
 * timChiudi, and each tick runs TentaChiusura, which unloads the dialogs, and PreparaChiusura,
 * which deals with the help windows, the menu link and the main form. When something refuses, the
 * timer is started again and the attempt is repeated. A successful close sets ggFrmPrincipale to
 * null, which is why it is tested again after each attempt. FineSenzaAgire is the other way out:
 * it blocks this path and ends the process itself.
 */
#include "frame/launch/chiusura.h"

#include "frame/core/globali.h"
#include "frame/forms/forms.h"
#include "frame/forms/jobform.h"
#include "frame/launch/attivamenu.h"
#include "frame/launch/frmprincipale.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/periodopresenze.h"
#include "platform/data/rifiutovia.h"
#include "platform/data/ritirapresenze.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QApplication>
#include <QDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

const QString kAiuto = QStringLiteral("Aiuto");
// Set once the main form has been unloaded; tells a finished close from a main form that is
// missing for another reason.
bool s_programmaChiuso = false;
// Guards PreparaChiusura against being entered again while it processes events.
bool s_chiusuraInCorso = false;
bool s_fineConErrore = false;
// Set by FineSenzaAgire: no close of the ordinary kind runs any more.
bool s_fineSenzaAgire = false;

bool StessoTitolo(const QWidget* form, const QString& titolo)
{
    return form->windowTitle().compare(titolo, Qt::CaseInsensitive) == 0;
}

void ArmaChiusura()
{
    FrmPrincipale* p = ggFrmPrincipale;
    // A value other than 0 makes the tick unload the dialogs too. The first attempt comes after 1
    // ms, from the event loop, when the caller has had time to return; the later ones wait
    // oiTmpAttesa, 100 ms.
    p->oiChiudi = 1;
    p->oiTmpAttesa = 100;
    p->timChiudi.stop();
    p->timChiudi.setInterval(1);
    p->timChiudi.start();
}

void ScaricaFormPrincipale()
{
    FrmPrincipale* p = ggFrmPrincipale;
    // Cleared first, so that code testing the pointer no longer uses the form. The deletion is
    // deferred because this call may come from the form's own timChiudi.
    ggFrmPrincipale = nullptr;
    RimuoviForm(p);
    p->hide();
    p->deleteLater();
    s_programmaChiuso = true;
    QCoreApplication::quit();
}

// Ends the process as it stands, with what was printed flushed.
[[noreturn]] void EsciSubito()
{
    // _Exit runs no destructors or exit handlers and need not flush the streams, so they are
    // flushed here.
    std::fflush(nullptr);
    std::_Exit(CodiceUscita());
}

// `motivo`, followed for each company file whose entry stays, or may stay,
// by who removes it: the programs of this computer once they find this one
// ended, the administrator from elsewhere.
ErroreRuntime ConPresenzeRimaste(const ErroreRuntime& motivo, const PresenzeRimaste& presenze)
{
    const auto chiLaToglie = [](const QString& file) {
        return QStringLiteral(
                   "i programmi di questo computer la tolgono quando lo trovano chiuso; se intanto le altre "
                   "postazioni non possono aprire l'azienda, accertato che il programma è chiuso, l'amministratore la "
                   "toglie con: %1")
            .arg(ComandoTogliPresenze(file));
    };
    QString testo = motivo.descrizione();
    for (const QString& file : presenze.rimaste) {
        testo += QStringLiteral(
                     " Non si è potuto accertare che quanto scritto da questo programma sia arrivato al file "
                     "dell'azienda '%1', quindi la sua presenza resta: %2")
                     .arg(QDir::toNativeSeparators(file), chiLaToglie(file));
    }
    for (const QString& file : presenze.forse) {
        testo +=
            QStringLiteral(
                " La presenza di questo programma sul file dell'azienda '%1' si stava togliendo quando la cartella "
                "condivisa ha smesso di rispondere, e potrebbe restare: %2")
                .arg(QDir::toNativeSeparators(file), chiLaToglie(file));
    }
    return ErroreRuntime(motivo.numero(), testo, motivo.fonte());
}

bool PreparaChiusuraForms()
{
    // Pending events may themselves complete the close, hence the test that follows.
    QCoreApplication::processEvents();
    if (s_programmaChiuso) return true;
    if (QApplication::activeModalWidget()) {
        gsMotivoNonChiuso = QStringLiteral("Maschera Modal");
        return false;
    }
    ggFrmPrincipale->show();
    // The help windows come before the menu link: if one refuses, the program stays connected and
    // can try again later.
    if (!ChiudiFinestreAiuto(ggFrmPrincipale->windowTitle())) return false;
    ScollegaMenu();
    ScaricaFormPrincipale();
    return true;
}

}  // namespace

bool ProgrammaChiuso()
{
    return s_programmaChiuso;
}

void SegnaFineConErrore()
{
    s_fineConErrore = true;
}

int CodiceUscita()
{
    return s_fineConErrore ? 1 : 0;
}

// Never returns. The order matters: first the ordinary close, the menu commands and the timers are
// stopped, since the message may let events run; then the presence is withdrawn, and what could
// not be removed is added to the message; only afterwards is the menu told which jobs ended.
[[noreturn]] void FineSenzaAgire(const ErroreRuntime& motivo)
{
    SegnaFineConErrore();
    // Called again while the first call waits (its message, the menu): end at once.
    if (s_fineSenzaAgire) EsciSubito();
    s_fineSenzaAgire = true;
    // A command being served when the watch found the program ended never resumes either.
    if (ggMenuClient) ggMenuClient->ImpostaGestoreComando({});
    if (ggFrmPrincipale) {
        ggFrmPrincipale->timChiudi.stop();
        ggFrmPrincipale->TimVarie.stop();
    }
    // Hiding a dialog ends its event loop, which returns only once this call
    // has: never.
    for (QWidget* finestra : QApplication::topLevelWidgets())
        if (finestra->isVisible()) finestra->hide();
    // Before the message, which may wait for the user: nothing of this
    // program reaches the company any more, and its entry goes.
    MsgErrore(ConPresenzeRimaste(motivo, RitiraPresenze(std::chrono::milliseconds(PeriodoPresenze()))));
    if (ggMenuClient) {
        for (QWidget* form : FormsCaricate()) {
            auto* job = qobject_cast<JobForm*>(form);
            if (!job || job->osKeySec.isEmpty()) continue;
            try {
                ggMenuClient->FineChiaveSec(job->osKeySec);
            } catch (const ErroreRuntime&) {
                // The menu learns of the end from the closed link as well.
            }
        }
        ScollegaMenu();
    }
    EsciSubito();
}

void AzzeraStatoChiusura()
{
    s_programmaChiuso = false;
    s_chiusuraInCorso = false;
    s_fineConErrore = false;
    gsMotivoNonChiuso.clear();
    // A Quit event left from an earlier close would end the event loop of whatever runs next.
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::Quit);
}

void FineMaschera(JobForm& form, bool restituisci)
{
    // Control goes back to the menu, or to the caller when there is a launch key, only if no close
    // is already in progress. A failed return is reported and the close goes on.
    if (restituisci && !gbChiusuraInCorso) {
        if (UtilComuni::Vuoto(form.osKeyLancia)) {
            RichiamaMenu();
        } else {
            try {
                RitornaAChiamante(form.osKeyLancia, form.osKeySecLancia, form.osParamLancia);
            } catch (const ErroreRuntime& e) {
                MsgBox(QStringLiteral("Impossibile tornare al programma chiamante: ") + e.descrizione());
            }
        }
    }
    gbChiusuraInCorso = false;
    // Only arms the timer, so the form can still be used below to report its key to the menu.
    ChiudiProgramma(false);
    if (form.osKeySec.isEmpty() || !ggMenuClient) return;
    try {
        ggMenuClient->FineChiaveSec(form.osKeySec);
    } catch (const ErroreRuntime&) {
        // The menu learns of the end from the closed link as well.
    }
}

void RitornaAChiamante(const QString& chiave, const QString& chiaveSec, const QString& param)
{
    ggMenuClient->RitornaChiamante(chiave, chiaveSec, param);
}

void ChiudiProgramma(bool subito)
{
    if (s_fineSenzaAgire) return;
    if (!ggFrmPrincipale) {
        // A main form missing after a completed close is normal and passes in silence.
        if (!s_programmaChiuso) MsgBox(QStringLiteral("Non riesco a chiudere il programma"));
        return;
    }
    if (subito) {
        int tipo = 1;
        // If the immediate attempt fails and the main form is still there, the timer takes over
        // the retries.
        if (TentaChiusura(tipo) || !ggFrmPrincipale) return;
    }
    ArmaChiusura();
}

// The result does not mean that the program is closed: the work is done by the timer. With
// oiChiudi at 0 the tick skips ScaricaForms and goes straight to PreparaChiusura.
bool ChiudiSubito()
{
    if (s_fineSenzaAgire) return true;
    if (!ggFrmPrincipale) return true;
    ggFrmPrincipale->oiChiudi = 0;
    ggFrmPrincipale->oiTmpAttesa = 100;
    ggFrmPrincipale->timChiudi.start();
    return true;
}

void timChiudi_Timer()
{
    FrmPrincipale* p = ggFrmPrincipale;
    if (!p || s_fineSenzaAgire) return;
    // Stopped during the attempt, which processes events and could otherwise be started again by
    // its own timer.
    p->timChiudi.stop();
    // TentaChiusura sets oiChiudi to 0 through its reference; the saved value is put back so that
    // the retry is of the same kind.
    const int tipo = p->oiChiudi;
    if (TentaChiusura(p->oiChiudi) || !ggFrmPrincipale) return;
    p->oiChiudi = tipo;
    p->timChiudi.setInterval(p->oiTmpAttesa);
    p->timChiudi.start();
}

bool TentaChiusura(int& tipoChiusura)
{
    const int tipo = tipoChiusura;
    tipoChiusura = 0;
    if (tipo != 0) {
        try {
            // True here means that a form refused or a modal window is open, so the attempt ends
            // and may be repeated.
            if (ScaricaForms(FormsCaricate())) return false;
        } catch (const ErroreRuntime&) {
            // The close goes on and unloads what is left.
        }
    }
    return PreparaChiusura();
}

bool PreparaChiusura()
{
    if (s_programmaChiuso) return true;
    // A nested call answers false, as not closed, and leaves the work to the one in progress.
    if (s_chiusuraInCorso || !ggFrmPrincipale) return false;
    s_chiusuraInCorso = true;
    const bool chiuso = PreparaChiusuraForms();
    s_chiusuraInCorso = false;
    return chiuso;
}

bool ScaricaForm(QWidget* form)
{
    // Job dialogs have their own unloading; other windows leave the list here, once they have
    // accepted the close.
    if (auto* job = qobject_cast<JobForm*>(form)) return job->Scarica();
    if (!form->close()) return false;
    RimuoviForm(form);
    return true;
}

// Returns true when the unloading was stopped, the opposite sense of ScaricaForm. It works from
// the end of the list and passes over the main form and the help, which PreparaChiusura handles.
bool ScaricaForms(const QList<QWidget*>& forms)
{
    if (QApplication::activeModalWidget()) return true;
    for (auto f = forms.crbegin(); f != forms.crend(); ++f) {
        if (*f == ggFrmPrincipale || StessoTitolo(*f, kAiuto)) continue;
        if (!ScaricaForm(*f)) return true;
    }
    return false;
}

bool ChiudiFinestreAiuto(const QString& captionPrincipale)
{
    // Number of forms at the end of the list that are to stay for now. With main, A, help: the
    // help is skipped (1), index 3 - 1 - 1 = 1 unloads A, then index 2 - 1 - 1 = 0 skips the main
    // form (2) and the loop ends.
    qsizetype saltate = 0;
    bool aiutoVisto = false;
    qsizetype rifiutata = -1;
    while (FormsCaricate().size() > saltate) {
        const QList<QWidget*> forms = FormsCaricate();
        QWidget* form = forms.at(forms.size() - 1 - saltate);
        if (StessoTitolo(form, captionPrincipale)) {
            ++saltate;
        } else if (StessoTitolo(form, kAiuto)) {
            aiutoVisto = true;
            // An unload that leaves the list as long as before counts as refused, otherwise the
            // loop would meet the same form for ever.
            ++saltate;
        } else if (!ScaricaForm(form) || FormsCaricate().size() == forms.size()) {
            rifiutata = forms.size() - 1;
            break;
        }
    }
    if (FormsCaricate().size() > saltate) {
        if (rifiutata > 0 && rifiutata < FormsCaricate().size()) FormsCaricate().at(rifiutata)->show();
        return false;
    }
    if (!aiutoVisto) return true;
    for (QWidget* form : FormsCaricate()) {
        if (!StessoTitolo(form, kAiuto)) continue;
        // Called by name, so this code needs no knowledge of the help window's class; a window
        // still visible afterwards has not closed and stops the whole close.
        QMetaObject::invokeMethod(form, "ChiudiAiuto");
        if (form->isVisible()) {
            form->show();
            return false;
        }
        RimuoviForm(form);
    }
    return true;
}

void ScollegaMenu()
{
    if (!ggMenuClient) return;
    try {
        ggMenuClient->Disconnetti();
    } catch (const ErroreRuntime&) {
        // A menu already gone leaves nothing to disconnect.
    }
}

void FineProgramma(bool scollega)
{
    // Only the menu link is dropped; windows, timer and closing flags stay as they are.
    if (scollega) ScollegaMenu();
}
