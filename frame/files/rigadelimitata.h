#pragma once

#include "frame/files/tracciato.h"

#include <QByteArray>
#include <QString>

// The shape of a delimited line: its separator, the sign that stands for a
// line break inside a descriptive text, and CSV quoting (a value holding the
// separator or '"' is enclosed in '"', each inner '"' doubled).
struct FormatoDelimitato {
    char separatore = '\t';
    QString aCapo = QStringLiteral(" ");
    bool virgoletteCsv = false;
};

// How a line ends after its last field: with one more separator, or with
// the line end directly.
enum class Chiusura { SeparatoreFinale, SenzaSeparatore };

// Builds one delimited line in Windows-1252, ending CR LF. Throws ErroreDato
// (naming the field) for a value the line cannot carry.
class RigaDelimitata {
public:
    explicit RigaDelimitata(const FormatoDelimitato& formato);

    // A code, number, amount or date: a TAB or line break in it is a data error.
    RigaDelimitata& Codice(const QString& valore, const QString& campo);
    // A name, address or description: line breaks and TABs become the format's signs.
    RigaDelimitata& Testo(const QString& valore, const QString& campo);
    // Fields that need no check (constants of the layout, numbers the program formatted).
    RigaDelimitata& Fisso(const QString& valore);
    // `numero` fields without a value.
    RigaDelimitata& Vuoti(int numero);

    int Campi() const { return m_campi; }
    // The line with its ending; the builder may be used again after Reimposta().
    QByteArray Chiudi(Chiusura chiusura) const;
    void Reimposta();

private:
    void aggiungi(const QString& testo, const QString& campo);

    FormatoDelimitato m_formato;
    QByteArray m_byte;
    int m_campi = 0;
};
