#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <utility>

class CopiaRiferimento;
class DbAzienda;

// The tables of a reference copy and the rows each holds, as a comparison of
// copies (ConfrontoCopie) read them: every table but those of the programs'
// sessions, by name.
class ImpronteTabelle {
public:
    struct Tabella {
        QString nome;  // as the catalogue spells it
        qint64 righe = 0;
    };

    ImpronteTabelle() = default;
    explicit ImpronteTabelle(QList<Tabella> tabelle) : m_tabelle(std::move(tabelle)) {}

    const QList<Tabella>& Tabelle() const { return m_tabelle; }

private:
    QList<Tabella> m_tabelle;
};

// The copies of one measure, each compared with the first, to compare the
// work of a run with its plain SQL's: the first copy read is the reference,
// and every later one must hold its contents, every table with the same
// rows, each value as the program reads it (amounts as exact decimals of four
// places, doubles to their last digit, dates as ISO text, Null apart from the
// empty text).
//
// What a comparison costs stays small beside the run: on SQLite the
// reference's file is kept, and only the tables whose pages differ from its
// are read, row by row from both files; on PostgreSQL only the tables whose
// row versions differ from the reference's are digested by the server, and
// only a table whose digest differs is read row by row, against the
// reference's rows kept in a file. Memory stays flat.
class ConfrontoCopie {
public:
    // `riferimento` names the first copy in the faults ("lavoro del primo giro").
    explicit ConfrontoCopie(QString riferimento);
    ~ConfrontoCopie();
    ConfrontoCopie(const ConfrontoCopie&) = delete;
    ConfrontoCopie& operator=(const ConfrontoCopie&) = delete;

    // Reads the copy open on `conn`, after the timed part: the first becomes
    // the reference; a later one is compared with it, `cosa` naming it. Each
    // table that differs is a fault of the benchmark (DifettoBench) naming the
    // table, both counts of rows and the first row that differs. A copy that
    // cannot be read (its tables not listed, none to compare) is a fault too,
    // and a reference that cannot be read leaves every later copy unequal.
    void Confronta(const QString& cosa, DbAzienda& db, const QString& conn);

    bool Uguali() const { return m_uguali; }
    // The reference's tables; none until it is read, or when it could not be.
    const ImpronteTabelle& Riferimento() const;
    const QString& NomeRiferimento() const { return m_nome; }

private:
    QString m_nome;
    std::unique_ptr<CopiaRiferimento> m_riferimento;
    bool m_letto = false;
    bool m_uguali = true;
};

// The test hooks of the benchmarks that compare contents (GuastoDiProvaBench,
// "--guasto-di-prova"): when it is set, they spoil one row of `tabella` as a
// run that did its work wrong would leave it, and say so on the standard
// output; they do nothing otherwise. The row is the first by primary key of
// those `dove` selects, or, in a table without a key, the rows `dove` selects.
// GuastaImportoDiProva adds 1 to `colonna` there, as a wrong amount would;
// EliminaRigaDiProva deletes it, as a run that deleted one row too many would.
void GuastaImportoDiProva(DbAzienda& db, const QString& conn, const QString& tabella, const QString& colonna,
                          const QString& dove);
void EliminaRigaDiProva(DbAzienda& db, const QString& conn, const QString& tabella, const QString& dove);
