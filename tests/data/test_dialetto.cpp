/*
 * Runs the SQL fragments built by SqlDialetto against a small table and compares the values that
 * come back, not the text of the SQL. SetUp fills Codici with awkward contents, and the tests wrap
 * each fragment in a query on one row or on the whole table. Expected values are written once and
 * hold for whichever engine the test is running on.
 */
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "tests/data/tabelleprova.h"

// The dialect helpers give the same answers on every engine.

class DialettoSql : public SuDocumenti {
protected:
    void SetUp() override
    {
        SuDocumenti::SetUp();
        if (IsSkipped()) return;
        // The rows cover digits before other text, an accented capital, NULL, a leading blank with
        // a sign, and a letter before digits; the counts expected below depend on exactly these
        // five.
        Prova().Applica(QStringLiteral(
            "CREATE TABLE Codici (Id INTEGER PRIMARY KEY, Testo VARCHAR(20) COLLATE NOCASE, Giorno DATE);"
            "INSERT INTO Codici VALUES (1, '12/A', '2023-07-14');"
            "INSERT INTO Codici VALUES (2, 'Àbaco', NULL);"
            "INSERT INTO Codici VALUES (3, NULL, NULL);"
            "INSERT INTO Codici VALUES (4, ' -3.5x', NULL);"
            "INSERT INTO Codici VALUES (5, 'F001', NULL)"));
    }
    // Id is the primary key, so the query yields a single value.
    QVariant Espressione(const QString& espressione, int id)
    {
        return Leggi(QStringLiteral("Select %1 From Codici Where Id = %2").arg(espressione).arg(id));
    }
};

TEST_P(DialettoSql, ValAnnoEConcatenazione)
{
    const Dialetto d = DialettoDb();
    const struct {
        int id;
        double val;
        const char* concatenato;
    } casi[] = {
        {1, 12, "<12/A>"},
        {2, 0, "<Àbaco>"},
        {3, 0, "<>"},
        {4, -3.5, "< -3.5x>"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.id);
        // Val reads the number at the start and stops at the first character that cannot continue
        // it: ' -3.5x' gives -3.5, while 'Àbaco' and NULL give 0.
        EXPECT_DOUBLE_EQ(Espressione(SqlDialetto::Val(d, QStringLiteral("Testo")), caso.id).toDouble(), caso.val);
        // NULL must count as empty text: row 3 gives "<>", where the standard || operator would
        // make the whole result NULL.
        EXPECT_EQ(Espressione(SqlDialetto::Concatena(
                                  d, {QStringLiteral("'<'"), QStringLiteral("Testo"), QStringLiteral("'>'")}),
                              caso.id)
                      .toString(),
                  QString::fromUtf8(caso.concatenato));
    }
    EXPECT_EQ(Espressione(SqlDialetto::Anno(d, QStringLiteral("Giorno")), 1).toInt(), 2023);
    // The same rule with an integer and a NULL date among the parts: "3-".
    EXPECT_EQ(Espressione(
                  SqlDialetto::Concatena(d, {QStringLiteral("Id"), QStringLiteral("'-'"), QStringLiteral("Giorno")}), 3)
                  .toString(),
              QStringLiteral("3-"));
}

TEST_P(DialettoSql, SimileELimitaSenzaMaiuscole)
{
    const Dialetto d = DialettoDb();
    const struct {
        const char* modello;
        int trovate;
    } casi[] = {{"'f%'", 1}, {"'%a'", 1}, {"'_0%'", 1}, {"'x%'", 0}};
    // 'f%' finds F001 despite the case; '%a' finds 12/A but not Àbaco, which ends in o; '_0%'
    // needs a 0 in second place, again F001; ' -3.5x' ends with x but does not begin with it, so
    // 'x%' finds nothing.
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.modello);
        const QString sql = QStringLiteral("Select count(*) From Codici Where ")
                            + SqlDialetto::Simile(d, QStringLiteral("Testo"), QString::fromUtf8(caso.modello));
        EXPECT_EQ(Leggi(sql).toInt(), caso.trovate);
    }
    RecDat rec;
    // The limit must apply after the ordering: of Ids 5 to 1 descending, 5 and 4 remain, and 5
    // comes first.
    const QString rs = rec.Open(Db(), Conn(), QString(),
                                SqlDialetto::Limita(d, QStringLiteral("Select Id From Codici Order By Id Desc"), 2));
    EXPECT_EQ(rec.RecordCount(rs), 2);
    EXPECT_EQ(rec.Value(rs, QStringLiteral("Id")).toInt(), 5);
}

ISTANZIA_SU_MOTORE(DialettoSql);
