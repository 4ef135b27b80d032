/*
 * Drives RecDat over a small table of rows and pins down where the cursor stands after each
 * operation and which error number a refused one raises. A recordset is opened through RecDat,
 * which returns a string that names it in every later call. Changes go through Edit or AddNew,
 * then SetValue, then Update, and the tests read the table back with a separate SELECT to see what
 * really reached it. Scrollable, forward-only and read-only recordsets are compared, as well as
 * copies between tables and parts cut from an open recordset.
 */
#include "platform/data/recdat.h"
#include "tests/data/tabelleprova.h"

#include <QDateTime>
#include <functional>

// Moving through a recordset, adding, deleting and finding rows, as the
// program's loops rely on.

class Navigazione : public SuDocumenti {
protected:
    void SetUp() override
    {
        SuDocumenti::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // inserts would run on a database that was not prepared.
        if (IsSkipped()) return;
        // The fixture already holds rows 1 and 2, so these bring the table to five. Both %1 marks
        // take the same number: row 3 gets the article A3.
        for (int rig = 3; rig <= 5; ++rig) {
            Prova().Applica(
                QStringLiteral("INSERT INTO Righe (Anno, NumRif, RigDet, Articolo) VALUES (2024, 1, %1, 'A%1')")
                    .arg(rig));
        }
    }
    // The recordset the tests may scroll and write. The ordering makes positions predictable:
    // position 0 holds RigDet 1 and position 4 holds RigDet 5.
    QString Righe(RecDat& rec)
    {
        return rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Righe Order By RigDet"));
    }
};

TEST_P(Navigazione, PosizioneConteggioEFineCorrono)
{
    RecDat rec;
    const QString rs = Righe(rec);
    // The count is the full one before any move, not the number of rows visited so far.
    EXPECT_EQ(rec.RecordCount(rs), 5);
    QList<int> visti;
    for (; !rec.Eof(rs); rec.MoveNext(rs)) {
        // Positions start at 0, so the position equals the number of rows already seen.
        EXPECT_EQ(rec.AbsolutePosition(rs), visti.size());
        visti << rec.Value(rs, QStringLiteral("RigDet")).toInt();
    }
    EXPECT_EQ(visti, QList<int>({1, 2, 3, 4, 5}));
    // Past the last row there is no position and no current row: the first gives -1, reading a
    // value raises 3021.
    EXPECT_EQ(rec.AbsolutePosition(rs), -1);
    EXPECT_EQ(ErroreDi([&] { rec.Value(rs, QStringLiteral("RigDet")); }), 3021);
    rec.MoveLast(rs);
    rec.MovePrevious(rs);
    EXPECT_EQ(rec.Value(rs, QStringLiteral("RigDet")).toInt(), 4);
    rec.MoveFirst(rs);
    // One step back from the first row is not an error: it sets Bof.
    rec.MovePrevious(rs);
    EXPECT_TRUE(rec.Bof(rs));

    const QString vuoto = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Righe Where RigDet > 99"));
    EXPECT_TRUE(rec.NoRecords(vuoto));
    // On an empty recordset MoveFirst raises nothing and leaves both ends true at once.
    rec.MoveFirst(vuoto);
    EXPECT_TRUE(rec.Eof(vuoto) && rec.Bof(vuoto));
}

TEST_P(Navigazione, SoloAvantiLeggeLeRigheDelloScorrevole)
{
    RecDat rec;
    const QString scorrevole = Righe(rec);
    const QString avanti =
        rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Righe Order By RigDet"), false, RsSoloAvanti);
    // Asking whether there are rows must not consume the first one, and MoveFirst is accepted as
    // long as the cursor is still on it.
    EXPECT_FALSE(rec.NoRecords(avanti));
    EXPECT_FALSE(rec.Bof(avanti));
    rec.MoveFirst(avanti);
    const int colonne = int(rec.Fields(scorrevole).size());
    ASSERT_EQ(rec.Fields(avanti).size(), colonne);
    int righe = 0;
    // Both recordsets advance in the same step, so row by row the forward-only one is held against
    // the scrollable one.
    for (; !rec.Eof(scorrevole); rec.MoveNext(scorrevole), rec.MoveNext(avanti), ++righe) {
        ASSERT_FALSE(rec.Eof(avanti));
        for (int i = 0; i < colonne; ++i) EXPECT_EQ(rec.ValueNullAt(avanti, i), rec.ValueNullAt(scorrevole, i)) << i;
        // A column is found by its name with the table in front as well as by the bare name.
        EXPECT_EQ(rec.Value(avanti, QStringLiteral("Righe.Note")), rec.Value(scorrevole, QStringLiteral("Note")));
    }
    EXPECT_EQ(righe, 5);
    EXPECT_TRUE(rec.Eof(avanti));
    // Bof stays false after the end because rows have been read; on the empty recordset below both
    // are true.
    EXPECT_FALSE(rec.Bof(avanti));
    EXPECT_EQ(ErroreDi([&] { rec.Value(avanti, QStringLiteral("RigDet")); }), 3021);
    // A further MoveNext past the end is accepted and changes nothing.
    rec.MoveNext(avanti);
    EXPECT_TRUE(rec.Eof(avanti));

    const QString vuoto =
        rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Righe Where RigDet > 99"), false, RsSoloAvanti);
    EXPECT_TRUE(rec.NoRecords(vuoto));
    rec.MoveFirst(vuoto);
    EXPECT_TRUE(rec.Eof(vuoto) && rec.Bof(vuoto));
}

