// The repair of a damaged company file runs only with the file to itself:
// it renames the file aside, and a program that still had it open would go
// on writing to the file put aside.
#include "frame/upgrade/riparaazienda.h"
#include "platform/data/dbazienda.h"
#include "platform/data/presenzapropria.h"
#include "platform/util/errore.h"
#include "tests/support/erroredi.h"
#include "tests/upgrade/altrocomputer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// The first value the statements answer, on a connection of their own.
QString Esegui(const QString& file, const QStringList& istruzioni)
{
    const QString nome = QUuid::createUuid().toString();
    QString ultimo;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& sql : istruzioni) {
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
            if (q.next()) ultimo = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return ultimo;
}

QByteArray Impronta(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : "";
}

class RiparaAziendaTest : public testing::Test {
protected:
    // A company whose stored index disagrees with its definition, as in a
    // damaged file: it opens, and SQLite's check of the file fails.
    QString Danneggiata()
    {
        const QString file = m_cartella.filePath(QStringLiteral("Caffè dell'Università.db"));
        Esegui(file,
               {"CREATE TABLE Clienti (Codice TEXT PRIMARY KEY, Nome TEXT)", "CREATE INDEX IxNome ON Clienti (Nome)",
                "INSERT INTO Clienti VALUES ('C1', 'D''Amico'), ('C2', 'Niccolò')", "PRAGMA writable_schema = ON",
                "UPDATE sqlite_master SET sql = 'CREATE INDEX IxNome ON Clienti (Nome DESC)' "
                "WHERE name = 'IxNome'",
                "PRAGMA writable_schema = OFF"});
        EXPECT_NE(Esegui(file, {"PRAGMA integrity_check"}), QStringLiteral("ok"));
        return file;
    }
    QStringList File() const
    {
        return QDir(m_cartella.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_cartella;
};

// Beside another computer's program the file is refused, named, and left
// exactly as it was; alone it is repaired, the damaged file kept aside.
TEST_F(RiparaAziendaTest, SiRiparaSoloColFileTuttoPerSe)
{
    const QString file = Danneggiata();
    const QByteArray prima = Impronta(file);
    {
        AltroComputer rossi(file, QStringLiteral("Rossi Anna"), QStringLiteral("UFFICIO-2"),
                            QStringLiteral("pc-rossi"));
        try {
            RiparaAzienda(file);
            ADD_FAILURE() << "riparato un file aperto da un altro programma";
        } catch (const ErroreRuntime& e) {
            EXPECT_EQ(e.numero(), 3260);
            EXPECT_EQ(e.descrizione(),
                      QStringLiteral("Il file dell'azienda '%1' non si può recuperare ora: è aperto da un altro "
                                     "programma (utente Rossi Anna, postazione UFFICIO-2, computer pc-rossi). Il "
                                     "recupero mette da parte il file, e quello che un programma aperto vi scrivesse "
                                     "andrebbe perso: chiuderlo e riprovare. Il file non è stato toccato.")
                          .arg(file));
        }
        EXPECT_EQ(File(), QStringList({"Caffè dell'Università.db", "Caffè dell'Università.db-presenze"}));
        EXPECT_EQ(Impronta(file), prima);
    }
    EXPECT_EQ(RiparaAzienda(file), 0);
    EXPECT_EQ(Esegui(file, {"PRAGMA integrity_check"}), QStringLiteral("ok"));
    EXPECT_EQ(Esegui(file, {"SELECT group_concat(Nome, '|') FROM (SELECT Nome FROM Clienti ORDER BY Codice)"}),
              QStringLiteral("D'Amico|Niccolò"));
    const QStringList dopo = File();
    ASSERT_EQ(dopo.size(), 2) << dopo.join(u' ').toStdString();
    EXPECT_EQ(dopo.first(), QStringLiteral("Caffè dell'Università.db"));
    EXPECT_TRUE(dopo.last().startsWith(QStringLiteral("Caffè dell'Università.db.danneggiato-")));
}

// A connection of this program still open on the file refuses it too, with
// the words of a refusal that cannot name anyone; the program's own opening
// that failed on the damage does not, nor is anything made beside a file
// that is not there.
TEST_F(RiparaAziendaTest, LaConnessioneFallitaNonTrattieneIlFile)
{
    const QString file = Danneggiata();
    {
        DbAzienda aperta;
        const QString conn = aperta.ApriConnessione(file);
        EXPECT_EQ(ErroreDi([&] { RiparaAzienda(file); }), 3260);
        try {
            RiparaAzienda(file);
        } catch (const ErroreRuntime& e) {
            EXPECT_TRUE(e.descrizione().contains(
                QStringLiteral("è aperto da un altro programma (un lavoro o un altro programma che lo usa). ")))
                << e.descrizione().toStdString();
        }
        aperta.ChiudiConnessione(conn);
    }

    const QString rotto = m_cartella.filePath(QStringLiteral("rotto.db"));
    QFile f(rotto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    // As at the start-up: the company's connection failed, the repair is asked for.
    DbAzienda db;
    EXPECT_EQ(ErroreDi([&] { db.ApriConnessione(rotto); }), 3343);
    EXPECT_EQ(RiparaAzienda(rotto), 3343);
    EXPECT_EQ(RiparaAzienda(m_cartella.filePath(QStringLiteral("manca.db"))), 3024);
    EXPECT_EQ(File().filter(QRegularExpression(QStringLiteral("ricostruito|danneggiato|^manca"))), QStringList());
}

}  // namespace
