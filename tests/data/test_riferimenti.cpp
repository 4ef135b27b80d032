/*
 * Joins PianoConti to a Comuni table on the engine given by the test parameter, first through a
 * schema marker in the same database, then through a separate SQLite file named inside the SQL.
 * The fixture adds PianoConti to the tables of SuDocumenti, while each test creates its own
 * Comuni, opens the join with RecDat and reads it by qualified column name. The town's capitals
 * differ between the two tables, so a match also depends on a comparison that ignores case.
 */
#include "platform/data/recdat.h"
#include "tests/data/tabelleprova.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

// The exports join the towns of the menu database: by the file's path on a
// database file, by the owner marker on a server.

class Riferimenti : public SuDocumenti {
protected:
    void SetUp() override
    {
        SuDocumenti::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this check the
        // statements below would still run.
        if (IsSkipped()) return;
        Prova().Applica(QStringLiteral(
            "CREATE TABLE PianoConti (Conto VARCHAR(10) COLLATE NOCASE PRIMARY KEY, Comune VARCHAR(40) COLLATE NOCASE);"
            "INSERT INTO PianoConti VALUES ('C1', 'Ravenna')"));
    }
};

TEST_P(Riferimenti, IlMarcatoreDelProprietarioDiventaLoSchema)
{
    Prova().Applica(
        QStringLiteral("CREATE TABLE Comuni (Comune VARCHAR(40) COLLATE NOCASE, CodErariale VARCHAR(4) COLLATE NOCASE);"
                       "INSERT INTO Comuni VALUES ('ravenna', 'H199')"));
    const QString schema = GetParam() == Motore::Sqlite ? QStringLiteral("main") : QStringLiteral("public");
    RecDat rec;
    const QString rs = rec.Open(
        Db(), Conn(), QString(),
        QStringLiteral("Select PianoConti.Conto, Comuni.CodErariale From PianoConti Left Join %1ç§&dbo§&çComuni "
                       "On PianoConti.Comune = Comuni.Comune")
            .arg(schema));
    EXPECT_EQ(rec.Value(rs, QStringLiteral("Comuni.CodErariale")).toString(), QStringLiteral("H199"));
}

TEST_P(Riferimenti, UnaTabellaDiUnAltroFileSiUnisceSoloAUnFile)
{
    QTemporaryDir cartella;
    const QString menu = cartella.filePath(QStringLiteral("menu.db"));
    {
        // The inner block destroys the query and the handle before removeDatabase, which Qt
        // requires to release the connection cleanly.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("menu"));
        db.setDatabaseName(menu);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE Comuni (Comune VARCHAR(40) COLLATE NOCASE, CodErariale VARCHAR(4))"));
        q.exec(QStringLiteral("INSERT INTO Comuni VALUES ('RAVENNA', 'H199')"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("menu"));

    const QString sql = QStringLiteral(
                            "Select PianoConti.*, ComNasc.Comune, ComNasc.CodErariale From PianoConti Left Join "
                            "[;Database=%1;].Comuni As ComNasc "
                            "On PianoConti.Comune = ComNasc.Comune")
                            .arg(menu);
    RecDat rec;
    if (GetParam() == Motore::Sqlite) {
        const QString rs = rec.Open(Db(), Conn(), QString(), sql);
        EXPECT_EQ(rec.Value(rs, QStringLiteral("ComNasc.CodErariale")).toString(), QStringLiteral("H199"));
        EXPECT_EQ(rec.Value(rs, QStringLiteral("ComNasc.Comune")).toString(), QStringLiteral("RAVENNA"));
        // Both tables have a Comune column: RAVENNA against Ravenna shows that each qualified name
        // reads its own table.
        EXPECT_EQ(rec.Value(rs, QStringLiteral("PianoConti.Comune")).toString(), QStringLiteral("Ravenna"));
        rec.Requery(rs, sql);
        EXPECT_EQ(rec.RecordCount(rs), 1);
    } else {
        EXPECT_EQ(ErroreDi([&] { rec.Open(Db(), Conn(), QString(), sql); }), 3000);
    }
    // The path is changed on a copy of the text. A missing file gives 3024 on SQLite, while the
    // other engine answers 3000 whether the file exists or not.
    EXPECT_EQ(ErroreDi([&] {
                  rec.Open(Db(), Conn(), QString(),
                           QString(sql).replace(QStringLiteral("menu.db"), QStringLiteral("manca.db")));
              }),
              GetParam() == Motore::Sqlite ? 3024 : 3000);
}

ISTANZIA_SU_MOTORE(Riferimenti);
