#pragma once

#include <QString>

// The error lines of a batch routine: each error adds "Errore n°" + number +
// " : " + description + " in " + where (the step and the routine's nickname,
// as the routine composes them) + a line break, while fewer than 30 were
// counted; the 30th adds ".............." instead, and later ones are only
// counted. The routine hands the count and the text back to its caller.
class AccumulatoreErrori {
public:
    static constexpr int MassimoRighe = 30;

    void Accoda(long numero, const QString& descrizione, const QString& dove);
    void Azzera();
    // Adds the count and the text that a called routine handed back, as they are.
    void Aggiungi(int numero, const QString& testo);

    int Numero() const { return m_numero; }
    const QString& Testo() const { return m_testo; }

private:
    int m_numero = 0;
    QString m_testo;
};
