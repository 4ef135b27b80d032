/*
 * Checks how DbAzienda and RecDat behave when a database cannot be opened or its connection has
 * gone, and how names are turned into ODBC strings. The first test runs on the engine's database
 * through the fixture; the others use temporary files and plain string functions. Failures are
 * compared by number, so a changed number breaks them even if the text stays.
 */
#include "platform/data/nomedatabase.h"
#include "platform/data/recdat.h"
#include "tests/data/tabelleprova.h"

#include <QFile>
#include <QTemporaryDir>

// Opening company databases: the errors the start-up compares, the ODBC
// connect strings, and a connection that closes under its recordsets.

class Apertura : public SuDocumenti {};

TEST_P(Apertura, UnaConnessioneChiusaLasciaIRecordsetSenzaCrash)
{
    RecDat rec;
    const QString rs = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Righe"));
    DbAzienda altro;
    const QString conn = altro.ApriConnessione(Prova().NomeDb());
    const QString rs2 = rec.Open(altro, conn, QString(), QStringLiteral("Select * From Righe"));
    // Closed while rs2 stands on its first row: that row stays readable, and the edit is accepted
    // until Update needs the connection.
    altro.ChiudiConnessione(conn);
    EXPECT_EQ(rec.Value(rs2, QStringLiteral("Articolo")).toString(), QStringLiteral("A1"));
    rec.Edit(rs2);
    rec.SetValue(rs2, QStringLiteral("Articolo"), QStringLiteral("Z"));
    EXPECT_EQ(ErroreDi([&] { rec.Update(rs2); }), 3420);
    EXPECT_EQ(ErroreDi([&] { altro.Execute(conn, QStringLiteral("Delete From Righe")); }), 3420);
    // The fixture's own connection is untouched, so rs still counts the two rows of DdlDocumenti.
    EXPECT_EQ(rec.RecordCount(rs), 2);
}

ISTANZIA_SU_MOTORE(Apertura);

TEST(AperturaFile, FileMancanteONonDatabase)
{
    QTemporaryDir cartella;
    DbAzienda db;
    EXPECT_EQ(ErroreDi([&] { db.ApriConnessione(cartella.filePath(QStringLiteral("manca.db"))); }), 3024);
    const QString falso = cartella.filePath(QStringLiteral("falso.db"));
    QFile file(falso);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file must have content, because SQLite opens an empty one as a new database.
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_EQ(ErroreDi([&] { db.ApriConnessione(falso); }), 3343);
}

TEST(AperturaOdbc, StringheDiConnessione)
{
    // A semicolon or leading space puts the value in braces, and a closing brace inside is
    // doubled, so "x};DRIVER={y" stays one value.
    const struct {
        const char* valore;
        const char* scritto;
    } valori[] = {
        {"mario", "mario"},
        {"a;b", "{a;b}"},
        {"x};DRIVER={y", "{x}};DRIVER={y}"},
        {" spazio", "{ spazio}"},
    };
    for (const auto& caso : valori) {
        EXPECT_EQ(ValoreAttributoOdbc(QString::fromUtf8(caso.valore)), QString::fromUtf8(caso.scritto));
    }
    EXPECT_EQ(StringaOdbc(TipoNomeDb::OrigineDati, QStringLiteral("Azienda;UID=sa")), QStringLiteral("DSN={Azienda;UID=sa}"));
    // The "ODBC;" prefix is dropped from both strings before they are joined.
    EXPECT_EQ(StringaOdbc(TipoNomeDb::StringaOdbc, QStringLiteral("ODBC;DSN=Azienda;UID=x"), QStringLiteral("ODBC;DATABASE=ditta1")),
              QStringLiteral("DSN=Azienda;UID=x;DATABASE=ditta1"));

    QTemporaryDir cartella;
    const QString dsn = cartella.filePath(QStringLiteral("azienda.dsn"));
    QFile file(dsn);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[ODBC]\nDRIVER=PostgreSQL Unicode\nSERVER=db1\n\n[Altro]\nX=1\n");
    file.close();
    // Only the [ODBC] lines are joined, in file order; X=1 belongs to another section.
    EXPECT_EQ(StringaOdbc(TipoNomeDb::FileDsn, dsn), QStringLiteral("DRIVER=PostgreSQL Unicode;SERVER=db1"));
    EXPECT_EQ(ErroreDi([&] { StringaOdbc(TipoNomeDb::FileDsn, cartella.filePath(QStringLiteral("manca.dsn"))); }), 3024);

    // Prefix and extension match in either case.
    EXPECT_EQ(TipoNome(QStringLiteral("odbc;DSN=x")), TipoNomeDb::StringaOdbc);
    EXPECT_EQ(TipoNome(QStringLiteral("C:\\Dati\\AZIENDA.DSN")), TipoNomeDb::FileDsn);
    EXPECT_EQ(TipoNome(QStringLiteral("")), TipoNomeDb::OrigineDati);
    EXPECT_EQ(TipoNome(QStringLiteral("/dati/azienda.db")), TipoNomeDb::FileDatabase);
}
