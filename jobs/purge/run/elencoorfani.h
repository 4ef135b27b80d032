#pragma once

#include <QList>
#include <QString>
#include <array>
#include <functional>

// A list of orphan rows as printed: a title, the heading of the third column
// (the first two are "Anno" and "N. Rif.") and one line of three texts per row.
struct ElencoOrfani {
    QString titolo;
    QString intestazione3;
    QList<std::array<QString, 3>> righe;
};

// Prints a list of orphan rows for the run: the program passes its printer,
// a test its PDF file. A printer that cannot print raises ErroreRuntime.
using StampaOrfani = std::function<void(const ElencoOrfani& elenco)>;
