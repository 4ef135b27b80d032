/*
 * These tests open joins through RecDat, change columns in the current row and then read the
 * tables back with plain SQL, so a value that landed in the wrong table shows up. An edit goes
 * Open, Edit, SetValue, Update, all keyed by the name that Open returns. The tests cover one
 * column at a time, two tables in one Update, a table joined to itself, and the queries that
 * refuse to be written. A refusal is error 3027, raised at SetValue, Update or Edit depending on
 * what makes the query unwritable.
 */
#include "platform/data/recdat.h"
#include "tests/data/tabelleprova.h"

// Recordsets over a join: each column is read from, and written back to, the
// table it belongs to, whatever name the query gives it.

class RecordsetJoin : public SuDocumenti {};

// One query and the column to change through it. The first plain query proves the write arrived,
// the second that the other table was left alone. In the last case the second one reads
// Righe.Note, not a namesake of Cliente.
struct CasoJoin {
    const char* nome;
    const char* sql;
    const char* colonna;   // as the program names it
    const char* verifica;  // plain SQL reading the column back from its own table
    const char* altra;     // plain SQL reading the same-named column of the other table, unchanged
    const char* altroValore;
};

// In the first case both tables supply a Note: writing "Righe.Note" must change the row with
// RigDet 2 and leave the Note of Testa at "testa uno". The second case reverses the roles and
// spells the name in lower case.
TEST_P(RecordsetJoin, OgniColonnaTornaNellaSuaTabella)
{
    const CasoJoin casi[] = {
        {"qualificata con la tabella",
         "Select Testa.*, Righe.* From Testa Inner Join Righe On Testa.Anno = Righe.Anno And Testa.NumRif = "
         "Righe.NumRif Where Righe.RigDet = 2",
         "Righe.Note", "Select Note From Righe Where RigDet = 2", "Select Note From Testa Where NumRif = 1",
         "testa uno"},
        {"qualificata, l'altra tabella",
         "Select Testa.*, Righe.* From Testa Inner Join Righe On Testa.Anno = Righe.Anno And Testa.NumRif = "
         "Righe.NumRif Where Righe.RigDet = 2",
         "testa.note", "Select Note From Testa Where NumRif = 1", "Select Note From Righe Where RigDet = 2", "riga 2"},
        {"qualificata con l'alias",
         "Select T.Note, T.Anno, T.NumRif, R.Note, R.Anno, R.NumRif, R.RigDet From Testa T Left Join Righe R On "
         "(T.Anno = R.Anno And T.NumRif = R.NumRif) Where R.RigDet = 2",
         "R.Note", "Select Note From Righe Where RigDet = 2", "Select Note From Testa Where NumRif = 1", "testa uno"},
        {"rinominata",
         "Select Testa.Anno, Testa.NumRif, Testa.Note As NotaTesta, Righe.* From (Testa Inner Join Righe On Testa.Anno "
         "= Righe.Anno And Testa.NumRif = Righe.NumRif) Where Righe.RigDet = 2",
         "NotaTesta", "Select Note From Testa Where NumRif = 1", "Select Note From Righe Where RigDet = 2", "riga 2"},
        {"nome nudo di una sola tabella",
         "Select Righe.*, Testa.Cliente, Testa.Anno, Testa.NumRif From Righe, Testa Where Testa.Anno = Righe.Anno And "
         "Testa.NumRif = Righe.NumRif And Righe.RigDet = 2",
         "Cliente", "Select Cliente From Testa Where NumRif = 1", "Select Note From Righe Where RigDet = 2", "riga 2"},
    };
    for (const CasoJoin& caso : casi) {
        SCOPED_TRACE(caso.nome);
        RecDat rec;
        const QString rs = rec.Open(Db(), Conn(), QString(), QString::fromUtf8(caso.sql));
        ASSERT_FALSE(rec.NoRecords(rs));
        rec.Edit(rs);
        rec.SetValue(rs, QString::fromUtf8(caso.colonna), QStringLiteral("cambiata"));
        rec.Update(rs);
        // The recordset must show the new value after Update without being reopened; the two plain
        // queries that follow check the tables themselves.
        EXPECT_EQ(rec.Value(rs, QString::fromUtf8(caso.colonna)).toString(), QStringLiteral("cambiata"));
        EXPECT_EQ(Leggi(QString::fromUtf8(caso.verifica)).toString(), QStringLiteral("cambiata"));
        EXPECT_EQ(Leggi(QString::fromUtf8(caso.altra)).toString(), QString::fromUtf8(caso.altroValore));
        // The cases share the same rows, so each change is undone here. Otherwise the second case,
        // which expects "riga 2" in Righe, would find the "cambiata" left by the first.
        Prova().Applica(
            QStringLiteral("UPDATE Testa SET Note = 'testa uno', Cliente = 'C1' WHERE NumRif = 1;"
                           "UPDATE Righe SET Note = 'riga 2' WHERE RigDet = 2"));
    }
}

