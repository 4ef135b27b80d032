/*
 * Drives a progress window whose widgets are looked up by object name, so a form lacking one of
 * them still shows the rest. Each call stores its values in the members, and Aggiorna copies them
 * all to the widgets. Dipingi then gets the window painted in the middle of the job, which does
 * not return to the event loop between steps. A stop request only sets a flag that the job has to
 * poll.
 */
#include "platform/progress/avanzelab.h"

#include "platform/progress/finestra_avanzamento.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <limits>

namespace {

// Null without a form, or when no child has both this name and this type; callers test the result
// before using it.
template <class T>
T* Controllo(QWidget* form, const char* nome)
{
    return form ? form->findChild<T*>(QString::fromLatin1(nome)) : nullptr;
}

// The longest wait for the window system to expose a window being opened.
constexpr int AttesaEsposizioneMs = 500;

// The bar takes int. Where long has 64 bits, 3000000000 becomes 2147483647 instead of wrapping to
// a negative number.
int Intero(long valore)
{
    return static_cast<int>(std::clamp<long>(valore, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

AvanzElab::AvanzElab(QObject* parent) : QObject(parent) {}

AvanzElab::~AvanzElab()
{
    // The QPointer is null if the window was already destroyed elsewhere, so it is not deleted
    // twice.
    if (m_formPropria && m_form) delete m_form.data();
}

void AvanzElab::ImpostaForm(QWidget*& form)
{
    if (!form) {
        form = new FinestraAvanzamento();
        m_formPropria = true;
    } else {
        // A window passed in is treated as the caller's: neither Chiudi nor the destructor
        // destroys it.
        m_formPropria = false;
    }
    m_form = form;
    if (auto* finestra = qobject_cast<FinestraAvanzamento*>(form)) {
        // The same window may be bound again at each start; a unique connection keeps the signal
        // from being connected once more each time.
        connect(finestra, &FinestraAvanzamento::InterruzioneRichiesta, this, &AvanzElab::RichiestaInterruzione,
                Qt::UniqueConnection);
    }
}

void AvanzElab::AvviaConForm(QWidget*& form, long massimo, const QString& messaggio, long minimo, bool mostraContatori,
                             bool mostraBarra, std::optional<double> dimensioneCarattere, const QString& titolo,
                             int posizione, bool inPrimoPiano)
{
    ImpostaForm(form);
    Avvia(massimo, messaggio, minimo, mostraContatori, mostraBarra, dimensioneCarattere, titolo, posizione,
          inPrimoPiano);
}

void AvanzElab::Avvia(long massimo, const QString& messaggio, long minimo, bool mostraContatori, bool mostraBarra,
                      std::optional<double> dimensioneCarattere, const QString& titolo, int posizione,
                      bool inPrimoPiano)
{
    if (!m_form) {
        QWidget* nuova = nullptr;
        ImpostaForm(nuova);
    }
    m_aperto = true;
    // A stop requested in an earlier run must not end this one.
    m_interrotto = false;
    m_massimo = massimo;
    m_minimo = minimo;
    m_valore = minimo;
    m_messaggio = messaggio;
    m_titolo = titolo.isEmpty() ? messaggio : titolo;
    m_contatori = mostraContatori;
    m_barra = mostraBarra;
    if (dimensioneCarattere) Configura(minimo, mostraContatori, dimensioneCarattere);

    // Changing a window flag can hide a visible window, so show() has to come after this.
    m_form->setWindowFlag(Qt::WindowStaysOnTopHint, inPrimoPiano);
    if (posizione == 2) {
        if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
            const QRect area = schermo->availableGeometry();
            // On an available area of 1920 x 1040 at the origin the centre is (959, 519); a window
            // of 581 x 194 goes to (669, 422).
            m_form->move(area.center() - QPoint(m_form->width() / 2, m_form->height() / 2));
        }
    }
    Aggiorna();
    m_form->show();
    // A window paints only once the window system has exposed it: wait a
    // little for that before the job starts, letting neither the user's input
    // nor the menu's commands through.
    QElapsedTimer attesa;
    attesa.start();
    while (!attesa.hasExpired(AttesaEsposizioneMs)) {
        const QWindow* finestra = m_form->windowHandle();
        if (!finestra || finestra->isExposed()) break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers, 20);
    }
    // Forced, because the interval since a previous run's last painting may not have passed yet.
    Dipingi(true);
}

void AvanzElab::Configura(long minimo, bool mostraContatori, std::optional<double> dimensioneCarattere)
{
    m_minimo = minimo;
    m_contatori = mostraContatori;
    if (auto* messaggio = Controllo<QLabel>(m_form, "LabMsgElab"); messaggio && dimensioneCarattere) {
        QFont f = messaggio->font();
        f.setPointSizeF(*dimensioneCarattere);
        messaggio->setFont(f);
    }
    Aggiorna();
}

void AvanzElab::ImpostaMassimo(long massimo, long minimo)
{
    m_massimo = massimo;
    m_minimo = minimo;
    Aggiorna();
}

void AvanzElab::Avanza(long valore, const std::optional<QString>& testo, bool ridisegna)
{
    m_valore = valore;
    // A new message is shown at once: a job may not advance again for long.
    const bool nuovoMessaggio = testo && *testo != m_messaggio;
    if (testo) m_messaggio = *testo;
    Aggiorna();
    // A job that can be stopped gets here even without `ridisegna`, since Dipingi is where its
    // button's click is handled.
    if (ridisegna || m_interruzione) Dipingi(nuovoMessaggio);
}

// A job that can be stopped handles every pending event, so that the stop
// button's click reaches it; any other job only repaints its window, so that
// nothing else (a click, a timer, a command of the menu) runs in the middle
// of its work.
void AvanzElab::Dipingi(bool sempre)
{
    if (!m_form || !m_form->isVisible()) return;
    // The timer is invalid until the first painting, which therefore goes through. With steps
    // every 30 ms, those at 30, 60 and 90 ms after a painting are skipped and the one at 120 ms
    // paints.
    if (!sempre && m_ultimoDisegno.isValid() && !m_ultimoDisegno.hasExpired(IntervalloDisegnoMs)) return;
    if (m_interruzione)
        QCoreApplication::processEvents();
    else
        m_form->repaint();
    // Restarted after the painting, so the time it took does not count towards the interval.
    m_ultimoDisegno.start();
}

void AvanzElab::Messaggio(const QString& testo)
{
    // Unlike Avanza this does not call Dipingi: the text appears at the next painting or when
    // events are handled.
    m_messaggio = testo;
    Aggiorna();
}

void AvanzElab::Chiudi(bool scarica)
{
    m_aperto = false;
    if (!m_form) return;
    m_form->hide();
    if (scarica && m_formPropria) {
        m_form->deleteLater();
        // deleteLater leaves the window alive until the event loop deletes it, so the pointer is
        // cleared here; the next Avvia then makes or binds another.
        m_form = nullptr;
    }
}

void AvanzElab::RichiestaInterruzione()
{
    m_interrotto = true;
}

void AvanzElab::AbilitaInterruzione(bool abilita)
{
    // Avvia does not reset this setting, so it lasts from one run to the next until changed here.
    m_interruzione = abilita;
    Aggiorna();
}

void AvanzElab::Aggiorna()
{
    if (!m_form) return;
    m_form->setWindowTitle(m_titolo);
    if (auto* l = Controllo<QLabel>(m_form, "LabMsgElab")) l->setText(m_messaggio);
    const QString fatti = QString::number(m_valore);
    const QString daFare = QString::number(m_massimo);
    for (const char* nome : {"LabFatti", "LabDi", "labDaFare"}) {
        if (auto* l = Controllo<QLabel>(m_form, nome)) l->setVisible(m_contatori);
    }
    if (auto* l = Controllo<QLabel>(m_form, "LabFatti")) l->setText(fatti);
    if (auto* l = Controllo<QLabel>(m_form, "labDaFare")) l->setText(daFare);
    if (auto* barra = Controllo<QProgressBar>(m_form, "proDaFare")) {
        barra->setVisible(m_barra);
        // The upper end is never below the lower one, as std::clamp requires: 5 and 0 give 5 to 5.
        // Both at 0 give Qt's busy indicator.
        barra->setRange(Intero(m_minimo), Intero(std::max(m_minimo, m_massimo)));
        // QProgressBar ignores a value outside its range, so 120 of 100 is shown as a full bar,
        // while the counter still reads 120.
        barra->setValue(Intero(std::clamp(m_valore, m_minimo, std::max(m_minimo, m_massimo))));
    }
    if (auto* stop = Controllo<QPushButton>(m_form, "comInterrompi")) stop->setVisible(m_interruzione && m_aperto);
}
