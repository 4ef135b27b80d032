#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class DbAzienda;

// What the tables of a company hold, as a digest per table, to compare the
// work of a run with its plain SQL's: two copies whose tables hold the same
// rows give the same digests, and a wrong amount, date or account in one row
// changes its table's.
//
// Every table but those of the programs' sessions is read whole, its rows in
// the order of its primary key (of every column where it has none, texts by
// their bytes), each value as the program reads it and written in one form on
// SQLite and PostgreSQL: amounts as exact decimals of four places, doubles to
// their last digit, dates as ISO text, texts as UTF-8, Null apart from the
// empty text. The rows are digested in blocks of a few, so that a difference
// is found within a block without holding the rows.
class ImpronteTabelle {
public:
    // Rows digested together: the first block that differs says where.
    static constexpr qint64 kRigheBlocco = 64;

    struct Tabella {
        QString nome;  // as the catalogue spells it
        qint64 righe = 0;
        QByteArray impronta;           // of the blocks' digests and the count
        std::vector<quint64> blocchi;  // a digest per block of rows, in order
    };

    // Reads every table of the company open on `conn`.
    static ImpronteTabelle Leggi(DbAzienda& db, const QString& conn);

    const QList<Tabella>& Tabelle() const { return m_tabelle; }

private:
    QList<Tabella> m_tabelle;  // by lower-case name
};

// Compares the tables of `impronte` with those of `riferimento`. True when
// every table holds the same rows; otherwise a fault of the benchmark
// (DifettoBench) for each table that differs: "<cosa>: tabella <nome> diversa
// dal riferimento (<nomeRiferimento>): ...", with both counts of rows and the
// first block of rows that differs. When `db` is given, the copy of
// `impronte` is still open on `conn`, and the first row of that block is
// printed from it.
bool ConfrontaImpronte(const QString& cosa, const ImpronteTabelle& impronte, const QString& nomeRiferimento,
                       const ImpronteTabelle& riferimento, DbAzienda* db = nullptr, const QString& conn = {});

// The copies of one measure, each compared with the first: the first copy
// read is the reference, and every later one must hold its contents.
class ConfrontoCopie {
public:
    // `riferimento` names the first copy in the faults ("lavoro del primo giro").
    explicit ConfrontoCopie(QString riferimento) : m_nome(std::move(riferimento)) {}

    // Reads the copy open on `conn`, after the timed part: the first becomes
    // the reference; a later one is compared with it (ConfrontaImpronte),
    // `cosa` naming it.
    void Confronta(const QString& cosa, DbAzienda& db, const QString& conn);

    bool Uguali() const { return m_uguali; }
    const ImpronteTabelle& Riferimento() const { return m_riferimento; }
    const QString& NomeRiferimento() const { return m_nome; }

private:
    QString m_nome;
    ImpronteTabelle m_riferimento;
    bool m_letto = false;
    bool m_uguali = true;
};

// The names of the tables whose digests differ, in name order.
QStringList TabelleDiverse(const ImpronteTabelle& a, const ImpronteTabelle& b);

// The test hook of the benchmarks that compare contents (GuastoDiProvaBench,
// "--guasto-di-prova"): when it is set, adds 1 to `colonna` in one row of
// `tabella`, as a run that wrote a wrong amount there would leave it, and
// says so on the standard output: the first row by primary key of those
// `dove` selects, or, in a table without a key, the rows `dove` selects.
// Does nothing otherwise.
void GuastaImportoDiProva(DbAzienda& db, const QString& conn, const QString& tabella, const QString& colonna,
                          const QString& dove);
