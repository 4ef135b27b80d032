#pragma once

#include <QString>

class DbAzienda;
class MenuClient;

// Process-wide objects of the program: the company database and its
// connection, the menu link and the INI files found at start-up. Set once by
// the start-up (or by a test fixture) before any job runs.
inline DbAzienda* ggDb = nullptr;
inline QString gsNomeConn;
inline MenuClient* ggMenuClient = nullptr;
inline QString gsIniFile;   // suite INI
inline QString gsIniFile2;  // company INI; empty when there is none
// True while the menu command "fine" runs or after a job dialog failed to load.
inline bool gbChiusuraInCorso = false;
