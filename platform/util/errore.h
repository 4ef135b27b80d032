#pragma once

#include <QString>
#include <stdexcept>

// A run-time error as the program handles it: a number, a description and the
// place that raised it. Every procedure that can fail raises one; each caller
// that owns a handler catches it and turns it into a message or into a line of
// its error-text accumulator. Database errors carry the numbers the program
// compares (3022 duplicate key, 3059 refused login, 3031 wrong password ...).
class ErroreRuntime : public std::runtime_error {
public:
    ErroreRuntime(long numero, const QString& descrizione, const QString& fonte = QString())
        : std::runtime_error(descrizione.toStdString()), m_numero(numero), m_descrizione(descrizione), m_fonte(fonte)
    {
    }

    long numero() const { return m_numero; }
    const QString& descrizione() const { return m_descrizione; }
    const QString& fonte() const { return m_fonte; }

private:
    long m_numero;
    QString m_descrizione;
    QString m_fonte;
};
