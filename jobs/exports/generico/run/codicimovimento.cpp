/*
 * Gathers codes into one list per table, each list paired with the folded forms of its keys at the
 * same positions. Both public overloads pass their key as an array of parts to one private
 * routine, which does the comparing.
 */
#include "jobs/exports/generico/run/codicimovimento.h"

#include <utility>

void CodiciMovimento::Aggiungi(Tabella tabella, const QString& codice)
{
    aggiungi(m_tabelle[tabella], &codice, 1);
}

void CodiciMovimento::Aggiungi(Tabella tabella, const QString& gruppo, const QString& mastro, const QString& conto)
{
    const std::array<QString, 3> parti{gruppo, mastro, conto};
    aggiungi(m_tabelle[tabella], parti.data(), qsizetype(parti.size()));
}

void CodiciMovimento::aggiungi(Codici& codici, const QString* parti, qsizetype numero)
{
    const auto uguale = [&](const QStringList& chiave) {
        for (qsizetype i = 0; i < numero; ++i) {
            // Reads numero parts of a held key, so all keys of one table must have the same number
            // of parts.
            if (chiave[i] != parti[i]) return false;
        }
        return true;
    };
    // A code held as it is: the usual case, told without folding.
    for (const QStringList& chiave : codici.chiavi) {
        if (uguale(chiave)) return;
    }
    // Only a key whose parts are all blank is dropped; an account with just its group filled in is
    // kept.
    bool vuota = true;
    for (qsizetype i = 0; i < numero && vuota; ++i) vuota = parti[i].trimmed().isEmpty();
    if (vuota) return;
    qsizetype lunghezza = numero - 1;
    for (qsizetype i = 0; i < numero; ++i) lunghezza += parti[i].size();
    QString unita;
    unita.reserve(lunghezza);
    unita += parti[0];
    for (qsizetype i = 1; i < numero; ++i) {
        // The separator keeps "1","23" apart from "12","3", which would both join to "123".
        unita += QChar(0x1F);
        unita += parti[i];
    }
    unita = std::move(unita).toCaseFolded();
    if (codici.piegate.contains(unita)) return;
    codici.piegate.append(unita);
    codici.chiavi.append(QStringList(parti, parti + numero));
}
