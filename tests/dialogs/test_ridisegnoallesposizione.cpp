#include "frame/dialogs/ridisegnoallesposizione.h"

#include <QApplication>
#include <QExposeEvent>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A window that notes the area of each of its paints.
class FinestraContata : public QWidget {
public:
    QRegion dipinta;
    int volte = 0;

protected:
    void paintEvent(QPaintEvent* evento) override
    {
        ++volte;
        dipinta += evento->region();
    }
};

// The window system exposes a little corner of a window already painted:
// Qt alone sends again the picture it holds and paints nothing; while the
// program's RidisegnoAllEsposizione lives, the whole window is painted anew,
// so that a picture that never reached the screen is not what it gets.
TEST(RidisegnoAllEsposizioneTest, UnEsposizioneRidipingeTuttaLaFinestra)
{
    for (const bool sorvegliata : {false, true}) {
        SCOPED_TRACE(sorvegliata ? "con la sorveglianza" : "senza");
        std::optional<RidisegnoAllEsposizione> ridisegno;
        if (sorvegliata) ridisegno.emplace();
        FinestraContata finestra;
        finestra.resize(240, 120);
        finestra.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&finestra));
        QApplication::processEvents();
        finestra.volte = 0;
        finestra.dipinta = QRegion();

        QExposeEvent esposizione(QRegion(0, 0, 10, 10));
        QCoreApplication::sendEvent(finestra.windowHandle(), &esposizione);
        QApplication::processEvents();

        if (sorvegliata) {
            EXPECT_GE(finestra.volte, 1);
            EXPECT_EQ(finestra.dipinta, QRegion(finestra.rect()));
        } else {
            EXPECT_EQ(finestra.volte, 0);
        }
    }
}

// A window that is not exposed (hidden) is left alone.
TEST(RidisegnoAllEsposizioneTest, UnaFinestraNascostaNonSiDipinge)
{
    const RidisegnoAllEsposizione ridisegno;
    FinestraContata finestra;
    finestra.resize(240, 120);
    finestra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&finestra));
    finestra.hide();
    QApplication::processEvents();
    finestra.volte = 0;
    QExposeEvent esposizione(QRegion(0, 0, 10, 10));
    QCoreApplication::sendEvent(finestra.windowHandle(), &esposizione);
    QApplication::processEvents();
    EXPECT_EQ(finestra.volte, 0);
}

}  // namespace
