#pragma once

#include "bench/improntetabelle.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class DbAzienda;

// The first copy of a measure, kept to compare the later copies with: on
// SQLite its file, kept whole beside the copies; on PostgreSQL a digest of
// every row of every table, written to a file.
class CopiaRiferimento {
public:
    // Reads the copy open on `conn`, after its run. Raises ErroreRuntime when
    // it cannot be read: its tables not listed, none to compare, a file not copied.
    static std::unique_ptr<CopiaRiferimento> Leggi(DbAzienda& db, const QString& conn);

    virtual ~CopiaRiferimento() = default;

    // The reference's tables and their rows.
    const ImpronteTabelle& Tabelle() const { return m_tabelle; }

    // Compares the copy open on `conn` with the reference: each table that
    // differs, that the copy lacks or that only the copy has is a fault of
    // the benchmark (DifettoBench), "<cosa>: tabella <nome> diversa dal
    // riferimento (<nome del riferimento>): <righe> righe contro <righe>, <la
    // prima riga diversa>". True when every table holds the same rows.
    bool Confronta(const QString& cosa, const QString& nomeRiferimento, DbAzienda& db, const QString& conn);

protected:
    CopiaRiferimento() = default;
    void ImpostaTabelle(ImpronteTabelle tabelle) { m_tabelle = std::move(tabelle); }

    // A table of the copy whose rows differ from the reference's.
    struct Diversa {
        QString tabella;
        qint64 righe = 0;   // of the copy
        QString primaRiga;  // the first row that differs, as PrimaRigaDiversa says it
    };
    // The tables among `tabelle`, which both the copy and the reference have,
    // whose rows differ.
    virtual QList<Diversa> Diverse(DbAzienda& db, const QString& conn, const QStringList& tabelle) = 0;

private:
    ImpronteTabelle m_tabelle;
};

// The rows of `tabella` on `conn`.
qint64 ContaRighe(DbAzienda& db, const QString& conn, const QString& tabella);
