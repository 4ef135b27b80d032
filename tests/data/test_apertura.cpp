/*
 * Checks what a recordset can still do after its DbAzienda connection is closed: the row it stands
 * on reads back, while writing raises 3420.
 */
#include "platform/data/recdat.h"
#include "tests/data/tabelleprova.h"

// A second connection to the same database, closed under its recordsets.

class Apertura : public SuDocumenti {};

TEST_P(Apertura, UnaConnessioneChiusaLasciaIRecordsetSenzaCrash)
{
    RecDat rec;
    const QString rs = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Righe"));
    DbAzienda altro;
    const QString conn = altro.ApriConnessione(Prova().NomeDb());
    const QString rs2 = rec.Open(altro, conn, QString(), QStringLiteral("Select * From Righe"));
    altro.ChiudiConnessione(conn);
    EXPECT_EQ(rec.Value(rs2, QStringLiteral("Articolo")).toString(), QStringLiteral("A1"));
    // Edit and SetValue stand outside ErroreDi because they must succeed; Update is the first to
    // need the connection.
    rec.Edit(rs2);
    rec.SetValue(rs2, QStringLiteral("Articolo"), QStringLiteral("Z"));
    EXPECT_EQ(ErroreDi([&] { rec.Update(rs2); }), 3420);
    EXPECT_EQ(ErroreDi([&] { altro.Execute(conn, QStringLiteral("Delete From Righe")); }), 3420);
    // Still 2, since rs uses the fixture's connection.
    EXPECT_EQ(rec.RecordCount(rs), 2);
}

ISTANZIA_SU_MOTORE(Apertura);
