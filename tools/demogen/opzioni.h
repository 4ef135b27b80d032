#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// What a demo company is made of.
struct OpzioniDemo {
    QString azienda;  // company database: a file name, or "ODBC;..." for PostgreSQL
    QString menu;     // menu database file; empty for none
    int documenti = 100;
    uint64_t seme = 1;
    int anno = 0;
    int anni = 1;  // the documents spread over this many years, ending with `anno`
    bool sovrascrivi = false;
};

// Reads the command line of cardello-demogen (arguments after the program
// name); the command line spreads the documents over three years unless
// told otherwise. Returns an empty text when the options are valid,
// otherwise the Italian message for the user.
QString LeggiOpzioni(const QStringList& argomenti, OpzioniDemo& opzioni);

// The usage text of the command line.
QString UsoDemo();