TEST_P(Navigazione, SoloAvantiNonTornaIndietroNonContaNonScrive)
{
    RecDat rec;
    const QString rs =
        rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Righe Order By RigDet"), false, RsSoloAvanti);
    // Whatever needs a row already passed, or the total, is refused with 3251; the writes below
    // are refused with 3027.
    const QList<std::pair<const char*, std::function<void()>>> casi = {
        {"RecordCount", [&] { rec.RecordCount(rs); }},
        {"AbsolutePosition", [&] { rec.AbsolutePosition(rs); }},
        {"MovePrevious", [&] { rec.MovePrevious(rs); }},
        {"MoveLast", [&] { rec.MoveLast(rs); }},
        {"FindFirst", [&] { rec.FindFirst(rs, QStringLiteral("RigDet = 3")); }},
        {"GoLastModified", [&] { rec.GoLastModified(rs); }},
    };
    for (const auto& [operazione, azione] : casi) EXPECT_EQ(ErroreDi(azione), 3251) << operazione;
    for (const auto& [operazione, azione] : QList<std::pair<const char*, std::function<void()>>>{
             {"Edit", [&] { rec.Edit(rs); }},
             {"AddNew", [&] { rec.AddNew(rs); }},
             {"Delete", [&] { rec.Delete(rs); }},
         }) {
        EXPECT_EQ(ErroreDi(azione), 3027) << operazione;
    }
    // None of the refused calls moved the cursor, which is still on the first row.
    EXPECT_EQ(rec.Value(rs, QStringLiteral("RigDet")).toInt(), 1);
    rec.MoveNext(rs);
    // Once the first row has been left, MoveFirst would mean going back, so it is refused and row
    // 2 stays current.
    EXPECT_EQ(ErroreDi([&] { rec.MoveFirst(rs); }), 3251);
    EXPECT_EQ(rec.Value(rs, QStringLiteral("RigDet")).toInt(), 2);
}

TEST_P(Navigazione, CancellareEPoiTornareAlPrimoSvuota)
{
    RecDat rec;
    const QString rs = Righe(rec);
    while (!rec.Eof(rs)) {
        rec.Delete(rs);
        // Delete leaves the cursor on the deleted row. MoveFirst goes to the first row that
        // remains, and reaches Eof when none does, which ends the loop.
        rec.MoveFirst(rs);
    }
    EXPECT_EQ(rec.RecordCount(rs), 0);
    EXPECT_EQ(Leggi(QStringLiteral("Select count(*) From Righe")).toInt(), 0);
}

TEST_P(Navigazione, DopoUnaCancellazioneMoveNextVaAllaRigaSeguente)
{
    RecDat rec;
    const QString rs = Righe(rec);
    rec.MoveNext(rs);
    rec.Delete(rs);
    EXPECT_EQ(rec.RecordCount(rs), 4);
    // The deleted row is still the current one but cannot be read: 3167, not the 3021 of a missing
    // current row.
    EXPECT_EQ(ErroreDi([&] { rec.Value(rs, QStringLiteral("RigDet")); }), 3167);
    rec.MoveNext(rs);
    // From the deleted row 2 a single MoveNext lands on row 3; skipping to 4 would make loops that
    // delete miss a row.
    EXPECT_EQ(rec.Value(rs, QStringLiteral("RigDet")).toInt(), 3);
    rec.MoveLast(rs);
    rec.Delete(rs);
    rec.MoveNext(rs);
    EXPECT_TRUE(rec.Eof(rs));
    // Rows 2 and 5 are gone, leaving 1, 3 and 4.
    EXPECT_EQ(Leggi(QStringLiteral("Select count(*) From Righe")).toInt(), 3);
}