TEST_P(RecordsetJoin, UnUpdateScriveInEntrambeLeTabelle)
{
    RecDat rec;
    const QString rs =
        rec.Open(Db(), Conn(), QStringLiteral("Doc"),
                 QStringLiteral("Select Testa.*, Righe.* From Testa Inner Join Righe On Testa.Anno = Righe.Anno "
                                "And Testa.NumRif = Righe.NumRif Order By Righe.RigDet"));
    // Ordered by RigDet, the last row is the one with RigDet 2; the row with RigDet 1 is checked
    // afterwards to be unchanged.
    rec.MoveLast(rs);
    rec.Edit(rs);
    rec.SetValue(rs, QStringLiteral("Testa.Stato"), QStringLiteral("S"));
    rec.SetValue(rs, QStringLiteral("Righe.Qta"), 7.5);
    rec.SetValue(rs, QStringLiteral("Righe.Note"), QStringLiteral("ultima"));
    rec.Update(rs);
    EXPECT_EQ(Leggi(QStringLiteral("Select Stato From Testa Where NumRif = 1")).toString(), QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(Leggi(QStringLiteral("Select Qta From Righe Where RigDet = 2")).toDouble(), 7.5);
    EXPECT_EQ(Leggi(QStringLiteral("Select Note From Righe Where RigDet = 1")).toString(), QStringLiteral("riga 1"));

    // The row read back through a new recordset sees both changes.
    rec.Requery(rs, QStringLiteral("Select Testa.Stato, Righe.Note, Righe.Qta From Testa, Righe Where Testa.NumRif = "
                                   "Righe.NumRif And RigDet = 2"));
    EXPECT_EQ(rec.Value(rs, QStringLiteral("Stato")).toString(), QStringLiteral("S"));
    EXPECT_EQ(rec.Value(rs, QStringLiteral("righe.note")).toString(), QStringLiteral("ultima"));
}

// Anno and NumRif come only from Righe here. Their values equal those of Testa through the join,
// yet they do not count as its key, so SetValue is accepted and Update refuses, leaving Cliente at
// "C1".
TEST_P(RecordsetJoin, SenzaLaChiaveDellaTabellaNonSiScrive)
{
    RecDat rec;
    const QString rs =
        rec.Open(Db(), Conn(), QString(),
                 QStringLiteral("Select Righe.*, Testa.Cliente From Righe Inner Join Testa On Testa.Anno = Righe.Anno "
                                "And Testa.NumRif = Righe.NumRif"));
    rec.Edit(rs);
    rec.SetValue(rs, QStringLiteral("Cliente"), QStringLiteral("X"));
    EXPECT_EQ(ErroreDi([&] { rec.Update(rs); }), 3027);
    EXPECT_EQ(Leggi(QStringLiteral("Select Cliente From Testa Where NumRif = 1")).toString(), QStringLiteral("C1"));
}

TEST_P(RecordsetJoin, ColonneCalcolateERigheRaggruppateNonSiScrivono)
{
    RecDat rec;
    const QString rs =
        rec.Open(Db(), Conn(), QString(), QStringLiteral("Select Anno, NumRif, Qta * 2 As Doppio From Righe"));
    rec.Edit(rs);
    // A computed column is refused as soon as it is set, though the row itself could be put in
    // edit.
    EXPECT_EQ(ErroreDi([&] { rec.SetValue(rs, QStringLiteral("Doppio"), 1); }), 3027);

    for (const char* sql : {"Select Anno, NumRif, Sum(Qta) As Totale From Righe Group By Anno, NumRif",
                            "Select Distinct Anno, NumRif From Righe",
                            "Select Anno, NumRif From Righe Union Select Anno, NumRif From Testa Order By NumRif"}) {
        SCOPED_TRACE(sql);
        const QString rg = rec.Open(Db(), Conn(), QString(), QString::fromUtf8(sql));
        // Reading still works on these rows, even by a table-qualified name that the query wrote
        // bare; it is Edit that is refused, before any value is set.
        EXPECT_EQ(rec.Value(rg, QStringLiteral("Righe.NumRif")).toInt(), 1);
        EXPECT_EQ(ErroreDi([&] { rec.Edit(rg); }), 3027);
    }
}

// P is the row ('F', 2024, 7) and F its child ('M', 2024, 3), found through the Padre columns. The
// alias F is thus not the row whose Tipo is 'F'. Both rows live in LockGest, so only the key
// selected under the alias tells which one to update.
TEST_P(RecordsetJoin, UnaTabellaUnitaASeStessaScriveLaRigaDellAlias)
{
    Prova().Applica(
        QStringLiteral("CREATE TABLE LockGest (Tipo VARCHAR(1) COLLATE NOCASE NOT NULL, Anno SMALLINT NOT NULL, NumReg "
                       "INTEGER NOT NULL,"
                       " Stato VARCHAR(1) COLLATE NOCASE, PadreTipo VARCHAR(1) COLLATE NOCASE, PadreAnno SMALLINT, "
                       "PadreNumReg INTEGER,"
                       " PRIMARY KEY (Tipo, Anno, NumReg));"
                       "INSERT INTO LockGest VALUES ('F', 2024, 7, '1', '', 0, 0);"
                       "INSERT INTO LockGest VALUES ('M', 2024, 3, '0', 'F', 2024, 7)"));
    RecDat rec;
    const QString rs =
        rec.Open(Db(), Conn(), QString(),
                 QStringLiteral("Select P.*, F.Tipo, F.Anno, F.NumReg, F.Stato From LockGest P Left Join LockGest F "
                                "On F.PadreTipo = P.Tipo And F.PadreAnno = P.Anno And F.PadreNumReg = P.NumReg "
                                "Where P.Tipo = 'F'"));
    EXPECT_EQ(rec.Value(rs, QStringLiteral("P.Stato")).toString(), QStringLiteral("1"));
    EXPECT_EQ(rec.Value(rs, QStringLiteral("F.Stato")).toString(), QStringLiteral("0"));
    rec.Edit(rs);
    rec.SetValue(rs, QStringLiteral("F.Stato"), QStringLiteral("A"));
    rec.Update(rs);
    // The child took the "A" and the parent kept its "1"; a write that went by table name alone
    // could have hit the wrong row.
    EXPECT_EQ(Leggi(QStringLiteral("Select Stato From LockGest Where Tipo = 'M'")).toString(), QStringLiteral("A"));
    EXPECT_EQ(Leggi(QStringLiteral("Select Stato From LockGest Where Tipo = 'F'")).toString(), QStringLiteral("1"));
}

// A TEST_P body runs only for the parameters its suite is instantiated with, so the tests above
// depend on this line.
ISTANZIA_SU_MOTORE(RecordsetJoin);
