#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The master-record codes one movement uses, per table of the master-tables
// file, each once (without regard to case) in the order first met; empty
// codes are not kept. A movement uses few codes, so each new one is compared
// with those held instead of hashed: the run adds a dozen a row.
class CodiciMovimento {
public:
    // The tables in the master-tables file's order.
    enum Tabella { PianoConti, Causali, Monete, CentriDiCosto, Banche, Pagamenti, PagTipi, TabIva, NumeroTabelle };

    void Aggiungi(Tabella tabella, const QString& codice);
    // An account: group, ledger and account.
    void Aggiungi(Tabella tabella, const QString& gruppo, const QString& mastro, const QString& conto);
    const QList<QStringList>& Chiavi(Tabella tabella) const { return m_tabelle[tabella].chiavi; }
    // Beside each key, its parts joined by U+001F and case-folded: the form by which codes are told apart.
    const QStringList& Piegate(Tabella tabella) const { return m_tabelle[tabella].piegate; }

private:
    struct Codici {
        QList<QStringList> chiavi;
        QStringList piegate;
    };
    static void aggiungi(Codici& codici, const QString* parti, qsizetype numero);

    std::array<Codici, NumeroTabelle> m_tabelle;
};
