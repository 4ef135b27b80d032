#pragma once

#include <QFile>
#include <QString>

// Reads a Windows-1252 text file one line at a time, every line ending CR LF.
// A line ending LF alone, holding a byte the code page does not define or NUL,
// longer than `LunghezzaMassima` bytes, or the last line ending without CR LF
// (a file cut short) is an error naming the line. A line is never read whole
// into memory beyond that length.
class LettoreRighe {
public:
    static constexpr qint64 LunghezzaMassima = 1024 * 1024;

    explicit LettoreRighe(const QString& percorso);

    // False with an empty `errore` at the end of the file; false with the
    // Italian reason on a fault (the file cannot be opened or read, a bad line).
    bool Prossima(QString& riga, QString& errore);

    long Numero() const { return m_numero; }
    qint64 Posizione() const { return m_file.pos(); }
    qint64 Dimensione() const { return m_file.size(); }

private:
    QFile m_file;
    // Room for the longest line allowed, its CR LF and the NUL readLine puts
    // after them: allocated once per file.
    QByteArray m_buffer;
    bool m_aperto = false;
    long m_numero = 0;
};
