#pragma once

#include "jobs/purge/run/elencoorfani.h"

#include <QList>
#include <QString>
#include <array>

class QPrinter;

// A text placed on a page, in millimetres from the top left corner of the
// printable area.
struct TestoPagina {
    double x = 0;
    double y = 0;
    QString testo;
};
using PaginaElenco = QList<TestoPagina>;

// Positions of the three columns, in millimetres.
inline constexpr std::array<double, 3> kColonneElenco{0, 20, 40};

// The pages of the list: each page starts with the title and the headings; a
// row goes on a new page when the printable height is less than the current
// position plus twice the height of a line.
QList<PaginaElenco> ImpaginaElenco(const ElencoOrfani& elenco, double altezzaPagina, double altezzaRiga);

// Prints the list in 10-point type. A printer that cannot start raises
// ErroreRuntime.
void StampaElenco(const ElencoOrfani& elenco, QPrinter& stampante);
// Prints the list on the system's default printer.
void StampaSullaStampantePredefinita(const ElencoOrfani& elenco);
