/*
 * Checks how AdattaDdl turns a neutral script into the list of statements for one dialect. The two
 * success tests feed it the same script, so a statement added there shifts the counts and indexes
 * expected by both. The error test uses one-line scripts of its own and expects ErroreRuntime.
 */
#include "platform/util/errore.h"
#include "schema/dialettoddl.h"

#include <gtest/gtest.h>

namespace {

// Six statements, each for a case of its own: a table with a key, a bare LIKE, a LIKE followed by
// a column, an index, a quoted name and statistics. The semicolon in the leading comment must not
// end a statement.
const QString Neutro = QStringLiteral(
    "-- comment with a ; inside\n"
    "CREATE TABLE Base (\n"
    "  A SMALLINT NOT NULL,\n"
    "  B VARCHAR,\n"
    "  M TEXT,\n"
    "  D DOUBLE PRECISION DEFAULT 0,\n"
    "  N NUMERIC(19,4),\n"
    "  PRIMARY KEY (A)\n"
    ");\n"
    "CREATE TABLE Gemella (LIKE Base);\n"
    "CREATE TABLE Estesa (\n  LIKE Base,\n  X VARCHAR\n);\n"
    "CREATE INDEX Estesa_X ON Estesa (X);\n"
    "CREATE TABLE \"0_Cifra\" (Y VARCHAR);\n"
    "CREATE STATISTICS Estesa_Maiuscole ON (UPPER(X)) FROM Estesa;\n");

}  // namespace

// SQLite leaves out the statistics, which only PostgreSQL has.
TEST(AdattaDdl, SqliteCopiaColonneEChiaveEAdattaITipi)
{
    const QStringList istruzioni = AdattaDdl(Neutro, Dialetto::Sqlite);
    ASSERT_EQ(istruzioni.size(), 5);
    const QString colonne =
        "  A SMALLINT NOT NULL,\n  B VARCHAR COLLATE NOCASE,\n  M TEXT COLLATE NOCASE,\n"
        "  D DOUBLE PRECISION DEFAULT 0,\n  N NUMERIC(19,4)";
    EXPECT_EQ(istruzioni[0], "CREATE TABLE Base (\n" + colonne + ",\n  PRIMARY KEY (A)\n)");
    EXPECT_EQ(istruzioni[1], "CREATE TABLE Gemella (\n" + colonne + ",\n  PRIMARY KEY (A)\n)");
    // The copied key comes after Estesa's own column X, because SQLite accepts table constraints
    // only after the last column.
    EXPECT_EQ(istruzioni[2],
              "CREATE TABLE Estesa (\n" + colonne + ",\n  X VARCHAR COLLATE NOCASE,\n  PRIMARY KEY (A)\n)");
    EXPECT_EQ(istruzioni[3], "CREATE INDEX Estesa_X ON Estesa (X)");
    EXPECT_EQ(istruzioni[4], "CREATE TABLE \"0_Cifra\" (\n  Y VARCHAR COLLATE NOCASE\n)");
}

TEST(AdattaDdl, PostgresUsaLaCollazioneCi)
{
    const QStringList istruzioni = AdattaDdl(Neutro, Dialetto::Postgres);
    // Four tables with a COMMENT each make eight; the index and the statistics make ten.
    ASSERT_EQ(istruzioni.size(), 10);
    EXPECT_EQ(istruzioni[0],
              "CREATE TABLE Base (\n  A SMALLINT NOT NULL,\n  B VARCHAR COLLATE ci,\n  M TEXT COLLATE ci,\n"
              "  D DOUBLE PRECISION DEFAULT 0,\n  N NUMERIC(19,4),\n  PRIMARY KEY (A)\n)");
    // Each table's comment keeps the spelling of its columns, copied ones included.
    EXPECT_EQ(istruzioni[1], "COMMENT ON TABLE Base IS 'Colonne: A B M D N'");
    EXPECT_EQ(istruzioni[5], "COMMENT ON TABLE Estesa IS 'Colonne: A B M D N X'");
    EXPECT_EQ(istruzioni[6], "CREATE INDEX Estesa_X ON Estesa (X)");
    // The quoted name is expected in lower case, the form PostgreSQL gives to unquoted names.
    EXPECT_EQ(istruzioni[8], "COMMENT ON TABLE \"0_cifra\" IS 'Colonne: Y'");
    EXPECT_EQ(istruzioni[9], "CREATE STATISTICS Estesa_Maiuscole ON (UPPER(X)) FROM Estesa");
}

TEST(AdattaDdl, ErroriSegnalati)
{
    EXPECT_THROW(AdattaDdl("CREATE TABLE Copia (LIKE Nessuna);", Dialetto::Sqlite), ErroreRuntime);
    EXPECT_THROW(AdattaDdl("CREATE TABLE Rotta A VARCHAR;", Dialetto::Sqlite), ErroreRuntime);
    // The script itself is well formed; it is the dialect that is refused.
    EXPECT_THROW(AdattaDdl("CREATE TABLE T (A VARCHAR);", Dialetto::SqlServer), ErroreRuntime);
}
