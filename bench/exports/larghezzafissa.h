#pragma once

#include <QByteArray>
#include <QString>

// The fields of the fixed-width records the plain sides of the export
// benchmarks write: each value in Windows-1252, filled to its width on one
// side. A value that cannot be written throws NonScrivibile.
namespace EsportazioniSemplici::LarghezzaFissa {

// How a field takes its value: on the left (the fill after it) or on the
// right; a longer value refused or cut to the width; a code, where a TAB, CR
// or LF cannot stand, or a descriptive text, where they become blanks.
struct Campo {
    int larghezza = 0;
    bool aDestra = false;
    char riempimento = ' ';
    bool taglia = false;
    bool descrittivo = false;

    QByteArray operator()(const QString& valore) const;
};

// The usual kinds: a code on the left, refused when longer; a name or
// description on the left, cut when longer; a number on the right, zeros
// (or `riempimento`) before it, refused when longer.
Campo Codice(int larghezza);
Campo Testo(int larghezza);
Campo Numero(int larghezza, char riempimento = '0');

// Bytes already laid out, filled to `larghezza` on their side; refused when longer.
QByteArray Riempi(const QByteArray& byte, int larghezza, bool aDestra = false, char riempimento = ' ');

// A stretch the layout fills by itself: blanks, or zeros.
QByteArray Spazi(int larghezza);
QByteArray Zeri(int larghezza);

}  // namespace EsportazioniSemplici::LarghezzaFissa
