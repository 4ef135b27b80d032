#include "frame/forms/attesascrittura.h"
#include "frame/forms/frmerraggmov.h"
#include "frame/forms/frminelab.h"
#include "platform/progress/avanzelab.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

template <class T>
T* Figlio(QWidget* w, const char* nome)
{
    return w->findChild<T*>(QString::fromLatin1(nome));
}

TEST(AvanzElab, PilotaLaFinestraDiAvanzamentoCondivisa)
{
    QWidget* finestra = frmInElab();
    EXPECT_FALSE(finestra->isVisible());
    AvanzElab avanz;
    avanz.ImpostaForm(frmInElab());
    EXPECT_EQ(avanz.Form(), finestra);
    avanz.Avvia(40, QStringLiteral("Trasferimento Fatture"), 0, true, true, 24, QStringLiteral("Trasferimento"), 2,
                true);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Trasferimento"));
    avanz.Avanza(9, QStringLiteral("Trasferimento Fatture in corso"), true);
    EXPECT_EQ(Figlio<QLabel>(finestra, "LabMsgElab")->text(), QStringLiteral("Trasferimento Fatture in corso"));
    EXPECT_EQ(Figlio<QLabel>(finestra, "LabFatti")->text(), QStringLiteral("9"));
    EXPECT_EQ(Figlio<QLabel>(finestra, "labDaFare")->text(), QStringLiteral("40"));
    EXPECT_EQ(Figlio<QProgressBar>(finestra, "proDaFare")->value(), 9);
    EXPECT_EQ(Figlio<QLabel>(finestra, "LabMsgElab")->font().pointSizeF(), 24);
    EXPECT_FALSE(Figlio<QPushButton>(finestra, "comInterrompi")->isVisible());
    avanz.Messaggio(QStringLiteral("Attendere"));
    EXPECT_EQ(avanz.TestoMessaggio(), QStringLiteral("Attendere"));
    avanz.Chiudi(true);
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_EQ(frmInElab(), finestra);
}

TEST(AvanzElab, SoloMessaggioEPulsanteDiInterruzione)
{
    QWidget* propria = nullptr;
    AvanzElab avanz;
    avanz.AvviaConForm(propria, 0, QStringLiteral("Cancellazione Ddt"), 0, false, false, 24);
    ASSERT_NE(propria, nullptr);
    EXPECT_FALSE(Figlio<QProgressBar>(propria, "proDaFare")->isVisible());
    EXPECT_FALSE(Figlio<QLabel>(propria, "LabFatti")->isVisible());

    avanz.AbilitaInterruzione(true);
    auto* stop = Figlio<QPushButton>(propria, "comInterrompi");
    EXPECT_TRUE(stop->isVisible());
    avanz.Avanza(1);
    EXPECT_FALSE(avanz.Interrotto());
    stop->click();
    EXPECT_TRUE(avanz.Interrotto());
    avanz.Chiudi(true);
}

// Counts the paint events a widget receives.
class ContaDisegni : public QObject {
public:
    int volte = 0;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint) ++volte;
        return false;
    }
};

// A job runs without an event loop: the window must paint its message when
// it opens, a new message at once, and again once the interval has passed
// as the job advances.
TEST(AvanzElab, DisegnaMentreIlLavoroProcede)
{
    QWidget* propria = nullptr;
    AvanzElab avanz;
    avanz.ImpostaForm(propria);
    ContaDisegni disegni;
    Figlio<QLabel>(propria, "LabMsgElab")->installEventFilter(&disegni);

    avanz.Avvia(3, QStringLiteral("Cancellazione Fatture"));
    EXPECT_GT(disegni.volte, 0) << "la finestra non si e' disegnata all'apertura";

    const int aperta = disegni.volte;
    avanz.Avanza(0, QStringLiteral("Cancellazione Fatture in corso"));
    EXPECT_GT(disegni.volte, aperta) << "il nuovo messaggio non e' stato disegnato subito";

    const int primaDelLavoro = disegni.volte;
    QThread::msleep(AvanzElab::IntervalloDisegnoMs + 20);
    avanz.Avanza(1);
    EXPECT_GT(disegni.volte, primaDelLavoro) << "la finestra non si e' ridisegnata durante il lavoro";
    avanz.Chiudi(true);
}

