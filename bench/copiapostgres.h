#pragma once

#include "bench/copiariferimento.h"

#include <QHash>
#include <QTemporaryFile>

// The reference of a comparison on PostgreSQL, where a copy's file is out of
// reach: every row of every table, by its key and the server's digest of its
// values, written to a file in key order, with each table's digest (its rows
// and the sum of their digests) and the digest of its row versions. A later
// copy's table that holds the reference's row versions holds its rows; the
// server digests the others in one pass each, and only a table whose digest
// differs is read row by row, against the rows in the file.
class CopiaPostgres : public CopiaRiferimento {
public:
    CopiaPostgres(DbAzienda& db, const QString& conn, const QStringList& tabelle);

protected:
    QList<Diversa> Diverse(DbAzienda& db, const QString& conn, const QStringList& tabelle) override;

private:
    struct Impronta {
        qint64 righe = 0;
        QString versioni;      // the digest of its row versions (SelectVersioni)
        QString somma;         // of the rows' digests, modulo 2^64
        qint64 posizione = 0;  // where its rows begin in the file
    };

    QTemporaryFile m_file;
    QHash<QString, Impronta> m_impronte;  // by lower-case name
};
