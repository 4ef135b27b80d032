/*
 * Checks the text rules that come before any query: how a database name is classified and turned
 * into a connect string, how identifiers are quoted for each dialect, and how names are compared
 * and hashed without regard to case. Files that are missing or not databases must fail with their
 * own error numbers. Temporary directories stand in for real data, so no server is needed.
 */
#include "platform/data/dbazienda.h"
#include "platform/data/nomeci.h"
#include "platform/data/nomedatabase.h"
#include "platform/data/sqldialetto.h"
#include "tests/data/tabelleprova.h"

#include <QFile>
#include <QTemporaryDir>

// What does not depend on a database server: names, connect strings and
// database files that cannot be opened.

TEST(AperturaFile, FileMancanteONonDatabase)
{
    QTemporaryDir cartella;
    DbAzienda db;
    EXPECT_EQ(ErroreDi([&] { db.ApriConnessione(cartella.filePath(QStringLiteral("manca.db"))); }), 3024);
    const QString falso = cartella.filePath(QStringLiteral("falso.db"));
    QFile file(falso);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // SQLite recognises a database by its header, so a file full of the letter x exists but is
    // refused with 3343, apart from the 3024 of a missing one.
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_EQ(ErroreDi([&] { db.ApriConnessione(falso); }), 3343);
}

TEST(AperturaOdbc, StringheDiConnessione)
{
    // A value goes into braces when it holds a semicolon or a brace, or begins with a space. A
    // closing brace inside is doubled, so the value x};DRIVER={y stays one value and adds no
    // attribute.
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
    // The whole name is one DSN value: the UID in it does not become an attribute.
    EXPECT_EQ(StringaOdbc(TipoNomeDb::OrigineDati, QStringLiteral("Azienda;UID=sa")),
              QStringLiteral("DSN={Azienda;UID=sa}"));
    // The ODBC; prefix is dropped from both strings before they are joined with a semicolon.
    EXPECT_EQ(StringaOdbc(TipoNomeDb::StringaOdbc, QStringLiteral("ODBC;DSN=Azienda;UID=x"),
                          QStringLiteral("ODBC;DATABASE=ditta1")),
              QStringLiteral("DSN=Azienda;UID=x;DATABASE=ditta1"));

    QTemporaryDir cartella;
    const QString dsn = cartella.filePath(QStringLiteral("azienda.dsn"));
    QFile file(dsn);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[ODBC]\nDRIVER=PostgreSQL Unicode\nSERVER=db1\n\n[Altro]\nX=1\n");
    file.close();
    // Only the lines of the [ODBC] section are taken, joined by semicolons; the blank line and
    // [Altro] are left out.
    EXPECT_EQ(StringaOdbc(TipoNomeDb::FileDsn, dsn), QStringLiteral("DRIVER=PostgreSQL Unicode;SERVER=db1"));
    EXPECT_EQ(ErroreDi([&] { StringaOdbc(TipoNomeDb::FileDsn, cartella.filePath(QStringLiteral("manca.dsn"))); }),
              3024);

    // Both the odbc; prefix and the .dsn extension are recognised in either case.
    EXPECT_EQ(TipoNome(QStringLiteral("odbc;DSN=x")), TipoNomeDb::StringaOdbc);
    EXPECT_EQ(TipoNome(QStringLiteral("C:\\Dati\\AZIENDA.DSN")), TipoNomeDb::FileDsn);
    EXPECT_EQ(TipoNome(QStringLiteral("")), TipoNomeDb::OrigineDati);
    EXPECT_EQ(TipoNome(QStringLiteral("/dati/azienda.db")), TipoNomeDb::FileDatabase);
}

