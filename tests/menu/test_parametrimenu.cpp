/*
 * Checks that ParametriMenu reads, writes and validates the table of the same name in an SQLite
 * menu database. Each test builds a database file in its own temporary directory over a
 * short-lived named connection, removes that connection, and then gives the path to ParametriMenu.
 * What is read back must keep missing rows apart from empty ones and ignore the case of the keys.
 */
#include "platform/menuparametri/parametrimenu.h"
#include "platform/util/errore.h"
#include "schema/schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The menu database of the schema with a few parameters.
QString CreaDbMenu(const QTemporaryDir& cartella)
{
    const QString file = cartella.filePath(QStringLiteral("menu.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("creamenu"));
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        ApplicaSchemaMenu(db, Dialetto::Sqlite);
        QSqlQuery q(db);
        // One row with a value, one with an empty text and one with NULL, so that a stored blank
        // can be told from a missing row.
        EXPECT_TRUE(
            q.exec(QStringLiteral("INSERT INTO ParametriMenu VALUES ('Ditta.Moneta', 'Euro'), "
                                  "('Personal.Tutti.§DataMinima', ''), ('VuotoNull', NULL)")));
    }
    // The inner block has already destroyed db and q: Qt wants no object still using a connection
    // when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("creamenu"));
    return file;
}

TEST(ParametriMenu, LetturaConMarcaPerLeImpostazioniPersonaliMancanti)
{
    QTemporaryDir cartella;
    ParametriMenu par(CreaDbMenu(cartella));

    struct Caso {
        const char* chiave;
        QVariant predefinito;
        QString atteso;
    };
    // A stored row beats the default even when blank: "VuotoNull" gives "", not "x". A missing
    // "Personal." key gives MarcaMancante whatever the default; other missing keys give the
    // default.
    const Caso casi[] = {
        {"Ditta.Moneta", QString(), "Euro"},
        {"ditta.MONETA", QString(), "Euro"},
        {"Ditta.CodLira", QStringLiteral("L."), "L."},
        {"Personal.Tutti.§DataMinima", QStringLiteral("x"), ""},
        {"Personal.Tutti.§Massimizzato", QStringLiteral("x"), ParametriMenu::MarcaMancante},
        {"personal.Help.§HlpSpost", QString(), ParametriMenu::MarcaMancante},
        {"VuotoNull", QStringLiteral("x"), ""},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(par.LeggiPar(QString::fromUtf8(c.chiave), c.predefinito).toString(), c.atteso) << c.chiave;
}

TEST(ParametriMenu, ScritturaCreaPoiSostituisceSenzaBadareAlleMaiuscole)
{
    QTemporaryDir cartella;
    ParametriMenu par(CreaDbMenu(cartella));
    par.ImpostaPar(QStringLiteral("Mag.NumDecQta"), QStringLiteral("2"));
    par.ImpostaPar(QStringLiteral("MAG.numdecqta"), QStringLiteral("3"));
    // The apostrophe would break an SQL text that did not bind or escape the value.
    par.ImpostaPar(QStringLiteral("Ditta.Moneta"), QStringLiteral("Lire d'oro"));
    EXPECT_EQ(par.LeggiPar(QStringLiteral("Mag.NumDecQta"), QString()).toString(), "3");
    EXPECT_EQ(par.LeggiPar(QStringLiteral("Ditta.Moneta"), QString()).toString(), "Lire d'oro");
}

TEST(ParametriMenu, DatabaseMancanteOSenzaTabellaERifiutato)
{
    QTemporaryDir cartella;
    EXPECT_THROW(ParametriMenu(cartella.filePath(QStringLiteral("nessuno.db"))), ErroreRuntime);

    const QString vuoto = cartella.filePath(QStringLiteral("vuoto.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("vuoto"));
        db.setDatabaseName(vuoto);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Comuni (Comune TEXT)"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vuoto"));
    // EXPECT_THROW would not show the message, which has to name the table.
    try {
        ParametriMenu par(vuoto);
        FAIL() << "accettato un database senza parametri";
    } catch (const ErroreRuntime& e) {
        EXPECT_TRUE(e.descrizione().contains(QStringLiteral("ParametriMenu")));
    }
}

}  // namespace
