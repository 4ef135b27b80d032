#include "platform/util/utilcomuni.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Runs statements on a SQLite file through a connection of its own.
QVariant esegui(const QString& file, const QStringList& istruzioni)
{
    const QString nome = QUuid::createUuid().toString();
    QVariant ultimo;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", nome);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& sql : istruzioni) {
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
            if (q.next()) ultimo = q.value(0);
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return ultimo;
}

class Riparazione : public testing::Test {
protected:
    QString creaDitta()
    {
        const QString file = m_cartella.filePath("ditta.db");
        esegui(file,
               {"CREATE TABLE Clienti (Codice TEXT PRIMARY KEY, Nome TEXT)", "CREATE INDEX IxNome ON Clienti (Nome)",
                "INSERT INTO Clienti VALUES ('C1', 'Rossi'), ('C2', 'Bianchi'), ('C3', 'Verdi')"});
        return file;
    }
    QStringList copieDanneggiate() const
    {
        return QDir(m_cartella.path()).entryList({"ditta.db.danneggiato-*"}, QDir::Files);
    }
    QTemporaryDir m_cartella;
};

TEST_F(Riparazione, UnFileSanoNonVieneToccato)
{
    const QString file = creaDitta();
    EXPECT_EQ(UtilComuni::RiparaDatabase(file), 0);
    EXPECT_TRUE(copieDanneggiate().isEmpty());
}

TEST_F(Riparazione, UnIndiceGuastoVieneRicostruitoEIlFileDanneggiatoConservato)
{
    const QString file = creaDitta();
    // Make the stored index disagree with its definition, as a damaged file would.
    esegui(file, {"PRAGMA writable_schema = ON",
                  "UPDATE sqlite_master SET sql = 'CREATE INDEX IxNome ON Clienti (Nome DESC)' WHERE name = 'IxNome'",
                  "PRAGMA writable_schema = OFF"});
    ASSERT_NE(esegui(file, {"PRAGMA integrity_check"}).toString(), QStringLiteral("ok"));

    EXPECT_EQ(UtilComuni::RiparaDatabase(file), 0);
    EXPECT_EQ(esegui(file, {"PRAGMA integrity_check"}).toString(), QStringLiteral("ok"));
    EXPECT_EQ(
        esegui(file, {"SELECT group_concat(Nome, ',') FROM (SELECT Nome FROM Clienti ORDER BY Codice)"}).toString(),
        QStringLiteral("Rossi,Bianchi,Verdi"));
    EXPECT_EQ(copieDanneggiate().size(), 1);
}

// A company left in write-ahead-log mode by a program killed after its
// commits: the damaged file and the log beside it. The repair rebuilds what
// the file and the log hold together, every committed row, and puts the log
// aside with the damaged file, where it can no longer be read as the new file's.
TEST_F(Riparazione, UnaDittaLasciataColRegistroSiRiparaConTutteLeRigheConfermate)
{
    const QString vivo = creaDitta();
    const QString file = m_cartella.filePath("ucciso.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ucciso");
        db.setDatabaseName(vivo);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA wal_autocheckpoint = 0",
                                "INSERT INTO Clienti VALUES ('C4', 'Neri')", "PRAGMA writable_schema = ON",
                                "UPDATE sqlite_master SET sql = 'CREATE INDEX IxNome ON Clienti (Nome DESC)' "
                                "WHERE name = 'IxNome'",
                                "PRAGMA writable_schema = OFF", "INSERT INTO Clienti VALUES ('C5', 'Gialli')"}) {
            EXPECT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
            q.finish();
        }
        // The files as the kill leaves them, the last commits only in the log;
        // a second pair shows the damage (opening it folds its log back).
        for (const QString& copia : {file, m_cartella.filePath("prova.db")}) {
            ASSERT_TRUE(QFile::copy(vivo + "-wal", copia + "-wal"));
            ASSERT_TRUE(QFile::copy(vivo, copia));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("ucciso");
    ASSERT_NE(esegui(m_cartella.filePath("prova.db"), {"PRAGMA integrity_check"}).toString(), QStringLiteral("ok"));
    ASSERT_TRUE(QFile::exists(file + "-wal"));

    EXPECT_EQ(UtilComuni::RiparaDatabase(file), 0);
    EXPECT_FALSE(QFile::exists(file + "-wal"));
    EXPECT_EQ(esegui(file, {"PRAGMA integrity_check"}).toString(), QStringLiteral("ok"));
    EXPECT_EQ(
        esegui(file, {"SELECT group_concat(Nome, ',') FROM (SELECT Nome FROM Clienti ORDER BY Codice)"}).toString(),
        QStringLiteral("Rossi,Bianchi,Verdi,Neri,Gialli"));
    EXPECT_EQ(QDir(m_cartella.path()).entryList({"ucciso.db.danneggiato-*"}, QDir::Files).size(), 1);
}

TEST_F(Riparazione, UnFileIrrecuperabileResta)
{
    const QString file = m_cartella.filePath("ditta.db");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray spazzatura(8192, 'x');
    f.write(spazzatura);
    f.close();
    EXPECT_EQ(UtilComuni::RiparaDatabase(file), 3343);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), spazzatura);
    EXPECT_EQ(QDir(m_cartella.path()).entryList(QDir::Files), QStringList{"ditta.db"});

    EXPECT_EQ(UtilComuni::RiparaDatabase(m_cartella.filePath("manca.db")), 3024);
}

}  // namespace
