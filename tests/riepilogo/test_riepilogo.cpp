/*
 * Checks the row counts of a database and the summary built from them. Three small tables are
 * counted, the counts go through their text form and back, then rows are deleted and the two sets
 * of counts are compared.
 */
#include "tools/riepilogo/conteggi.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The counts of a database before and after a change, saved and read back,
// and the Italian summary of what changed.
TEST(Riepilogo, ConteggiSalvatiEConfrontati)
{
    QTemporaryDir cartella;
    {
        // The inner block destroys the connection object and its query before removeDatabase,
        // which Qt requires to be called with neither still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("riepilogo"));
        db.setDatabaseName(cartella.filePath(QStringLiteral("a.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* sql : {"CREATE TABLE FatTest (n INTEGER)", "CREATE TABLE FatDett (n INTEGER)",
                                "CREATE TABLE Monete (n INTEGER)", "INSERT INTO Monete VALUES (1)"})
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql)));
        for (int i = 0; i < 1500; ++i) ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO FatDett VALUES (%1)").arg(i)));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO FatTest VALUES (%1)").arg(i)));

        bool ok = false;
        const ConteggiTabelle prima = LeggiConteggi(TestoConteggi(ContaRighe(db)), ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(prima.value(QStringLiteral("FatDett")), 1500);
        // 1500 + 3 + 1 rows make 1504, written with a dot for the thousands.
        EXPECT_EQ(RiepilogoModifiche(prima, prima), "Nessuna tabella è cambiata (3 tabelle, 1.504 righe).\n");

        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM FatDett WHERE n >= 100")));
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM FatTest")));
        // Monete did not change, so it gets no line of its own, but its row still counts in the
        // total: 100 + 0 + 1 = 101.
        const QString riepilogo = RiepilogoModifiche(prima, ContaRighe(db));
        EXPECT_EQ(riepilogo,
                  "Righe per tabella prima e dopo il lavoro:\n"
                  "  Tabella      Prima       Dopo  Differenza\n"
                  "  FatDett      1.500        100      -1.400\n"
                  "  FatTest          3          0          -3\n"
                  "  Totale       1.504        101      -1.403\n"
                  "Tabelle invariate: 1.\n");
        // Starts as true so that only the call can turn it false.
        bool letti = true;
        LeggiConteggi(QStringLiteral("FatTest 3\n"), letti);
        EXPECT_FALSE(letti);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("riepilogo"));
}
