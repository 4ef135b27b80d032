#pragma once

#include "platform/data/dbazienda.h"

#include <QString>
#include <QVariant>
#include <memory>

// Recordset kinds of RecDat::Open.
enum TipoRecordset : int {
    RsAggiornabile = 2,  // rows can be edited, added and deleted
    RsSolaLettura = 4,   // rows are only read
};

// Recordsets kept by name, as the program addresses them: Open returns a name
// and every later call passes it first. Rows are read by bare column name or
// by "Table.Column" (the table part, or the alias of the query, compared
// without regard to case). An updatable recordset, joined or not, writes each
// changed column back to the table that owns it, one UPDATE per table keyed by
// that table's primary key; AddNew inserts into the single table of the query.
// Failures raise ErroreRuntime.
class RecDat {
public:
    RecDat();
    ~RecDat();
    RecDat(const RecDat&) = delete;
    RecDat& operator=(const RecDat&) = delete;

    // Opens `sql` on connection `conn` of `db` under `nome` (an empty name
    // makes the component choose one) and returns the name, standing on the
    // first row.
    QString Open(DbAzienda& db, const QString& conn, const QString& nome, const QString& sql,
                 bool opzione = false, int tipo = RsAggiornabile);
    // Runs a new statement under an existing name.
    void Requery(const QString& nome, const QString& sql, int tipo = RsAggiornabile);
    void Close(const QString& nome);
    bool Esiste(const QString& nome) const;

    bool NoRecords(const QString& nome) const;
    bool Eof(const QString& nome) const;
    bool Bof(const QString& nome) const;
    long RecordCount(const QString& nome) const;
    long AbsolutePosition(const QString& nome) const;
    void MoveFirst(const QString& nome);
    void MoveNext(const QString& nome);
    void MovePrevious(const QString& nome);
    void MoveLast(const QString& nome);
    // Moves to the first row that matches a simple criteria text
    // ("Col = value [AND Col = value ...]"); returns false, staying put, when none does.
    bool FindFirst(const QString& nome, const QString& criterio);

    // The column's value in the current row. Value never gives Null: a column
    // without value reads as an empty text (0 when the caller converts it to a
    // number, an empty date when it converts it to a date). ValueNull keeps Null.
    QVariant Value(const QString& nome, const QString& colonna) const;
    QVariant ValueNull(const QString& nome, const QString& colonna) const;
    // The columns of the result in order: name (as the query gives it), table and type code.
    QList<CampoTabella> Fields(const QString& nome) const;

    void Edit(const QString& nome);
    void AddNew(const QString& nome);
    // An empty text written to a date or number column is stored as Null.
    void SetValue(const QString& nome, const QString& colonna, const QVariant& valore);
    void Update(const QString& nome);
    void CancelUpdate(const QString& nome);
    void GoLastModified(const QString& nome);
    void Delete(const QString& nome);

private:
    struct Recordset;
    std::unique_ptr<struct RecDatStato> d;
};
