/*
 * Builds the progress window once, at a fixed size and without layouts, from measures converted to
 * pixels. The object names are the link to the controller, which finds the widgets by them: a
 * renamed widget would silently stop being updated. The window keeps no progress state and only
 * relays the button's click as a signal.
 */
#include "platform/progress/finestra_avanzamento.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace {

// Design measures are in twips (1/1440 inch).
QRect Rettangolo(int x, int y, int l, int a)
{
    const QScreen* schermo = QGuiApplication::primaryScreen();
    // At 96 dots per inch a pixel is 1440 / 96 = 15 twips, also the fallback without a usable
    // screen: 8715 x 2910 becomes 581 x 194.
    const double tpp = schermo && schermo->logicalDotsPerInchX() > 0 ? 1440.0 / schermo->logicalDotsPerInchX() : 15.0;
    auto px = [tpp](int twip) { return static_cast<int>(std::lround(twip / tpp)); };
    return QRect(px(x), px(y), px(l), px(a));
}

QLabel* Etichetta(QWidget* padre, const char* nome, const QString& testo, QRect posizione, double punti, bool grassetto)
{
    auto* etichetta = new QLabel(testo, padre);
    etichetta->setObjectName(QString::fromLatin1(nome));
    etichetta->setGeometry(posizione);
    etichetta->setAlignment(Qt::AlignCenter);
    etichetta->setWordWrap(true);
    // With 0 points the label keeps its inherited font and `grassetto` has no effect.
    if (punti > 0) {
        QFont f = etichetta->font();
        f.setPointSizeF(punti);
        f.setBold(grassetto);
        etichetta->setFont(f);
    }
    return etichetta;
}

}  // namespace

FinestraAvanzamento::FinestraAvanzamento(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmInElab"));
    setWindowTitle(QStringLiteral("In Elaborazione"));
    const QRect area = Rettangolo(0, 0, 8715, 2910);
    setFixedSize(area.size());

    // The widgets are children of this panel, not of the dialog; the controller's findChild
    // searches recursively and still reaches them.
    auto* sfondo = new QWidget(this);
    sfondo->setObjectName(QStringLiteral("PicMsgElab"));
    sfondo->setGeometry(Rettangolo(0, 0, 8715, 2895));
    Etichetta(sfondo, "LabMsgElab", QStringLiteral("in Elaborazione"), Rettangolo(360, 180, 7980, 1035), 18, false);
    Etichetta(sfondo, "LabFatti", QStringLiteral("1"), Rettangolo(2400, 1500, 1320, 375), 12, true);
    Etichetta(sfondo, "LabDi", QStringLiteral("di"), Rettangolo(4200, 1560, 180, 255), 0, false);
    Etichetta(sfondo, "labDaFare", QStringLiteral("999999"), Rettangolo(4800, 1500, 1320, 375), 12, true);
    auto* barra = new QProgressBar(sfondo);
    barra->setObjectName(QStringLiteral("proDaFare"));
    barra->setGeometry(Rettangolo(360, 2160, 8055, 435));
    barra->setRange(0, 100);
    barra->setTextVisible(false);
    auto* interrompi = new QPushButton(QStringLiteral("&Interrompi"), sfondo);
    interrompi->setObjectName(QStringLiteral("comInterrompi"));
    interrompi->setGeometry(Rettangolo(6840, 1440, 1575, 495));
    interrompi->hide();
    connect(interrompi, &QPushButton::clicked, this, &FinestraAvanzamento::InterruzioneRichiesta);
}
