#pragma once

#include "bench/copiariferimento.h"
#include "bench/paginesqlite.h"

#include <QTemporaryDir>
#include <optional>

// The reference of a comparison on SQLite: the copy's file, with every
// commit in it, kept in a folder of its own until the comparison ends. A
// later copy's tables whose pages are the reference's are equal to its
// (PagineSqlite); the others are read row by row, the copy's beside the
// kept file's.
class CopiaSqlite : public CopiaRiferimento {
public:
    CopiaSqlite(DbAzienda& db, const QString& conn, const QStringList& tabelle);

protected:
    QList<Diversa> Diverse(DbAzienda& db, const QString& conn, const QStringList& tabelle) override;

private:
    QTemporaryDir m_cartella;
    QString m_file;
    std::optional<PagineSqlite> m_pagine;  // none when the reference's file has other pages than the copy had
};
