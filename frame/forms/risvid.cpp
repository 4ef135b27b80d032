/*
 * Finds the zoom factor of a window and applies it to its size, controls and fonts.
 * AdattaFormRisVid resolves the factor from the caller, the settings or the screen measured
 * against 800 x 600, lowers it where the window would not fit, and records it in the property
 * odRisVidVal. AdattaControlliRisVid then scales everything from measures taken before the first
 * change, so that it must run once per window: a second run would multiply the factors. Fit is
 * checked in twips, while controls are moved in pixels.
 */
#include "frame/forms/risvid.h"

#include "frame/core/globali.h"
#include "frame/forms/controlli.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/twip.h"
#include "platform/util/utilcomuni.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace {

// With no screen the fallback gives ratios of exactly 1.
QRect GeometriaSchermo()
{
    const QScreen* schermo = QGuiApplication::primaryScreen();
    return schermo ? schermo->geometry() : QRect(0, 0, 800, 600);
}

// The size of a window: its own once set, else the size its layout asks for.
QSize DimensioneForm(const QWidget* form)
{
    // Qt sets WA_Resized when a size is given explicitly. Before that a window with a layout may
    // still report a default size, so the layout is asked instead.
    if (form->testAttribute(Qt::WA_Resized) || !form->layout()) return form->size();
    return form->sizeHint().expandedTo(form->minimumSizeHint());
}

double LeggiFattoreIni(const QString& chiave)
{
    QString valore;
    // A missing key reads as -2, which FattoreConfigurato turns into the base factor.
    UtilComuni::LeggiIniLen(QStringLiteral("Risoluzione Video"), chiave, QStringLiteral("-2"), valore, gsIniFile,
                            gsIniFile2);
    return UtilComuni::ConvDouble(valore);
}

// The factor configured for a window: its own key, else the program key and
// its secondary key; -2 falls back to the base factor.
double FattoreConfigurato(const QWidget* form)
{
    QString chiave = form->property("osRisVidKey").toString();
    if (UtilComuni::Vuoto(chiave)) {
        const QVariant keySec = form->property("osKeySec");
        // Program key "A" and secondary key "B" give "A-B". A window without the osKeySec property
        // has no key and takes the base factor.
        chiave = keySec.isValid() ? gsKeyPrg + QLatin1Char('-') + keySec.toString() : QString();
    }
    if (chiave.isEmpty()) return gdRisVidBase;
    const double f = LeggiFattoreIni(chiave);
    // A value outside the accepted ones also falls back to the base, which may itself be -2;
    // AdattaFormRisVid then treats it as automatic.
    return f == -2 || !FattoreRisVidAmmesso(f) ? gdRisVidBase : f;
}

// The first matching entry wins, and an index of -1 on either side matches by name alone. An entry
// for one element must therefore come before the one for its whole array.
int FlagControllo(const QWidget* controllo, const QList<SelezioneRisVid>& lista)
{
    const QString nome = NomeControllo(controllo);
    const int indice = IndiceControllo(controllo);
    for (const SelezioneRisVid& s : lista) {
        if (s.nome.compare(nome, Qt::CaseInsensitive) != 0) continue;
        if (s.indice == -1 || indice == -1 || s.indice == indice) return s.flag;
    }
    return 0;
}

QFont FontScalato(QFont font, double fattore)
{
    if (font.pointSizeF() > 0) {
        // A font sized in pixels reports no point size and takes the other branch: 11 pixels at
        // 1.5 give 16.5, rounded to 17.
        font.setPointSizeF(std::round(font.pointSizeF() * 10000.0) / 10000.0 * fattore);
    } else if (font.pixelSize() > 0) {
        font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * fattore)));
    }
    return font;
}

int Scala(int valore, double fattore)
{
    return static_cast<int>(std::lround(valore * fattore));
}

