#pragma once

#include "platform/data/dbazienda.h"
#include "schema/schema.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A company file with the program's schema and one table more, Movimenti
// (Numero, Testo), created in a folder of its own for each test, for the
// tests of the file's journal.
class FileMovimenti : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile(m_file).open(QIODevice::WriteOnly));
        DbAzienda db;
        const QString conn = db.ApriConnessione(m_file);
        QSqlDatabase sql = db.Database(conn);
        ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
        db.Execute(conn, QStringLiteral("CREATE TABLE Movimenti (Numero INTEGER PRIMARY KEY, Testo VARCHAR)"));
        db.ChiudiConnessione(conn);
    }

    const QString& File() const { return m_file; }
    QString Percorso(const QString& nome) const { return m_cartella.filePath(nome); }
    QString Cartella() const { return m_cartella.path(); }

    // Commits `transazioni` transactions of `righe` rows each, numbered on from `primo`.
    static void Scrivi(DbAzienda& db, const QString& conn, int primo, int transazioni, int righe)
    {
        for (int t = 0; t < transazioni; ++t) {
            db.BeginTrans(conn);
            for (int r = 0; r < righe; ++r) {
                db.EseguiConValori(conn, QStringLiteral("INSERT INTO Movimenti (Numero, Testo) VALUES (?, ?)"),
                                   {primo + t * righe + r, QString(200, QChar(u'a' + t % 26))});
            }
            db.CommitTrans(conn);
        }
    }

    // The rows a new open of `file` finds, after SQLite's check of the whole file ("-1" when it fails).
    static long Righe(const QString& file)
    {
        DbAzienda db;
        const QString conn = db.ApriConnessione(file);
        QSqlQuery q(db.Database(conn));
        if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next() || q.value(0).toString() != u"ok") return -1;
        q.finish();
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM Movimenti")) || !q.next()) return -1;
        const long n = q.value(0).toLongLong();
        q.finish();
        db.ChiudiConnessione(conn);
        return n;
    }

private:
    QTemporaryDir m_cartella;
    QString m_file = m_cartella.filePath(QStringLiteral("azienda l'Àncora.db"));
};
