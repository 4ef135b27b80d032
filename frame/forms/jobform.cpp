/*
 * Carries a job dialog from load to unload and turns raw key and focus events into calls of
 * overridable handlers. Carica names and registers the form, then runs Form_Load; closing goes
 * through closeEvent, where Form_Unload may refuse and otherwise calls the installed end function
 * if the load state has reached 1. With the key preview on, the form filters the events of the
 * whole application, so eventFilter first narrows them to its own window. Errors thrown by the
 * load or by these event handlers are caught and reported here, not passed on to Qt.
 */
#include "frame/forms/jobform.h"

#include "frame/core/globali.h"
#include "frame/forms/campi.h"
#include "frame/forms/controlli.h"
#include "frame/forms/forms.h"
#include "frame/forms/tasti.h"
#include "frame/forms/tastiera.h"
#include "frame/messages/msgerrori.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopeGuard>

namespace {

// One function shared by all the forms, empty until the start-up installs it; Form_Unload tests
// for that.
JobForm::FunzioneFineMaschera& FineMascheraInstallata()
{
    static JobForm::FunzioneFineMaschera funzione;
    return funzione;
}

ErroreRuntime ComeErrore(const std::exception& e)
{
    return ErroreRuntime(0, QString::fromUtf8(e.what()));
}

}  // namespace

JobForm::JobForm(QWidget* parent) : QDialog(parent) {}

JobForm::~JobForm()
{
    ImpostaKeyPreview(false);
    // A closed form was already removed by closeEvent, so RimuoviForm runs again for it; this call
    // covers a form destroyed without closing, for which Form_Unload does not run.
    RimuoviForm(this);
}

void JobForm::ImpostaFineMaschera(FunzioneFineMaschera fineMaschera)
{
    FineMascheraInstallata() = std::move(fineMaschera);
}

void JobForm::Carica()
{
    if (objectName().isEmpty()) setObjectName(NomeForm());
    RegistraForm(this);
    m_loadOk = -1;
    m_inCaricamento = true;
    // Clears the flag however the method ends. After a failure it is still true while the error is
    // reported.
    const auto caricata = qScopeGuard([this] { m_inCaricamento = false; });
    try {
        Form_Load();
        return;
    } catch (const ErroreRuntime& e) {
        SegnalaErroreMenu(e, windowTitle() + QStringLiteral("\r\n"));
    } catch (const std::exception& e) {
        SegnalaErroreMenu(ComeErrore(e), windowTitle() + QStringLiteral("\r\n"));
    }
    gbChiusuraInCorso = true;
    // Reached only after a failure. Form_Load may have set the state to 1 before throwing, so it
    // is taken back.
    m_loadOk = -1;
}

bool JobForm::Scarica()
{
    return close();
}

bool JobForm::Form_Unload()
{
    // A form whose load failed closes without ending the job here. An override that may refuse
    // must decide before calling this one, because the job ends in this call.
    if (m_loadOk == 1 && FineMascheraInstallata()) FineMascheraInstallata()(*this, true);
    return true;
}

void JobForm::closeEvent(QCloseEvent* evento)
{
    if (!Form_Unload()) {
        evento->ignore();
        return;
    }
    evento->accept();
    RimuoviForm(this);
}

