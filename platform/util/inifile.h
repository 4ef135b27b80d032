#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// An INI file of the suite, with the semantics of the Windows private-profile
// calls: "[Section]" headers and "key=value" lines, sections and keys compared
// without regard to case, the first section and the first key of a name
// winning; keys and values trimmed, a value in matching quotes read without
// them. Comments, blank lines and the order of lines are kept on write: an
// existing key is rewritten in place, a new key goes after the last key of its
// section, a new section at the end of the file. The files are shared with the
// suite's Windows programs, so they are read and written as Windows-1252 with
// CR LF line ends, and a save replaces the file whole (never half-written).
class IniFile {
public:
    // A section written a second time (or more) under a name an earlier
    // section has: the reads never reach it, since the first section of a
    // name wins, as it does for the suite's other programs.
    struct SezioneRipetuta {
        QString nome;        // as written in its header
        int riga = 0;        // the line of its header, from 1
        QStringList chiavi;  // the keys written in it, as written, each once
    };

    // Reads the file; a missing file reads as empty.
    explicit IniFile(const QString& percorso);

    // False when the file exists but could not be read; such a file is never saved over.
    bool Leggibile() const { return m_leggibile; }

    // The value of the key; nullopt when the section or the key is absent.
    std::optional<QString> Valore(const QString& sezione, const QString& chiave) const;
    // The key read as a whole number: its leading digits (0 when it does not
    // begin with a digit); `predefinito` when the key is absent.
    int ValoreIntero(const QString& sezione, const QString& chiave, int predefinito) const;
    // The repeated sections that hold keys, in the order of the file: what
    // they hold is never read.
    QList<SezioneRipetuta> SezioniRipetute() const;

    // Changes in memory. Names and values that would break the file's lines
    // (line breaks, "=" in a key, "]" in a section, characters Windows-1252
    // cannot hold) raise ErroreRuntime and change nothing.
    void Scrivi(const QString& sezione, const QString& chiave, const QString& valore);
    void CancellaChiave(const QString& sezione, const QString& chiave);
    void CancellaSezione(const QString& sezione);

    // Writes the file when it was changed; false when it cannot be written
    // (or was not readable).
    bool Salva();

private:
    // Index of the header line of the section, -1 when absent.
    qsizetype rigaSezione(const QString& sezione) const;
    // One past the last line of the section that starts at `intestazione`.
    qsizetype fineSezione(qsizetype intestazione) const;
    // Index of the key's line in the section, -1 when absent.
    qsizetype rigaChiave(qsizetype intestazione, const QString& chiave) const;

    QString m_percorso;
    QStringList m_righe;
    bool m_leggibile = true;
    bool m_modificato = false;
};
