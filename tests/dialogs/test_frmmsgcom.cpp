#include "frame/dialogs/frmmsgcom.h"
#include "frame/forms/controlli.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/risvid.h"
#include "frame/forms/twip.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `azione` on the message dialog once it is showing, or `dopoMs` after.
void QuandoAperto(std::function<void(FrmMsgCom*)> azione, int dopoMs = 0)
{
    QTimer::singleShot(0, [azione, dopoMs] {
        FrmMsgCom* f = FrmMsgCom::Istanza();
        ASSERT_NE(f, nullptr);
        QTimer::singleShot(dopoMs, f, [azione, f] { azione(f); });
    });
}

QList<QPushButton*> Pulsanti(FrmMsgCom* f)
{
    QList<QPushButton*> pulsanti;
    for (int i = 0; i < 3; ++i) {
        auto* p = Elemento<QPushButton>(f, QStringLiteral("ComEsegui"), i);
        if (p && p->isVisible()) pulsanti.append(p);
    }
    return pulsanti;
}

// A moment after the dialog shows: keys pressed then are the user's answer.
constexpr int kLetto = FrmMsgCom::AttesaTastiMs + 100;

class FrmMsgComTest : public ::testing::Test {
protected:
    void SetUp() override { gdRisVidMsgCom = -1; }
};

struct CasoTasti {
    RichiestaMsgCom richiesta;
    int pulsanti;
    int predefinito;  // 1-based index of the default button, 0 = none (Enter presses the focused one)
    int conFuoco;     // 1-based button that has the focus when the dialog opens
    Qt::Key tasto;
    int risultato;
};

TEST_F(FrmMsgComTest, PulsantiPredefinitoETasti)
{
    const QList<CasoTasti> casi = {
        {{.psLabel = "Uno"}, 1, 1, 1, Qt::Key_Return, 1},
        {{.psLabel = "Due", .psCom1 = "&Esegui", .pvCom2 = "&Annulla"}, 2, 1, 1, Qt::Key_Return, 1},
        {{.psLabel = "Due", .psCom1 = "&Esegui", .pvCom2 = "&Annulla"}, 2, 1, 1, Qt::Key_Escape, 2},
        {{.psLabel = "Tre", .psCom1 = "Elimina", .pvCom2 = "Stampa", .pvCom3 = "Ignora", .piComDefault = 3},
         3,
         0,
         3,
         Qt::Key_Return,
         3},
        {{.psLabel = "Terzo senza secondo", .pvCom3 = "Mai"}, 1, 0, 1, Qt::Key_Return, 1},
        {{.psLabel = "Fuori misura", .pvCom2 = "No", .piComDefault = 5}, 2, 1, 1, Qt::Key_Return, 1},
    };
    for (const CasoTasti& c : casi) {
        SCOPED_TRACE(c.richiesta.psLabel.toStdString());
        QuandoAperto(
            [&c](FrmMsgCom* f) {
                const QList<QPushButton*> pulsanti = Pulsanti(f);
                EXPECT_EQ(pulsanti.size(), c.pulsanti);
                if (c.predefinito > 0) {
                    EXPECT_TRUE(pulsanti.value(c.predefinito - 1)->isDefault());
                }
                QWidget* fuoco = f->focusWidget();
                EXPECT_EQ(fuoco, pulsanti.value(c.conFuoco - 1));
                QTest::keyClick(fuoco ? fuoco : f, c.tasto);
            },
            kLetto);
        EXPECT_EQ(FrmMsgCom::msgCom(c.richiesta), c.risultato);
    }
}

TEST_F(FrmMsgComTest, EscConTrePulsantiNonFaNulla)
{
    QuandoAperto(
        [](FrmMsgCom* f) {
            QTest::keyClick(f->focusWidget(), Qt::Key_Escape);
            EXPECT_TRUE(f->isVisible());
            Pulsanti(f).at(1)->click();
        },
        kLetto);
    EXPECT_EQ(FrmMsgCom::msgCom({.psLabel = "?", .psCom1 = "A", .pvCom2 = "B", .pvCom3 = "C"}), 2);
}

