#pragma once

#include <QFile>
#include <QString>

// Reads a Windows-1252 text file one line at a time, lines ending CR LF (the
// last line may end without it). A line ending LF alone, or holding a byte the
// code page does not define or NUL, is an error naming the line.
class LettoreRighe {
public:
    explicit LettoreRighe(const QString& percorso);

    // False with an empty `errore` at the end of the file; false with the
    // Italian reason on a fault (the file cannot be opened or read, a bad line).
    bool Prossima(QString& riga, QString& errore);

    long Numero() const { return m_numero; }
    qint64 Posizione() const { return m_file.pos(); }
    qint64 Dimensione() const { return m_file.size(); }

private:
    QFile m_file;
    bool m_aperto = false;
    long m_numero = 0;
};
