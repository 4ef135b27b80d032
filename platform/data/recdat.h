#pragma once

#include "platform/data/dbazienda.h"

#include <QString>
#include <QVariant>
#include <memory>

// Recordset kinds of RecDat::Open.
enum TipoRecordset : int {
    RsAggiornabile = 2,  // rows can be edited, added and deleted
    RsSolaLettura = 4,   // rows are only read
    RsSoloAvanti = 8,    // rows are only read, each once, first to last: only the current one is held
    // rows are read each once, first to last, and changed, added or deleted
    // as they are read: only the current row (and the last one written) is held
    RsAggiornabileAvanti = 16,
};

// Recordsets kept by name, as the program addresses them: Open returns a name
// and every later call passes it first. Rows are read by bare column name or
// by "Table.Column" (the table part, or the alias of the query, compared
// without regard to case). An updatable recordset, joined or not, writes each
// changed column back to the table that owns it, one UPDATE per table keyed by
// that table's primary key; AddNew inserts into the single table of the query.
// The rows are read when the query opens: later changes made by other
// statements show only after Requery. A forward-only recordset (RsSoloAvanti),
// for a walk over many rows, reads each row at MoveNext and holds the current
// one alone; it cannot move back, find, count or change rows (3251, 3027).
// Until its last row is read or it is closed its statement stays open: on a
// SQLite file in rollback-journal mode that keeps the file's read lock, and
// no other connection can commit meanwhile; a run that commits while it walks
// reads a page at a time instead. An updatable forward-only recordset
// (RsAggiornabileAvanti), for a batch run that changes or adds many rows,
// reads as RsSoloAvanti does and writes as RsAggiornabile does, each change
// at its Update by the table's key, a statement prepared once for the run;
// nothing of a row stays once the walk leaves it, and a row it adds is
// written and not held. GoLastModified stands on the last row written, held
// apart, until the next move. On PostgreSQL the walk reads the rows as they
// were when it opened (a server cursor: opened inside a transaction or
// savepoint that is rolled back, it ends there); on SQLite it reads the
// tables as they are at each row, so a change that moves a row forward in the
// order the query walks (a column of the index it walks by, a row added that
// the query selects) may come round again: use it where the changes leave
// those columns alone or take the row out of the selection. Moving abandons
// a pending Edit or AddNew. Failures raise ErroreRuntime (3021 no current
// row, 3265 no such column to write, 3027 not updatable, 3420 no recordset of
// that name ...).
struct ScritturaRinviata;

class RecDat {
public:
    RecDat();
    ~RecDat();
    RecDat(const RecDat&) = delete;
    RecDat& operator=(const RecDat&) = delete;

    // Opens `sql` on connection `conn` of `db` under `nome` (an empty name
    // makes the component choose one; a name in use is closed first) and
    // returns the name, standing on the first row.
    QString Open(DbAzienda& db, const QString& conn, const QString& nome, const QString& sql, bool opzione = false,
                 int tipo = RsAggiornabile);
    // Opens under `nome` (as Open names it) the rows from `da` up to `a`
    // excluded of the recordset `origine` open in `altro` (this one or
    // another), read-only, with its columns: a part of a result read once,
    // without asking the database again.
    QString OpenParte(const RecDat& altro, const QString& origine, long da, long a, const QString& nome = QString());
    // Runs a new statement under an existing name.
    void Requery(const QString& nome, const QString& sql, int tipo = RsAggiornabile);
    // Closing a name that is not open does nothing.
    void Close(const QString& nome);
    bool Esiste(const QString& nome) const;

    bool NoRecords(const QString& nome) const;
    bool Eof(const QString& nome) const;
    bool Bof(const QString& nome) const;
    long RecordCount(const QString& nome) const;
    // 0 for the first row; -1 when there is no current row.
    long AbsolutePosition(const QString& nome) const;
    // Moving past either end stays there (Eof or Bof).
    void MoveFirst(const QString& nome);
    void MoveNext(const QString& nome);
    void MovePrevious(const QString& nome);
    void MoveLast(const QString& nome);
    // Moves to the first row that matches a simple criteria text
    // ("Col = value [AND Col = value ...]"); returns false, staying put, when none does.
    bool FindFirst(const QString& nome, const QString& criterio);

    // The column's value in the current row. Value never gives Null: a column
    // without value, and a column the result does not have, read as an empty
    // text (0 when the caller converts it to a number, an empty date when it
    // converts it to a date). ValueNull keeps Null (an invalid QVariant).
    // Dates come as QDate (DATE columns) or QDateTime (TIMESTAMP columns);
    // amounts as double, or as their exact decimal text beyond 15 digits.
    QVariant Value(const QString& nome, const QString& colonna) const;
    QVariant ValueNull(const QString& nome, const QString& colonna) const;
    // ValueNull of the column at that position of Fields, found without its
    // name: for a caller reading every column of many rows. Null for a
    // position the result does not have.
    QVariant ValueNullAt(const QString& nome, int indice) const;
    // The columns of the result in order: name (as the query gives it), table and type code.
    QList<CampoTabella> Fields(const QString& nome) const;
    // Whether the result has a column of that name (as the query gives it, without regard to case).
    bool HaCampo(const QString& nome, const QString& colonna) const;

    void Edit(const QString& nome);
    void AddNew(const QString& nome);
    // An empty text written to a date or number column, and the date
    // 01/01/100, are stored as Null. A column the result lacks raises 3265.
    void SetValue(const QString& nome, const QString& colonna, const QVariant& valore);
    void Update(const QString& nome);
    // The pending Edit taken as it is, the row holding the new values as
    // after Update, without writing it: for a caller that writes the changes
    // of many rows at once (EseguiScrittureRinviate). Other pending changes raise 3020.
    QList<ScritturaRinviata> UpdateRinviato(const QString& nome);
    void CancelUpdate(const QString& nome);
    void GoLastModified(const QString& nome);
    // Deletes the current row; the position stays on the gap until the next move.
    void Delete(const QString& nome);

    // Copies the current row of `origine` into `destinazione`, column by
    // column by name: into a new row (`nuova`) or into the current one
    // (edited), stored at once when `salva`; source columns the destination
    // lacks are skipped with `saltaMancanti`, else they fail the copy with
    // 3265. Returns 0, or for a failure -(error number) - 100 (3022 gives
    // -3122), leaving no pending change behind.
    long CopyRecord(const QString& origine, const QString& destinazione, bool nuova, bool salva, bool saltaMancanti);
    // Copies every row of `origine`, from the first, as CopyRecord does; stops at the first failure.
    long CopyAll(const QString& origine, const QString& destinazione, bool nuova, bool salva, bool saltaMancanti);

private:
    std::unique_ptr<struct RecDatStato> d;
};