// Keys pressed as the question comes up (Enter or Alt+E pressed twice to
// start a job) are no answer to it: only a key pressed once it has been in
// sight a moment answers.
TEST_F(FrmMsgComTest, ITastiPremutiMentreLaDomandaCompareNonRispondono)
{
    const struct {
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
    } anticipati[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}, {Qt::Key_E, Qt::AltModifier}};
    for (const auto& anticipato : anticipati) {
        SCOPED_TRACE(anticipato.tasto);
        QuandoAperto([&anticipato](FrmMsgCom* f) {
            QTest::keyClick(f->focusWidget(), anticipato.tasto, anticipato.modificatori);
            EXPECT_TRUE(f->isVisible());
            QTimer::singleShot(kLetto, f, [f] { QTest::keyClick(f->focusWidget(), Qt::Key_A, Qt::AltModifier); });
        });
        EXPECT_EQ(FrmMsgCom::msgCom({.psLabel = "Confermi?", .psCom1 = "&Esegui", .pvCom2 = "&Annulla"}), 2);
    }
}

TEST_F(FrmMsgComTest, UnMessaggioChiestoDuranteLaVisualizzazioneRispondeZero)
{
    int annidato = -1;
    QuandoAperto([&annidato](FrmMsgCom* f) {
        annidato = FrmMsgCom::msgCom({.psLabel = "Secondo"});
        Pulsanti(f).first()->click();
    });
    EXPECT_EQ(FrmMsgCom::msgCom({.psLabel = "Primo"}), 1);
    EXPECT_EQ(annidato, 0);
    EXPECT_EQ(FrmMsgCom::Istanza(), nullptr);
}

TEST_F(FrmMsgComTest, MessaggioBrevePrendeLaLarghezzaDellaFilaDiPulsanti)
{
    QuandoAperto([](FrmMsgCom* f) {
        QPushButton* ok = Pulsanti(f).first();
        EXPECT_EQ(f->width(), PixelDaTwip(1515 + 400));
        EXPECT_EQ(ok->x(), PixelDaTwip(200));
        EXPECT_EQ(ok->width(), PixelDaTwip(1515));
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Prog. di utilità di fatturazione"));
        ok->click();
    });
    FrmMsgCom::msgCom({.psLabel = "Ok"});
}

TEST_F(FrmMsgComTest, MessaggiLunghiVannoACapoOScorrono)
{
    const QString lungo = QString("parola ").repeated(400);
    QuandoAperto([](FrmMsgCom* f) {
        auto* etichetta = f->findChild<QLabel*>(QStringLiteral("LabMessaggio"));
        EXPECT_TRUE(etichetta->wordWrap());
        EXPECT_TRUE(etichetta->isVisible());
        Pulsanti(f).first()->click();
    });
    FrmMsgCom::msgCom({.psLabel = lungo.left(600), .pvTitolo = "Titolo"});

    QuandoAperto([](FrmMsgCom* f) {
        auto* testo = f->findChild<QPlainTextEdit*>(QStringLiteral("txtMessaggio"));
        EXPECT_TRUE(testo->isVisible());
        EXPECT_FALSE(f->findChild<QLabel*>(QStringLiteral("LabMessaggio"))->isVisible());
        EXPECT_EQ(testo->toPlainText(), QStringLiteral("Breve"));
        EXPECT_NEAR(TwipDaPixel(f->height()), AltezzaUtile(), TwipPerPixel());
        QPushButton* ok = Pulsanti(f).first();
        EXPECT_GT(ok->y(), testo->y() + testo->height());
        ok->click();
    });
    FrmMsgCom::msgCom({.psLabel = "Breve", .pbSempreTxt = true});

    QuandoAperto([](FrmMsgCom* f) {
        EXPECT_TRUE(f->findChild<QPlainTextEdit*>(QStringLiteral("txtMessaggio"))->isVisible());
        Pulsanti(f).first()->click();
    });
    FrmMsgCom::msgCom({.psLabel = QString("riga\r\n").repeated(300)});
}

}  // namespace
