#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// One entry of the list that exempts controls from the scaling: the control
// name (case ignored), its index in a control array (-1: every control of that
// name) and the flags to keep: 1 position, 2 size, 4 font.
struct SelezioneRisVid {
    QString nome;
    int indice = -1;
    int flag = 0;
};

enum FlagRisVid : int { RisVidTieniPosizione = 1, RisVidTieniDimensione = 2, RisVidTieniCarattere = 4 };

// A scale factor the windows can be drawn with: -1 (none), -2 (not given),
// 0 (automatic), or from 0.5 to 4 (50 % to 400 %). Larger factors exhaust
// the memory and crash the painting, smaller ones leave nothing readable.
inline constexpr double RisVidMinimo = 0.5;
inline constexpr double RisVidMassimo = 4;
bool FattoreRisVidAmmesso(double fattore);

// Scales a window once, when it loads, by the factor `fattore` (-1 none, -2
// from the configuration, 0 automatic, > 0 that factor), reduced so that the
// window fits the usable screen. With `soloRegistra` the factor is only
// determined and recorded in the window's "odRisVidVal". Returns the factor
// applied (1 when scaling is off); `fattore` keeps the factor used.
double AdattaFormRisVid(QWidget* form, bool soloRegistra, double& fattore, const QList<SelezioneRisVid>& lista = {});
// Scales the window's size and font and every control's position, size and font.
void AdattaControlliRisVid(QWidget* form, double fattore, const QList<SelezioneRisVid>& lista = {});

// The automatic factor of the screen; `larghezza` and `altezza` receive its size in pixels.
double FattoreRisoluzione(int& larghezza, int& altezza);
// The automatic factor of a screen of that size: the smaller of width / 800 and
// height / 600, rounded to two decimals; never 0.
double FattoreDaSchermo(int larghezza, int altezza);

// The taskbar (here: the part of the screen that the desktop keeps for its
// panels). `lato` is 0 left, 1 top, 2 right, 3 bottom, -1 when there is none.
struct AreaTaskbar {
    bool nascostaAutomaticamente = false;
    bool sempreInPrimoPiano = false;
    int lato = -1;
    QRect rettangolo;
};
AreaTaskbar AreaLavoro();
// The usable screen height in twips: above a bottom taskbar, else the whole screen.
long AltezzaUtile();
