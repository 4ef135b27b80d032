#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class DbAzienda;

// The pages of the tables of a SQLite company file, to tell at the cost of
// reading two files which tables of a copy may hold other rows than a
// reference copy's. A table whose pages (its b-tree from its root, overflow
// pages included) are byte for byte the reference's, from the same root and
// with the same definition, holds the same rows: the same pages from the same
// root lead to the same cells. Only the other tables need reading row by row.
class PagineSqlite {
public:
    // Maps the pages of the reference's file `file`, open on `conn`, to its
    // tables `tabelle`. A map that cannot be had (an SQLite without its page
    // statistics) leaves Valida() false. Raises ErroreRuntime when the file
    // cannot be read.
    PagineSqlite(DbAzienda& db, const QString& conn, const QString& file, const QStringList& tabelle);

    bool Valida() const { return m_valida; }

    // The tables (lower-case names) of the copy open on `conn`, its file
    // `file` with every commit in it, whose pages or definition differ from
    // the reference's. Raises ErroreRuntime when a file cannot be read.
    QSet<QString> Cambiate(DbAzienda& db, const QString& conn, const QString& file) const;

private:
    struct Definizione {
        qint64 radice = 0;  // the root page
        QString sql;
    };
    static QHash<QString, Definizione> Definizioni(DbAzienda& db, const QString& conn);

    QString m_file;
    bool m_valida = false;
    qint64 m_pagina = 0;           // the page size, in bytes
    QStringList m_tabelle;         // lower-case
    std::vector<int> m_tabellaDi;  // of each page from 1, an index into m_tabelle; -1 for no table compared
    QHash<QString, Definizione> m_definizioni;  // by lower-case name
};

// Folds the commits in the write-ahead log of the SQLite company open on
// `conn` back into its file and returns the file's path; empty when that
// cannot be done (a reader of an older state holds the log, the company has
// no file).
QString FileConLeModifiche(DbAzienda& db, const QString& conn);
