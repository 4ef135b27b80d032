#pragma once

#include <QString>

class VelAiutoDecod;

// Process-wide values that the common form code reads. The start-up loads
// them once from the company parameters, the personal settings and the suite
// INI; the defaults below are the ones the start-up uses when a setting is
// missing. Colours are in the suite's colour notation (0xBBGGRR, or a system
// colour 0x800000nn).
inline long glColErrore = 255;                // field in error: red
inline long glColSfondo = 0x80000005;         // window background
inline long glColBackGotFocus = 0xFFFF80;     // text box with the focus
inline long glColBackLostFocus = 0x80000005;  // text box without the focus
inline long glColBackForm = 0;                // 0 = forms keep their own colours
inline QString gsDescAzie;                    // company description in every caption
inline QString gsStatoFinestra;               // "2" = job dialogs open maximised
inline QString gsTastierinoVirgola;           // "S" = the keypad decimal key types a comma
inline QString gsDataMinima = QStringLiteral("01/01/1900");
inline QString gsBeepCome;  // INI "Parametri Generali" / "BeepCome"
inline QString gsKeyPrg;    // program key of the command line
inline QString gsFileHelp;  // help file, option "H" of the launch parameter
inline QString gsDecodHelpAbil = QStringLiteral("N");
inline bool gbDecodHelpPersKey = false;
inline VelAiutoDecod* ggAiutoDecod = nullptr;  // the lookup decoder

// Screen-resolution factors: -1 no scaling, -2 per window, 0 automatic, > 0 that factor.
inline double gdRisVidGenerale = 0;
inline double gdRisVidBase = 0;
inline double gdRisVidMsgCom = 0;
