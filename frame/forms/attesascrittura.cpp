#include "frame/forms/attesascrittura.h"

#include "frame/forms/frminelab.h"
#include "platform/progress/avanzelab.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QWidget>
#include <memory>

namespace {

// While the wait is shown only the progress window takes the user's input:
// a click on a job's form or a menu's command would start work in the middle
// of the statement that waits. Timers of the program wait for the end of the
// wait too (a timer left undelivered fires again later).
class FiltroAttesaScrittura : public QObject {
public:
    explicit FiltroAttesaScrittura(QWidget* finestra) : m_finestra(finestra) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::Timer: return !NellaFinestra(oggetto);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::Close: {
            // The window system's events reach the widgets through their windows, which pass them on.
            const auto* widget = qobject_cast<const QWidget*>(oggetto);
            return widget && widget->window() != m_finestra;
        }
        default: return false;
        }
    }

private:
    bool NellaFinestra(const QObject* oggetto) const
    {
        for (const QObject* o = oggetto; o; o = o->parent())
            if (o == m_finestra) return true;
        return false;
    }

    QPointer<QWidget> m_finestra;
};

// The wait being shown: over the window of a job, whose line and stop button
// it keeps, or in the window opened for it.
struct Attesa {
    bool inCorso = false;
    bool interrotta = false;
    QPointer<QLabel> riga;  // the message line of the job's window
    QString testoDelLavoro;
    QPointer<QPushButton> interrompi;
    bool interrompiVisibile = false;  // as the job had it
    QMetaObject::Connection clic;
    std::unique_ptr<AvanzElab> propria;
    std::unique_ptr<FiltroAttesaScrittura> filtro;
};

Attesa& AttesaCorrente()
{
    static Attesa attesa;
    return attesa;
}

bool SulThreadPrincipale()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void IniziaAttesaScrittura(Attesa& attesa, QWidget*& finestra)
{
    attesa.inCorso = true;
    attesa.interrotta = false;
    // First: a window opened below lets events through while it waits to be shown.
    attesa.filtro = std::make_unique<FiltroAttesaScrittura>(finestra);
    QCoreApplication::instance()->installEventFilter(attesa.filtro.get());
    if (finestra->isVisible()) {
        attesa.riga = finestra->findChild<QLabel*>(QStringLiteral("LabMsgElab"));
        if (attesa.riga) {
            attesa.testoDelLavoro = attesa.riga->text();
            attesa.riga->setText(kTestoAttesaScrittura);
        }
    } else {
        attesa.propria = std::make_unique<AvanzElab>();
        attesa.propria->ImpostaForm(finestra);
        attesa.propria->Avvia(0, kTestoAttesaScrittura, 0, false, false);
    }
    attesa.interrompi = finestra->findChild<QPushButton*>(QStringLiteral("comInterrompi"));
    if (attesa.interrompi) {
        attesa.interrompiVisibile = !attesa.interrompi->isHidden();
        attesa.interrompi->show();
        attesa.clic =
            QObject::connect(attesa.interrompi, &QPushButton::clicked, [] { AttesaCorrente().interrotta = true; });
    }
}

void FineAttesaScrittura(Attesa& attesa, QWidget* finestra)
{
    attesa.inCorso = false;
    attesa.interrotta = false;
    attesa.filtro.reset();
    QObject::disconnect(attesa.clic);
    if (attesa.interrompi) attesa.interrompi->setVisible(attesa.interrompiVisibile);
    attesa.interrompi.clear();
    if (attesa.propria) {
        attesa.propria->Chiudi(false);
        attesa.propria.reset();
    } else if (attesa.riga) {
        attesa.riga->setText(attesa.testoDelLavoro);
        finestra->repaint();
    }
    attesa.riga.clear();
    attesa.testoDelLavoro.clear();
}

}  // namespace

void AvvisaAttesaScrittura(bool inAttesa)
{
    if (!SulThreadPrincipale()) return;
    Attesa& attesa = AttesaCorrente();
    QWidget*& finestra = frmInElab();
    if (!inAttesa) {
        if (attesa.inCorso) FineAttesaScrittura(attesa, finestra);
        return;
    }
    if (!attesa.inCorso) IniziaAttesaScrittura(attesa, finestra);
    // The stop button's click comes through here; the program's other windows take none.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    finestra->repaint();
}

bool AttesaScritturaInterrotta()
{
    const Attesa& attesa = AttesaCorrente();
    return attesa.inCorso && attesa.interrotta;
}
