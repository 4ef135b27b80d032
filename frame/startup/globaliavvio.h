#pragma once

#include "frame/arith/impostazioni_arith.h"
#include "frame/core/tabelledocumento.h"
#include "frame/db/connessionediretta.h"

#include <QString>
#include <memory>

// Process-wide values that the start-up sets once and the rest of the
// program reads (the colours, screen factors and form settings live in
// frame/forms/impostazioni_form.h, the currency settings in
// frame/arith/impostazioni_arith.h, the working date and the menu database,
// which job dialogs read, in frame/core/globali.h).
inline QString gsIdMenu;         // option "M"
inline QString gsKeySecPrg;      // option "P" after its first blank
inline QString gsRigaComando;    // the command line, as the option reader takes it
inline QString gsProcCorr;       // answer of the menu functions "PrepProcCorr" and "AddSeg"
inline QString gsNomeDBAzie;     // company database name (menu parameter "NomeDBAzie")
inline QString gsConnectDBAzie;  // connect text of the company database (INI "Connessioni"/"Connect")
inline QString gsPwdDbAzie;      // menu parameter "PwdDbAzie"
inline QString gsAccMenuPwd;     // menu parameter "AccMenuPwd"
inline QString gsSepDec;         // decimal separator of the program
inline int giDecodHelpStato = 0;
inline std::unique_ptr<ConnessioneDiretta> ggDbDao;  // the direct connection handed to the lookup decoder
inline QString gsFormatoData = QStringLiteral("dd/mm/yyyy");
inline QString gsTipoPrg;      // "p"
inline QString gsDriveDbMenu;  // INI "Menu"/"DriveDB" for a relative "NomeDB"

// The document table-name set lives with the document families.
