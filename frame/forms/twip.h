#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <cmath>

// Window measures of the dialogs are given in twips (1/1440 inch); the
// screen works in pixels.
inline double TwipPerPixel()
{
    const QScreen* schermo = QGuiApplication::primaryScreen();
    const double dpi = schermo ? schermo->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

inline int PixelDaTwip(double twip)
{
    return static_cast<int>(std::lround(twip / TwipPerPixel()));
}

inline double TwipDaPixel(int pixel)
{
    return pixel * TwipPerPixel();
}

// A rectangle given in twips (left, top, width, height), in pixels.
inline QRect RettangoloTwip(double x, double y, double larghezza, double altezza)
{
    return QRect(PixelDaTwip(x), PixelDaTwip(y), PixelDaTwip(larghezza), PixelDaTwip(altezza));
}
