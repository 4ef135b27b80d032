#include "frame/dialogs/filtrotastianticipati.h"
#include "frame/messages/msgcom.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// The system box of the program's message service, the real one on screen.

namespace {

// A moment after the box shows: keys pressed then are the user's answer.
constexpr int kLettoDalFiltro = FiltroTastiAnticipati::AttesaMs + 100;

const QString kDomanda = QStringLiteral(
    "Dati in uso da altri: RIPROVARE\r\n(In caso contrario i dati delle sintesi movimenti potrebbero non essere "
    "giusti)");

// The retry question of the stock engine (a system box with "Sì" and "No"):
// an Enter pressed as it comes up (the second Enter that started the job)
// does not answer "Sì"; a key pressed once it has been in sight a moment
// answers it. The box keeps its text, icon, buttons and title.
TEST(ServizioRealeTest, LaDomandaDiSistemaNonPrendePerRispostaITastiPremutiMentreCompare)
{
    const struct {
        const char* nome;
        Qt::Key poi;
        int risposta;
    } casi[] = {{"Esc dopo", Qt::Key_Escape, RispNo}, {"Invio dopo", Qt::Key_Return, RispSi}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QTimer::singleShot(0, [&caso] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), kDomanda);
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Prog. di utilità di fatturazione"));
            QStringList pulsanti;
            for (const QAbstractButton* pulsante : box->buttons()) pulsanti << pulsante->text();
            EXPECT_EQ(pulsanti, QStringList({QStringLiteral("Sì"), QStringLiteral("No")}));
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_TRUE(box->isVisible());
            QTimer::singleShot(kLettoDalFiltro, box, [box, &caso] { QTest::keyClick(box, caso.poi); });
        });
        EXPECT_EQ(MsgBox(kDomanda, MbSiNo, IconaDomanda), caso.risposta);
    }
}

}  // namespace
