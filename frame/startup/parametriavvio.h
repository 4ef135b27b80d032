#pragma once

#include <QString>
#include <QStringList>

// The screen-resolution factors of the INI section "Risoluzione Video"
// (-2 = not given).
struct FattoriRisVid {
    double generale = 0;
    double base = 0;
    double msgCom = 0;
    double help = 0;
};

// The factors from the values of the keys "Generale", "PersBase", "MsgCom"
// and "Help": the base is "PersBase" only when "Generale" is -2; the message
// dialog and the lookup windows take "Generale" when their own key is -2
// (else the base), and the screen's own factor when the result is still -2
// or 0.
FattoriRisVid CalcolaFattoriRisVid(double generale, double persBase, double msgCom, double help, double fattoreSchermo);

// A factor of "Risoluzione Video" as the INI gives it (`valore`, already a
// number): itself when the windows can be drawn with it, else the key's
// default, with "key = text" added to `scartati` so that the user is told.
double FattoreAmmesso(const QString& chiave, double valore, const QString& testo, double predefinito,
                      QStringList& scartati);

// The window state of the job dialogs for this workstation from the setting
// "Massimizzato" (a comma-separated list of workstations): "2" when the list
// holds the workstation followed by "," or is the single word "tutti", else
// empty. A plain search without regard to case.
QString StatoFinestra(const QString& massimizzato, const QString& idPostazione);

// A colour setting: the number that the leading digits of the text form (0
// when there are none), as the program reads "ColBackForm".
long NumeroIniziale(const QString& testo);
