#pragma once

#include <QByteArray>
#include <QString>

namespace EsportazioniSemplici {

// A delimited line of a plain side's file, built field by field in
// Windows-1252 and ended with CR LF. `separatore` goes between the fields;
// `aCapo` stands for a line break inside a descriptive text; with
// `virgolette` a value holding the separator or '"' goes between '"', each
// '"' in it doubled. A value the line cannot carry throws NonScrivibile.
class LineaSemplice {
public:
    LineaSemplice(char separatore, QString aCapo = QStringLiteral(" "), bool virgolette = false);

    // A code, number or date: a TAB, CR or LF in it cannot be written, nor,
    // without quoting, the separator.
    LineaSemplice& Codice(const QString& valore);
    // A name, address or description: each CR LF becomes `aCapo`, any other
    // TAB, CR or LF a blank, and without quoting the separator a blank too.
    LineaSemplice& Testo(const QString& valore);
    // A value the plain side made itself, written as it is.
    LineaSemplice& Fisso(const QString& valore);
    LineaSemplice& Vuoti(int quanti);

    // The line, with one more separator after the last field when
    // `separatoreFinale`; the builder starts a new line after it.
    QByteArray Fine(bool separatoreFinale);

private:
    void Campo(const QString& valore);
    [[noreturn]] void Rifiuta(const QString& motivo);

    char m_separatore;
    QString m_aCapo;
    bool m_virgolette;
    QByteArray m_linea;
    bool m_primo = true;
};

}  // namespace EsportazioniSemplici
