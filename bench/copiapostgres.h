#pragma once

#include "bench/copiariferimento.h"

#include <QByteArray>
#include <QHash>
#include <QTemporaryFile>

// The reference of a comparison on PostgreSQL, where a copy's file is out of
// reach: every row of every table, by its key and the server's digest of its
// values, written to a file in key order, and a digest of each table made
// from them. A later copy's tables are digested by the server in one pass
// each; only a table whose digest differs is read row by row, against the
// rows in the file.
class CopiaPostgres : public CopiaRiferimento {
public:
    CopiaPostgres(DbAzienda& db, const QString& conn, const QStringList& tabelle);

protected:
    QList<Diversa> Diverse(DbAzienda& db, const QString& conn, const QStringList& tabelle) override;

private:
    struct Impronta {
        QByteArray digest;     // of the rows' digests in key order, as hexadecimal text
        qint64 posizione = 0;  // where its rows begin in the file
        qint64 righe = 0;
    };

    QTemporaryFile m_file;
    QHash<QString, Impronta> m_impronte;  // by lower-case name
};
