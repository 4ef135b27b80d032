#include "platform/data/cursore.h"
#include "platform/data/recdat.h"
#include "tests/data/tabelleprova.h"

#include <algorithm>

// The forward cursor on every engine: every row in order whatever the number
// of rows, and reading that goes on while the same connection writes,
// commits, rolls back and reads with other cursors.

class Cursori : public SuDocumenti {
protected:
    // Rows 1..n of the document 2025/1, article "A<n>".
    void Righe(int da, int a)
    {
        Db().BeginTrans(Conn());
        for (int n = da; n <= a; ++n) {
            Db().Execute(
                Conn(), QStringLiteral("INSERT INTO Righe (Anno, NumRif, RigDet, Articolo) VALUES (2025, 1, %1, 'A%1')")
                            .arg(n));
        }
        Db().CommitTrans(Conn());
    }
    static QString Sql()
    {
        return QStringLiteral("Select RigDet, Righe.Articolo From Righe Where Anno = 2025 Order By RigDet");
    }
};

TEST_P(Cursori, OgniRigaInOrdineQualunqueSiaIlNumero)
{
    int scritte = 0;
    for (const int righe : {0, 1, 2000, 4001}) {
        SCOPED_TRACE(righe);
        Righe(scritte + 1, righe);
        scritte = std::max(scritte, righe);
        Cursore c(Db(), Conn(), Sql());
        EXPECT_EQ(c.Indice(QStringLiteral("Articolo")), 1);
        int lette = 0;
        while (c.Avanza()) {
            ++lette;
            ASSERT_EQ(c.Valore(0).toInt(), lette);
            ASSERT_EQ(c.Valore(QStringLiteral("Righe.Articolo")).toString(), QStringLiteral("A%1").arg(lette));
        }
        EXPECT_EQ(lette, righe);
        EXPECT_FALSE(c.Avanza());
    }
}

TEST_P(Cursori, LaLetturaProsegueMentreLaConnessioneScriveEConferma)
{
    Righe(1, 4500);
    Cursore c(Db(), Conn(), Sql());
    int lette = 0;
    while (c.Avanza()) {
        ++lette;
        ASSERT_EQ(c.Valore(0).toInt(), lette);
        if (lette % 1000 != 0) continue;
        // A committed write, a rolled-back one and a second cursor read whole, on the same connection.
        Db().BeginTrans(Conn());
        Db().Execute(Conn(),
                     QStringLiteral("UPDATE Righe SET Note = 'letta' WHERE Anno = 2025 AND RigDet = %1").arg(lette));
        Db().CommitTrans(Conn());
        Db().BeginTrans(Conn());
        Db().Execute(Conn(), QStringLiteral("DELETE FROM Righe WHERE Anno = 2025"));
        Db().Rollback(Conn());
        Cursore altro(Db(), Conn(), QStringLiteral("Select Count(*) From Righe Where Note = 'letta'"));
        ASSERT_TRUE(altro.Avanza());
        EXPECT_EQ(altro.Valore(0).toInt(), lette / 1000);
    }
    EXPECT_EQ(lette, 4500);
}

// The forward-only recordset reads through the same cursor: a batch walk
// that commits and rolls back its own work between rows reads every row.
TEST_P(Cursori, RecordsetSoloAvantiProsegueMentreLaConnessioneScrive)
{
    Righe(1, 4500);
    RecDat rec;
    const QString rs = rec.Open(Db(), Conn(), QString(), Sql(), false, RsSoloAvanti);
    int lette = 0;
    for (; !rec.Eof(rs); rec.MoveNext(rs)) {
        ++lette;
        ASSERT_EQ(rec.Value(rs, QStringLiteral("RigDet")).toInt(), lette);
        if (lette % 1000 != 0) continue;
        Db().BeginTrans(Conn());
        Db().Execute(Conn(),
                     QStringLiteral("UPDATE Righe SET Note = 'letta' WHERE Anno = 2025 AND RigDet = %1").arg(lette));
        Db().CommitTrans(Conn());
        Db().BeginTrans(Conn());
        Db().Execute(Conn(), QStringLiteral("DELETE FROM Righe WHERE Anno = 2025"));
        Db().Rollback(Conn());
    }
    EXPECT_EQ(lette, 4500);
    rec.Close(rs);
    Cursore letta(Db(), Conn(), QStringLiteral("Select Count(*) From Righe Where Note = 'letta'"));
    ASSERT_TRUE(letta.Avanza());
    EXPECT_EQ(letta.Valore(0).toInt(), 4);
}

ISTANZIA_SU_MOTORE(Cursori);
