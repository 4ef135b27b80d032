#pragma once

#include <QDate>
#include <QString>

class DbAzienda;
class MenuClient;

// Process-wide objects of the program: the company database and its
// connection, the menu link, its working date and its database, and the INI
// files found at start-up. Set once by the start-up (or by a test fixture)
// before any job runs.
inline DbAzienda* ggDb = nullptr;
inline QString gsNomeConn;
inline MenuClient* ggMenuClient = nullptr;
inline QString gsIniFile;   // suite INI
inline QString gsIniFile2;  // company INI; empty when there is none
// True while the menu command "fine" runs or after a job dialog failed to load.
inline bool gbChiusuraInCorso = false;

// What job dialogs read of the menu: its working date and its database.
inline QDate gtDataLavoro;    // the menu's working date
inline QString gsPathDbMenu;  // menu database (towns table), INI "Menu"/"NomeDB"
inline QString gsPwdDbMenu;   // ";pwd=" & the menu parameter "AccMenuPwd", appended to the menu database path
