#pragma once

#include <QString>
#include <QStringList>

// The options of the command line with which the menu starts the program:
// "-M <menu id> -P "<program key> [<secondary key>]" -F <job> [-I <ini>]".
struct OpzioniAvvio {
    QString idMenu;        // option "M"
    QString chiavePrg;     // option "P" up to its first blank
    QString chiaveSecPrg;  // option "P" after its first blank
    QString lavoro;        // option "F"
    QString fileIni;       // option "I"
};

// The command line as one text, as the option reader expects it: the
// arguments after the program's name, those with blanks between quotes.
QString RigaComando(const QStringList& argomenti);
// The options of a command line, each trimmed of blanks at both ends.
OpzioniAvvio LeggiOpzioniAvvio(const QString& rigaComando);