TEST_P(Navigazione, LaRigaAggiuntaHaIPredefinitiEGoLastModifiedCiVa)
{
    RecDat rec;
    const QString rs = Righe(rec);
    rec.AddNew(rs);
    rec.SetValue(rs, QStringLiteral("Anno"), 2024);
    rec.SetValue(rs, QStringLiteral("NumRif"), 1);
    rec.SetValue(rs, QStringLiteral("RigDet"), 9);
    rec.Update(rs);
    EXPECT_EQ(rec.Value(rs, QStringLiteral("RigDet")).toInt(), 1);  // the current row does not change
    EXPECT_EQ(rec.RecordCount(rs), 6);
    rec.GoLastModified(rs);
    EXPECT_EQ(rec.Value(rs, QStringLiteral("RigDet")).toInt(), 9);
    // Qta was never set, so it shows the column's default 0 rather than null, while Articolo,
    // without a default, is null.
    EXPECT_EQ(rec.ValueNull(rs, QStringLiteral("Qta")).toDouble(), 0.0);
    EXPECT_FALSE(rec.ValueNull(rs, QStringLiteral("Qta")).isNull());
    EXPECT_TRUE(rec.ValueNull(rs, QStringLiteral("Articolo")).isNull());

    // Then edited in place, as the callers do with a new progressive row.
    rec.Edit(rs);
    // Starts from the default 0, so the row ends with 4.
    rec.SetValue(rs, QStringLiteral("Qta"), rec.Value(rs, QStringLiteral("Qta")).toDouble() + 4);
    rec.Update(rs);
    EXPECT_DOUBLE_EQ(Leggi(QStringLiteral("Select Qta From Righe Where RigDet = 9")).toDouble(), 4.0);
}

TEST_P(Navigazione, MuoversiAbbandonaLaModifica)
{
    RecDat rec;
    const QString rs = Righe(rec);
    rec.Edit(rs);
    rec.SetValue(rs, QStringLiteral("Articolo"), QStringLiteral("XX"));
    // The pending value is visible through the recordset before Update writes it.
    EXPECT_EQ(rec.Value(rs, QStringLiteral("Articolo")).toString(), QStringLiteral("XX"));
    rec.MoveNext(rs);
    // MoveNext has dropped the pending edit, so Update finds nothing to write and raises 3020; the
    // table still holds A1.
    EXPECT_EQ(ErroreDi([&] { rec.Update(rs); }), 3020);
    EXPECT_EQ(Leggi(QStringLiteral("Select Articolo From Righe Where RigDet = 1")).toString(), QStringLiteral("A1"));
}

TEST_P(Navigazione, FindFirstTrovaORestaFermo)
{
    RecDat rec;
    const QString rs = Righe(rec);
    rec.MoveNext(rs);
    // Text is compared without regard to case: 'a4' finds A4.
    EXPECT_TRUE(rec.FindFirst(rs, QStringLiteral("Articolo = 'a4' And NumRif = 1")));
    EXPECT_EQ(rec.Value(rs, QStringLiteral("RigDet")).toInt(), 4);
    EXPECT_FALSE(rec.FindFirst(rs, QStringLiteral("Articolo = 'A9'")));
    EXPECT_EQ(rec.Value(rs, QStringLiteral("RigDet")).toInt(), 4);
    // The cursor is on row 4 and the match is row 2: the search starts from the first row, not
    // from the current one.
    EXPECT_TRUE(rec.FindFirst(rs, QStringLiteral("Nota Is Null and Qta = 3")));
    EXPECT_EQ(rec.Value(rs, QStringLiteral("RigDet")).toInt(), 2);
}

TEST_P(Navigazione, LaSolaLetturaNonScrive)
{
    RecDat rec;
    const QString rs = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Righe"), false, RsSolaLettura);
    EXPECT_EQ(ErroreDi([&] { rec.Edit(rs); }), 3027);
    EXPECT_EQ(ErroreDi([&] { rec.Delete(rs); }), 3027);
    rec.Close(rs);
    // Closing twice is harmless, but any use of the closed name raises 3420.
    rec.Close(rs);
    EXPECT_EQ(ErroreDi([&] { rec.MoveNext(rs); }), 3420);
}

