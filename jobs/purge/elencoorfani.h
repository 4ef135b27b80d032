#pragma once

#include <QList>
#include <QString>
#include <array>

class QPrinter;

// A list of orphan rows as printed: a title, the heading of the third column
// (the first two are "Anno" and "N. Rif.") and one line of three texts per row.
struct ElencoOrfani {
    QString titolo;
    QString intestazione3;
    QList<std::array<QString, 3>> righe;
};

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