// A control placed by a layout keeps its place; only its size limits scale.
void ScalaLimiti(QWidget* controllo, double fattore)
{
    const QSize minimo = controllo->minimumSize();
    const QSize massimo = controllo->maximumSize();
    // Limits never set (0 and QWIDGETSIZE_MAX) stay unset. A control fixed at 200 has both limits
    // at 200, and at 1.5 both become 300, so it stays fixed.
    if (minimo.width() > 0) controllo->setMinimumWidth(Scala(minimo.width(), fattore));
    if (minimo.height() > 0) controllo->setMinimumHeight(Scala(minimo.height(), fattore));
    if (massimo.width() < QWIDGETSIZE_MAX) controllo->setMaximumWidth(Scala(massimo.width(), fattore));
    if (massimo.height() < QWIDGETSIZE_MAX) controllo->setMaximumHeight(Scala(massimo.height(), fattore));
}

bool InLayout(const QWidget* controllo)
{
    const QWidget* padre = controllo->parentWidget();
    return padre && padre->layout();
}

// Such a picture would not grow with its label, so the label is left as it is.
bool ImmagineNonStirata(const QWidget* controllo)
{
    const auto* etichetta = qobject_cast<const QLabel*>(controllo);
    return etichetta && !etichetta->pixmap().isNull() && !etichetta->hasScaledContents();
}

}  // namespace

bool FattoreRisVidAmmesso(double fattore)
{
    return fattore == -1 || fattore == -2 || fattore == 0 || (fattore >= RisVidMinimo && fattore <= RisVidMassimo);
}

double FattoreDaSchermo(int larghezza, int altezza)
{
    // The smaller ratio keeps both sides on the screen: 1920 x 1080 gives 2.4 and 1.8, so 1.8
    // before rounding. A result of 0 becomes 1, because 0 as a factor asks for the automatic one.
    const double minimo = std::min(larghezza / 800.0, altezza / 600.0);
    const double fattore = UtilComuni::ArrotondaValore(minimo, QStringLiteral("A"), 1, -2);
    return fattore == 0 ? 1 : fattore;
}

double FattoreRisoluzione(int& larghezza, int& altezza)
{
    const QRect schermo = GeometriaSchermo();
    larghezza = schermo.width();
    altezza = schermo.height();
    return FattoreDaSchermo(larghezza, altezza);
}

AreaTaskbar AreaLavoro()
{
    AreaTaskbar area;
    const QScreen* schermo = QGuiApplication::primaryScreen();
    if (!schermo) return area;
    const QRect tutto = schermo->geometry();
    const QRect utile = schermo->availableGeometry();
    // Sides are tried bottom, top, left, right, and only the first strip found is reported. QRect
    // edges are inclusive: on a screen 1080 high with 1040 available from the top, the strip runs
    // from 1040 to 1079.
    if (utile.bottom() < tutto.bottom()) {
        area.lato = 3;
        area.rettangolo = QRect(QPoint(tutto.left(), utile.bottom() + 1), tutto.bottomRight());
    } else if (utile.top() > tutto.top()) {
        area.lato = 1;
        area.rettangolo = QRect(tutto.topLeft(), QPoint(tutto.right(), utile.top() - 1));
    } else if (utile.left() > tutto.left()) {
        area.lato = 0;
        area.rettangolo = QRect(tutto.topLeft(), QPoint(utile.left() - 1, tutto.bottom()));
    } else if (utile.right() < tutto.right()) {
        area.lato = 2;
        area.rettangolo = QRect(QPoint(utile.right() + 1, tutto.top()), tutto.bottomRight());
    }
    return area;
}

long AltezzaUtile()
{
    const AreaTaskbar area = AreaLavoro();
    // Only a strip at the bottom lowers the height; its top edge is taken as the height above it.
    if (!area.nascostaAutomaticamente && area.lato == 3) return std::lround(TwipDaPixel(area.rettangolo.top()));
    return std::lround(TwipDaPixel(GeometriaSchermo().height()));
}