// Copies between twin tables, as the staging copies use them.
TEST_P(Navigazione, CopyRecordECopyAllCopianoPerNome)
{
    Prova().Applica(QStringLiteral(
        "CREATE TABLE RigheApp (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, RigDet INTEGER NOT NULL,"
        " Articolo VARCHAR(20) COLLATE NOCASE, Qta DOUBLE PRECISION, Prezzo NUMERIC(19,4), PRIMARY KEY (Anno, NumRif, "
        "RigDet))"));
    // The copies return an error instead of raising it: 0 when all went well, otherwise the
    // negated number less 100, so 3265 comes back as -3365 and 3022 as -3122.
    RecDat rec;
    const QString da =
        rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From Righe Order By RigDet"), false, RsSolaLettura);
    const QString a = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From RigheApp"));

    // The source has Note and Nota, which the destination lacks.
    EXPECT_EQ(rec.CopyRecord(da, a, true, true, false), -3265 - 100);
    // The failed copy leaves no new row pending.
    EXPECT_EQ(ErroreDi([&] { rec.Update(a); }), 3020);

    // Here the missing columns are passed over and the new row is left pending, so its key can be
    // changed to 10 before Update.
    EXPECT_EQ(rec.CopyRecord(da, a, true, false, true), 0);
    rec.SetValue(a, QStringLiteral("RigDet"), 10);
    rec.Update(a);
    EXPECT_EQ(Leggi(QStringLiteral("Select Prezzo From RigheApp Where RigDet = 10")).toDouble(), 10.5);

    EXPECT_EQ(rec.CopyAll(da, a, true, true, true), 0);
    // The five source rows plus row 10, whose changed key kept it clear of them.
    EXPECT_EQ(Leggi(QStringLiteral("Select count(*) From RigheApp")).toInt(), 6);
    // Copying again meets the rows already there: the duplicate key comes back as its code.
    EXPECT_EQ(rec.CopyAll(da, a, true, true, true), -3022 - 100);
}

TEST_P(Navigazione, FieldsDescriveLeColonne)
{
    RecDat rec;
    const QString rs =
        rec.Open(Db(), Conn(), QString(),
                 QStringLiteral("Select Righe.RigDet, Righe.Prezzo, Testa.DataDoc, Testa.Ora, Righe.Nota, "
                                "Righe.Qta * 2 As Doppio From Righe Inner Join Testa On Testa.Anno = Righe.Anno "
                                "And Testa.NumRif = Righe.NumRif"));
    const QList<CampoTabella> campi = rec.Fields(rs);
    ASSERT_EQ(campi.size(), 6);
    // Only the first five columns have their type checked; the computed one is checked by name and
    // by its empty table. DataDoc and Ora report the same type.
    const QList<int> tipi = {3, 6, 7, 7, 12};
    for (int i = 0; i < tipi.size(); ++i) EXPECT_EQ(campi[i].tipo, tipi[i]) << i;
    EXPECT_TRUE(campi[0].chiave);
    EXPECT_EQ(campi[2].tabella.toLower(), QStringLiteral("testa"));
    EXPECT_EQ(campi[5].nome.toLower(), QStringLiteral("doppio"));
    EXPECT_TRUE(campi[5].tabella.isEmpty());
}

// A part of a recordset read once: its own rows and position, the columns by
// name and table as in the whole, read-only, without a change in the whole.
TEST_P(Navigazione, OpenParteTieneSoloLeSueRighe)
{
    RecDat pagina;
    const QString tutte = Righe(pagina);
    RecDat rec;
    // The bounds are positions from 0 and the second is excluded: 1 to 3 takes positions 1 and 2,
    // the articles A2 and A3.
    const QString parte = rec.OpenParte(pagina, tutte, 1, 3);
    EXPECT_EQ(rec.RecordCount(parte), 2);
    QStringList visti;
    for (; !rec.Eof(parte); rec.MoveNext(parte)) visti << rec.Value(parte, QStringLiteral("Righe.Articolo")).toString();
    EXPECT_EQ(visti, QStringList({"A2", "A3"}));
    rec.MoveFirst(parte);
    EXPECT_EQ(rec.Value(parte, QStringLiteral("RigDet")).toInt(), 2);
    EXPECT_EQ(ErroreDi([&] { rec.Edit(parte); }), 3027);
    EXPECT_EQ(pagina.RecordCount(tutte), 5);
    // Walking the part has not moved the recordset it was taken from.
    EXPECT_EQ(pagina.Value(tutte, QStringLiteral("RigDet")).toInt(), 1);

    // Equal bounds give an empty part, even at the very end; an end beyond the five rows or before
    // the start is an error.
    const QString vuota = rec.OpenParte(pagina, tutte, 5, 5);
    EXPECT_TRUE(rec.NoRecords(vuota) && rec.Eof(vuota));
    EXPECT_NE(ErroreDi([&] { rec.OpenParte(pagina, tutte, 4, 6); }), 0);
    EXPECT_NE(ErroreDi([&] { rec.OpenParte(pagina, tutte, 3, 2); }), 0);
}

ISTANZIA_SU_MOTORE(Navigazione);
