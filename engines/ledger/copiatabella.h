#pragma once

#include <QString>

struct ContestoAzienda;

// Copies the rows of a source registration into a target table in one
// statement, column by name (the target's columns that the source has too).
// When renumbering (rows) or numbering (a header), the new number is bound in
// the place of NumReg, so that the statement keeps one shape and stays
// prepared from one registration to the next, and reads no other table. The
// values go as stored. The statement's text is built from the tables'
// columns once, the keys bound to its placeholders: a run keeps the copy for
// all its registrations.
class CopiaTabella {
public:
    CopiaTabella(const ContestoAzienda& contesto, const QString& origine, const QString& destinazione);

    void Esegui(const ContestoAzienda& contesto, int anno, long numReg, bool rinumera, long numRegDestinazione) const;
    // The rows (or the header) of (anno, numReg) copied under `numRegDestinazione`.
    void EseguiNumerata(const ContestoAzienda& contesto, int anno, long numReg, long numRegDestinazione) const;

private:
    QString m_copia, m_copiaNumerata;
};
