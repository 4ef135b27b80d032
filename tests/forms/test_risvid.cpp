/*
 * Checks how a scale factor is derived from the screen size, and how AdattaFormRisVid applies it
 * to a window, its font and its controls. The window tests use a small form with fixed positions,
 * so that a factor gives exact numbers. The factor comes from the global gdRisVidGenerale, which a
 * test sets before the call and puts back to 0 at its end.
 */
#include "frame/forms/controlli.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/risvid.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(RisVid, FattoreAutomaticoDelloSchermo)
{
    // The factor is the smaller of width / 800 and height / 600, so that both directions fit:
    // 1920x1080 gives 2.4 and 1.8, hence 1.8. A size of 0 falls back on 1.0.
    const QList<std::tuple<int, int, double>> casi = {
        {1024, 768, 1.28}, {1280, 1024, 1.6}, {1920, 1080, 1.8}, {800, 600, 1.0}, {1366, 768, 1.28}, {0, 0, 1.0},
    };
    for (const auto& [l, a, fattore] : casi) {
        SCOPED_TRACE(std::to_string(l) + "x" + std::to_string(a));
        EXPECT_DOUBLE_EQ(FattoreDaSchermo(l, a), fattore);
    }
}

// A window as designed: a label, a button array and a picture that does not stretch.
struct Finestra {
    // Declared first because the controls below take its address as their parent; it also deletes
    // them when it is destroyed.
    QWidget form;
    QLabel* etichetta = new QLabel(QStringLiteral("Anno"), &form);
    QPushButton* pulsante0 = new QPushButton(&form);
    QPushButton* pulsante1 = new QPushButton(&form);
    QLabel* immagine = new QLabel(&form);

    Finestra()
    {
        form.resize(400, 200);
        etichetta->setObjectName(QStringLiteral("labAnno"));
        etichetta->setGeometry(10, 20, 100, 20);
        pulsante0->setObjectName(NomeElemento(QStringLiteral("comHlp"), 0));
        pulsante0->setGeometry(100, 100, 40, 20);
        pulsante1->setObjectName(NomeElemento(QStringLiteral("comHlp"), 1));
        pulsante1->setGeometry(200, 100, 40, 20);
        immagine->setObjectName(QStringLiteral("imgLogo"));
        QPixmap logo(16, 16);
        logo.fill(Qt::blue);
        immagine->setPixmap(logo);
        immagine->setGeometry(300, 10, 16, 16);
    }
};

TEST(RisVid, SenzaAdattamentoLaFinestraRestaComeDisegnata)
{
    gdRisVidGenerale = -1;
    Finestra f;
    double fattore = -2;
    EXPECT_EQ(AdattaFormRisVid(&f.form, false, fattore), 1);
    EXPECT_EQ(f.form.property("odRisVidVal").toDouble(), 1);
    EXPECT_EQ(f.form.size(), QSize(400, 200));
    gdRisVidGenerale = 0;
}

TEST(RisVid, FattoreScalaFinestraControlliECaratteriTranneLeEccezioni)
{
    gdRisVidGenerale = 1.5;
    Finestra f;
    // Read before the call, which changes this very font.
    const double puntiForm = f.form.font().pointSizeF();
    double fattore = -2;
    // The exception names one element of the array, without regard to case. Button 1 keeps its
    // 40x20 size, but its position still scales from 200,100 to 300,150.
    const double applicato =
        AdattaFormRisVid(&f.form, false, fattore, {{QStringLiteral("comhlp"), 1, RisVidTieniDimensione}});
    EXPECT_DOUBLE_EQ(applicato, 1.5);
    EXPECT_DOUBLE_EQ(f.form.property("odRisVidVal").toDouble(), 1.5);
    EXPECT_EQ(f.form.size(), QSize(600, 300));
    EXPECT_DOUBLE_EQ(f.form.font().pointSizeF(), puntiForm * 1.5);
    EXPECT_EQ(f.etichetta->geometry(), QRect(15, 30, 150, 30));
    EXPECT_EQ(f.pulsante0->geometry(), QRect(150, 150, 60, 30));
    EXPECT_EQ(f.pulsante1->geometry(), QRect(300, 150, 40, 20));
    // The picture is neither enlarged nor moved.
    EXPECT_EQ(f.immagine->geometry(), QRect(300, 10, 16, 16));

    // A window of fixed size grows with its controls instead of cutting them off.
    Finestra fissa;
    fissa.form.setFixedSize(400, 200);
    double fattoreFissa = -2;
    AdattaFormRisVid(&fissa.form, false, fattoreFissa);
    EXPECT_EQ(fissa.form.size(), QSize(600, 300));
    EXPECT_EQ(fissa.form.minimumSize(), QSize(600, 300));

    // Determining only records the factor and changes nothing.
    Finestra g;
    double registra = -2;
    EXPECT_DOUBLE_EQ(AdattaFormRisVid(&g.form, true, registra), 1.5);
    EXPECT_EQ(g.form.size(), QSize(400, 200));
    gdRisVidGenerale = 0;
}

}  // namespace