void JobForm::ImpostaKeyPreview(bool attiva)
{
    if (attiva == m_keyPreview) return;
    m_keyPreview = attiva;
    if (attiva) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

void JobForm::Form_KeyDown(int& codiceTasto, int shift)
{
    // The code is passed by reference: a handler that sets it to 0 consumes the key. The toolbar
    // gets it only when TastiForm returns 0 or less.
    if (TastiForm(codiceTasto, shift, this) <= 0) ComandoToolbar(codiceTasto, shift, this);
}

void JobForm::Form_KeyPress(int& carattere)
{
    carattere = FiltraTasto(carattere);
}

void JobForm::txt_GotFocus(int indice)
{
    SelezionaTesto(this);
    if (QWidget* casella = Elemento(this, QStringLiteral("txt"), indice)) EvidenziaCampo(casella, false);
}

void JobForm::txt_LostFocus(int indice)
{
    if (QWidget* casella = Elemento(this, QStringLiteral("txt"), indice)) RipristinaColoreCampo(casella, false);
}

void JobForm::txt_KeyUp(int, int&, int) {}

void JobForm::txtAppo_KeyUp(int, int&, int) {}

void JobForm::InoltraTasto(int indice, int codiceTasto, bool txtAppo)
{
    const QString array = txtAppo ? QStringLiteral("txtAppo") : QStringLiteral("txt");
    if (QWidget* casella = Elemento(this, array, indice)) casella->setFocus(Qt::OtherFocusReason);
    // Events still pending, further input included, are served before the handler runs. The
    // handler is called even when the box does not exist, and what it writes to the code is
    // dropped.
    QApplication::processEvents();
    int shift = 0;
    if (txtAppo) {
        txtAppo_KeyUp(indice, codiceTasto, shift);
    } else {
        txt_KeyUp(indice, codiceTasto, shift);
    }
}

// Returns true when the key must not reach the control.
bool JobForm::FiltraTastoPremuto(QWidget* ricevente, QKeyEvent* evento)
{
    int codice = CodiceTasto(evento);
    const int shift = StatoShift(evento->modifiers());
    if (codice == TastoInvio && shift == 0 && qobject_cast<QAbstractButton*>(ricevente)) {
        static_cast<QAbstractButton*>(ricevente)->click();
        return true;
    }
    if (codice != 0) {
        Form_KeyDown(codice, shift);
        // Only 0 counts: a change to another code has no effect, since the original event goes on.
        if (codice == 0) return true;
    }
    const QString testo = evento->text();
    // Arrows, function keys and other keys that type no single character skip Form_KeyPress.
    if (testo.size() != 1) return false;
    int carattere = testo.at(0).unicode();
    const int originale = carattere;
    Form_KeyPress(carattere);
    if (carattere == 0) return true;
    if (carattere == originale) return false;
    // An event cannot be altered in place, so a new one carries the replaced character. It passes
    // through this filter again: Form_KeyPress must leave its own results unchanged, or the
    // replacing would never end.
    QKeyEvent sostituto(QEvent::KeyPress, 0, evento->modifiers(), QString(QChar(carattere)));
    QCoreApplication::sendEvent(ricevente, &sostituto);
    return true;
}

void JobForm::ControllaCampoConFuoco()
{
    QWidget* campo = focusWidget();
    if (!campo || campo->window() != this || NomeControllo(campo) != QLatin1String("txt")) return;
    txt_LostFocus(IndiceControllo(campo));
    // The box keeps the focus, and its colour says so (an error colour stays).
    EvidenziaCampo(campo, false);
}

bool JobForm::eventFilter(QObject* oggetto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::FocusIn && tipo != QEvent::FocusOut) {
        return false;
    }
    auto* ricevente = qobject_cast<QWidget*>(oggetto);
    if (!ricevente || ricevente->window() != this) return false;
    try {
        if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
            // Switching window or opening a menu does not leave the field, so its checks and
            // colours wait for a real move.
            if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return false;
            if (NomeControllo(ricevente) != QLatin1String("txt")) return false;
            if (tipo == QEvent::FocusIn) {
                txt_GotFocus(IndiceControllo(ricevente));
            } else {
                txt_LostFocus(IndiceControllo(ricevente));
            }
            return false;
        }
        QWidget* primo = focusWidget() ? focusWidget() : this;
        // Qt offers an unaccepted key to each parent in turn, and the filter sees every step;
        // taking only the first receiver keeps one key from being handled several times.
        if (ricevente != primo) return false;
        auto* tasto = static_cast<QKeyEvent*>(evento);
        if (tipo == QEvent::KeyPress) return FiltraTastoPremuto(ricevente, tasto);
        const QString array = NomeControllo(ricevente);
        int codice = CodiceTasto(tasto);
        const int shift = StatoShift(tasto->modifiers());
        if (array == QLatin1String("txt")) txt_KeyUp(IndiceControllo(ricevente), codice, shift);
        if (array == QLatin1String("txtAppo")) txtAppo_KeyUp(IndiceControllo(ricevente), codice, shift);
    } catch (const ErroreRuntime& e) {
        MsgErrfrm(e);
    } catch (const std::exception& e) {
        MsgErrfrm(ComeErrore(e));
    }
    return false;
}