TEST(DialettoTesto, NomiConCifraELimitePerSqlServer)
{
    // A name that begins with a digit has to be quoted. PostgreSQL also gets it in lower case,
    // since quotes would otherwise keep the capitals and miss a table created without them.
    EXPECT_EQ(SqlDialetto::NomeSql(Dialetto::Sqlite, QStringLiteral("0_RigheDdt")), QStringLiteral("\"0_RigheDdt\""));
    EXPECT_EQ(SqlDialetto::NomeSql(Dialetto::Postgres, QStringLiteral("0_RigheDdt")), QStringLiteral("\"0_righeddt\""));
    EXPECT_EQ(SqlDialetto::NomeSql(Dialetto::SqlServer, QStringLiteral("0Kes_TabCliPag")),
              QStringLiteral("[0Kes_TabCliPag]"));
    // A closing quote or bracket inside the name is doubled.
    EXPECT_EQ(SqlDialetto::Identificatore(Dialetto::Sqlite, QStringLiteral("Nota \"bis\"")),
              QStringLiteral("\"Nota \"\"bis\"\"\""));
    EXPECT_EQ(SqlDialetto::Identificatore(Dialetto::SqlServer, QStringLiteral("a]b[c")), QStringLiteral("[a]]b[c]"));
    // SQL Server wants TOP after DISTINCT, so the limit cannot simply follow the word Select.
    EXPECT_EQ(SqlDialetto::Limita(Dialetto::SqlServer,
                                  QStringLiteral("Select Distinct NumReg From MovMagTes Order By NumReg Desc"), 1),
              QStringLiteral("Select Distinct TOP 1 NumReg From MovMagTes Order By NumReg Desc"));
}

// Names equal without regard to case are one key: the same hash whatever
// their length (four characters are hashed at a time) and whatever letters
// beyond ASCII they hold; names that differ stay apart.
TEST(NomiSenzaMaiuscole, UgualiHannoLoStessoHash)
{
    // The pair Tipo@ and Tipo` guards the folding: those two characters differ by the same single
    // bit as a capital and its small letter, yet they are not letters and must stay distinct.
    const struct {
        const char16_t* a;
        const char16_t* b;
        bool uguali;
    } casi[] = {
        {u"", u"", true},
        {u"a", u"A", true},
        {u"Anno", u"ANNO", true},
        {u"NumReg", u"numreg", true},
        {u"MovPnDett.TipoPartita", u"movpndett.tipopartita", true},
        {u"Città", u"CITTÀ", true},
        {u"PERCÒRSO_1", u"percòrso_1", true},
        {u"\u212Aappa", u"kappa", true},  // the Kelvin sign folds to k
        {u"Anno", u"Ann0", false},
        {u"Tipo@", u"Tipo`", false},
        {u"Conto", u"Conti", false},
        {u"Città", u"Citta", false},
    };
    for (const auto& caso : casi) {
        const NomeCI a(QString::fromUtf16(caso.a));
        const NomeCI b(QString::fromUtf16(caso.b));
        SCOPED_TRACE((a.testo() + QStringLiteral(" / ") + b.testo()).toStdString());
        EXPECT_EQ(a == b, caso.uguali);
        // Hashes are compared only for equal names, because different names may share one.
        if (caso.uguali) {
            // QHash passes a seed to qHash, so equality must hold with a seed of zero and with
            // another.
            for (size_t seme : {size_t(0), size_t(12345)}) EXPECT_EQ(qHash(a, seme), qHash(b, seme));
        }
    }
    QHash<NomeCI, int> nomi;
    nomi.insert(NomeCI(QStringLiteral("FatTest.NumRif")), 1);
    nomi.insert(NomeCI(QStringLiteral("Città")), 2);
    EXPECT_EQ(nomi.value(NomeCI(QStringLiteral("fattest.numrif")), -1), 1);
    EXPECT_EQ(nomi.value(NomeCI(QStringLiteral("CITTÀ")), -1), 2);
    // A name one letter shorter is not found, and value gives back the default -1.
    EXPECT_EQ(nomi.value(NomeCI(QStringLiteral("FatTest.NumRi")), -1), -1);
}