// `fattore` goes in as a request and comes out resolved, except when scaling is turned off: then 1
// is returned and the variable keeps -1 or -2. With `soloRegistra` the factor is recorded without
// being limited to the screen or applied.
double AdattaFormRisVid(QWidget* form, bool soloRegistra, double& fattore, const QList<SelezioneRisVid>& lista)
{
    form->setProperty("odRisVidVal", 1.0);
    if (fattore == -2) {
        // The general setting overrides the window's own, which is read only when the general one
        // is -2.
        if (gdRisVidGenerale == -1) return 1;
        fattore = gdRisVidGenerale != -2 ? gdRisVidGenerale : FattoreConfigurato(form);
    }
    if (fattore == -1) return 1;
    if (fattore == -2) fattore = 0;
    // Tells which limits apply: 0 none, 1 the height only (a given factor with a bottom strip), 2
    // or more height and width (an automatic factor).
    int modo = 0;
    if (fattore == 0) {
        int larghezza = 0;
        int altezza = 0;
        fattore = FattoreRisoluzione(larghezza, altezza);
        modo = 2;
    }
    if (fattore <= 0) fattore = 1;

    if (fattore != 1 && !soloRegistra) {
        const QRect schermo = GeometriaSchermo();
        double altezzaUtile = std::round(TwipDaPixel(schermo.height()));
        const AreaTaskbar area = AreaLavoro();
        if (!area.nascostaAutomaticamente && area.lato == 3) {
            altezzaUtile = std::round(TwipDaPixel(area.rettangolo.top()));
            ++modo;
        }
        const QSize dimensione = DimensioneForm(form);
        const double basso = TwipDaPixel(form->y() + dimensione.height());
        // The window's position counts too. With its bottom at 700 pixels and 1040 usable, 1.8
        // would reach 1260, so the factor drops to about 1.49.
        if (modo > 0 && basso > 0 && basso * fattore > altezzaUtile) fattore = altezzaUtile / basso;
        const double destra = TwipDaPixel(form->x() + dimensione.width());
        const double larghezzaSchermo = TwipDaPixel(schermo.width());
        // Tested with the factor the height may have lowered, so the tighter of the two limits
        // wins.
        if (modo >= 2 && destra > 0 && static_cast<float>(destra * fattore) > larghezzaSchermo) {
            fattore = larghezzaSchermo / destra;
        }
    }
    form->setProperty("odRisVidVal", fattore);
    if (!soloRegistra) AdattaControlliRisVid(form, fattore, lista);
    return fattore;
}

void AdattaControlliRisVid(QWidget* form, double fattore, const QList<SelezioneRisVid>& lista)
{
    if (fattore == 1 || fattore <= 0) return;

    const QSize dimensione = DimensioneForm(form);
    const QFont fontOriginale = form->font();
    const QList<QWidget*> controlli = ControlliForm(form);
    QList<QRect> geometrie;
    // Taken before the font changes, which can make layouts move controls. Each geometry is
    // relative to its parent, so scaling parent and child once each keeps their proportions.
    for (const QWidget* c : controlli) geometrie.append(c->geometry());

    form->setFont(FontScalato(fontOriginale, fattore));
    for (qsizetype i = 0; i < controlli.size(); ++i) {
        QWidget* controllo = controlli.at(i);
        // A child window is not part of this one's surface and is left alone.
        if (controllo->isWindow()) continue;
        const int flag = FlagControllo(controllo, lista);
        if (ImmagineNonStirata(controllo)) continue;
        if (InLayout(controllo)) {
            // The layout decides the place, so the flag that keeps the position has no effect
            // here.
            if (!(flag & RisVidTieniDimensione)) ScalaLimiti(controllo, fattore);
        } else {
            const QRect g = geometrie.at(i);
            QPoint posizione = g.topLeft();
            QSize misura = g.size();
            if (!(flag & RisVidTieniPosizione)) posizione = QPoint(Scala(g.x(), fattore), Scala(g.y(), fattore));
            if (!(flag & RisVidTieniDimensione)) {
                misura = QSize(Scala(g.width(), fattore), Scala(g.height(), fattore));
            }
            controllo->setGeometry(QRect(posizione, misura));
        }
        // A control without a font of its own follows the form's, already scaled above; scaling it
        // here would apply the factor twice. To keep its size it must be given the original font
        // explicitly.
        if (controllo->testAttribute(Qt::WA_SetFont)) {
            if (!(flag & RisVidTieniCarattere)) controllo->setFont(FontScalato(controllo->font(), fattore));
        } else if (flag & RisVidTieniCarattere) {
            controllo->setFont(fontOriginale);
        }
    }
    // A window of fixed size (the progress window) grows with its controls.
    ScalaLimiti(form, fattore);
    // Comes after the limits, since Qt holds a resize within them, and starts from the size read
    // before the fonts grew.
    form->resize(Scala(dimensione.width(), fattore), Scala(dimensione.height(), fattore));
}
