/*
 * Checks how database names are classified by IsOdbc and IsFileDsn, and that ApriOdbc refuses a
 * missing file with error 3024.
 */
#include "frame/db/connessioneodbc.h"
#include "platform/util/errore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The kinds of database name, and a database file that is not there.

TEST(ConnessioneOdbc, TipiDiNome)
{
    // The two answers are independent: Ditta.DSN is both, Ditta.mdb only the second. A bare or
    // empty name counts as ODBC, and case is ignored.
    const struct {
        const char* nome;
        bool odbc;
        bool fileDsn;
    } casi[] = {
        {"ODBC;DSN=Azienda", true, false},
        {"odbc;driver={x}", true, false},
        {"C:\\Dati\\Ditta.DSN", true, true},
        {"Azienda", true, false},
        {"", true, false},
        {"C:\\Dati\\Ditta.mdb", false, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(IsOdbc(QString::fromUtf8(caso.nome)), caso.odbc);
        EXPECT_EQ(IsFileDsn(QString::fromUtf8(caso.nome)), caso.fileDsn);
    }
}

TEST(ConnessioneOdbc, UnFileMancanteSiSegnala)
{
    QTemporaryDir cartella;
    try {
        ApriOdbc(cartella.filePath(QStringLiteral("manca.db")), QStringLiteral("u"), QStringLiteral("p"));
        // Reached only if ApriOdbc returns without throwing.
        FAIL() << "aperto un file che non esiste";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), 3024);
    }
}