// A write that waits for another program says so in the progress window:
// over a job's open window, whose line comes back after the wait, and in the
// window opened for the wait alone, closed after it.
TEST(AvanzElab, LAttesaDiUnaScritturaSiVedeNellaFinestra)
{
    QWidget* finestra = frmInElab();
    QLabel* riga = Figlio<QLabel>(finestra, "LabMsgElab");
    AvvisaAttesaScrittura(true);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(riga->text(), QStringLiteral("Attesa che un altro programma finisca di scrivere…"));
    AvvisaAttesaScrittura(true);
    AvvisaAttesaScrittura(false);
    EXPECT_FALSE(finestra->isVisible());

    AvanzElab lavoro;
    lavoro.ImpostaForm(frmInElab());
    lavoro.Avvia(10, QStringLiteral("Cancellazione Fatture in corso"));
    AvvisaAttesaScrittura(true);
    EXPECT_EQ(riga->text(), kTestoAttesaScrittura);
    AvvisaAttesaScrittura(false);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(riga->text(), QStringLiteral("Cancellazione Fatture in corso"));
    AvvisaAttesaScrittura(false);
    EXPECT_EQ(riga->text(), QStringLiteral("Cancellazione Fatture in corso"));
    lavoro.Chiudi(true);
}

// A mouse click on `w`, as the window system delivers it.
void Clic(QWidget* w)
{
    const QPointF centro = QRectF(w->rect()).center();
    for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent evento(tipo, centro, w->mapToGlobal(centro), Qt::LeftButton,
                           tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &evento);
    }
}

// While the wait is shown its window's stop button gives it up, whether the
// job's window had the button or not, and only that window takes clicks: a
// click on a job's form and a timer of the program wait for the end of the
// wait, which gives the job its window back as it was.
TEST(AvanzElab, LAttesaDiUnaScritturaSiAbbandonaConInterrompi)
{
    QWidget* finestra = frmInElab();
    auto* stop = Figlio<QPushButton>(finestra, "comInterrompi");
    QWidget modulo;
    auto* ok = new QPushButton(QStringLiteral("Ok"), &modulo);
    int premuto = 0;
    QObject::connect(ok, &QPushButton::clicked, [&premuto] { ++premuto; });
    modulo.show();
    for (const bool conLavoro : {false, true}) {
        SCOPED_TRACE(conLavoro ? "sulla finestra del lavoro" : "nella finestra propria");
        AvanzElab lavoro;
        if (conLavoro) {
            lavoro.ImpostaForm(frmInElab());
            lavoro.Avvia(10, QStringLiteral("Cancellazione Fatture in corso"));
        }
        int scatti = 0;
        QTimer orologio;
        QObject::connect(&orologio, &QTimer::timeout, [&scatti] { ++scatti; });
        orologio.start(0);
        AvvisaAttesaScrittura(true);
        EXPECT_TRUE(stop->isVisible());
        EXPECT_FALSE(AttesaScritturaInterrotta());
        Clic(ok);
        AvvisaAttesaScrittura(true);
        EXPECT_EQ(premuto, 0) << "un clic su un'altra finestra e' passato durante l'attesa";
        EXPECT_EQ(scatti, 0) << "un timer del programma e' scattato durante l'attesa";
        EXPECT_FALSE(AttesaScritturaInterrotta());
        Clic(stop);
        EXPECT_TRUE(AttesaScritturaInterrotta());
        AvvisaAttesaScrittura(false);
        EXPECT_FALSE(AttesaScritturaInterrotta()) << "la rinuncia resta per l'attesa successiva";
        EXPECT_FALSE(stop->isVisible());
        EXPECT_EQ(finestra->isVisible(), conLavoro);
        QCoreApplication::processEvents();
        EXPECT_GT(scatti, 0);
        Clic(ok);
        EXPECT_EQ(premuto, 1);
        premuto = 0;
        lavoro.Chiudi(true);
    }
}

TEST(FrmErrAggMov, ProseguiTornaAlMotore)
{
    FrmErrAggMov form;
    form.Lab(10)->setText(QStringLiteral("1234"));
    form.LabMsgErr()->setText(QStringLiteral("Articolo inesistente"));
    EXPECT_EQ(form.Lab(10)->text(), QStringLiteral("1234"));
    QTimer::singleShot(0, [&form] { Figlio<QPushButton>(&form, "comPresegui")->click(); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
}

}  // namespace
