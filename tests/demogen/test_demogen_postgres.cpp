/*
 * Generates the same small company in SQLite and in PostgreSQL and requires equal digests, with
 * SQLite as the reference. The menu tables are then generated in PostgreSQL alone and checked by
 * two sample values.
 */
#include "schema/schema.h"
#include "tests/demogen/impronta.h"
#include "tests/schema/basedatiprova.h"
#include "tests/schema/interrogazioni.h"
#include "tools/demogen/generatore.h"

#include <gtest/gtest.h>

TEST(GeneratoreDemoPostgres, StessiDatiDiSqlite)
{
    // Without a PostgreSQL connection the test is skipped, not failed.
    if (!BaseDatiProva::PostgresDisponibile()) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    // One set of options serves both runs, so the dialect and the database are the only
    // differences between them.
    OpzioniDemo opzioni;
    opzioni.azienda = QStringLiteral("ODBC;prova");
    opzioni.documenti = 60;
    opzioni.seme = 5;
    opzioni.anno = 2024;

    BaseDatiProva sqlite(Dialetto::Sqlite);
    ASSERT_TRUE(sqlite.Errore().isEmpty());
    ApplicaSchemaAzienda(sqlite.Db(), Dialetto::Sqlite);
    GeneraAziendaDemo(sqlite.Db(), Dialetto::Sqlite, opzioni);

    BaseDatiProva postgres(Dialetto::Postgres);
    ASSERT_TRUE(postgres.Errore().isEmpty()) << postgres.Errore().toStdString();
    ApplicaSchemaAzienda(postgres.Db(), Dialetto::Postgres);
    GeneraAziendaDemo(postgres.Db(), Dialetto::Postgres, opzioni);
    EXPECT_EQ(ImprontaAzienda(postgres.Db()), ImprontaAzienda(sqlite.Db()));

    // The menu schema is applied after the digests are compared and before GeneraMenuDemo fills
    // it.
    ApplicaSchemaMenu(postgres.Db(), Dialetto::Postgres);
    GeneraMenuDemo(postgres.Db(), Dialetto::Postgres, opzioni);
    // The year comes from opzioni.anno, set to 2024 above.
    EXPECT_EQ(
        Scalare(postgres.Db(), "SELECT Valore FROM Velmenu.ParametriMenu WHERE Chiave = 'coge.annocorr'").toString(),
        "2024");
    EXPECT_EQ(Scalare(postgres.Db(), "SELECT CodErariale FROM Velmenu.Comuni WHERE Comune = 'ROMA'").toString(),
              "H501");
}
