#include "platform/data/cursore.h"
#include "platform/data/recdat.h"
#include "tests/data/tabelleprova.h"

// Statements that differ only in their values share one prepared statement
// (on SQLite, with the values bound); the rows, counts, names and errors must
// be those of the statement as written.

class IstruzioniRiusate : public SuDocumenti {};

TEST_P(IstruzioniRiusate, ValoriDiversiDannoLeRigheDelTestoScritto)
{
    // An empty text is a value, not Null; a number compares with a text column as written.
    Db().Execute(Conn(), QStringLiteral("UPDATE Righe SET Nota = '' WHERE RigDet = 1"));
    for (int riga : {1, 2, 1}) {
        RecDat rec;
        const QString rs =
            rec.Open(Db(), Conn(), QString(),
                     QStringLiteral("Select RigDet, Articolo From Righe Where Anno = 2024 And RigDet = %1").arg(riga));
        ASSERT_EQ(rec.RecordCount(rs), 1);
        EXPECT_EQ(rec.Value(rs, QStringLiteral("Articolo")).toString(), QStringLiteral("A%1").arg(riga));
    }
    EXPECT_EQ(Db().Execute(Conn(), QStringLiteral("UPDATE Righe SET Note = 'x' WHERE Nota = ''")), 1);
    EXPECT_EQ(Db().Execute(Conn(), QStringLiteral("UPDATE Righe SET Note = 'y' WHERE Nota = ''")), 1);
    EXPECT_EQ(Db().Execute(Conn(), QStringLiteral("UPDATE Righe SET Note = 'z' WHERE Nota IS NULL")), 1);
    EXPECT_EQ(Leggi(QStringLiteral("SELECT Note FROM Righe WHERE RigDet = 1")).toString(), QStringLiteral("y"));
    EXPECT_EQ(Db().Execute(Conn(), QStringLiteral("UPDATE Righe SET Prezzo = 2.75 WHERE RigDet = 2")), 1);
    EXPECT_EQ(Leggi(QStringLiteral("SELECT Prezzo FROM Righe WHERE RigDet = 2")).toDouble(), 2.75);
}

TEST_P(IstruzioniRiusate, ColonneCalcolateEOrdineRestanoComeScritti)
{
    // Twice: the second time runs the statement and the column map kept from the first.
    for (int volta = 0; volta < 2; ++volta) {
        RecDat rec;
        const QString rs =
            rec.Open(Db(), Conn(), QString(),
                     QStringLiteral("Select 'k' AS Tipo, RigDet, Qta * 2 AS Doppio From Righe Where Anno = 2024 "
                                    "Order By 2 DESC"));
        ASSERT_EQ(rec.RecordCount(rs), 2);
        EXPECT_EQ(rec.Value(rs, QStringLiteral("Tipo")).toString(), QStringLiteral("k"));
        EXPECT_EQ(rec.Value(rs, QStringLiteral("RigDet")).toInt(), 2);
        EXPECT_DOUBLE_EQ(rec.Value(rs, QStringLiteral("Doppio")).toDouble(), 6);
    }
}

TEST_P(IstruzioniRiusate, UnCursoreApertoNonCedeLaSuaIstruzione)
{
    // The same shape read inside a loop over an open cursor: each keeps its own rows.
    Cursore esterno(Db(), Conn(), QStringLiteral("Select RigDet From Righe Where NumRif = 1 Order By RigDet"));
    QList<int> letti;
    while (esterno.Avanza()) {
        const int riga = esterno.Valore(0).toInt();
        Cursore interno(
            Db(), Conn(),
            QStringLiteral("Select RigDet From Righe Where NumRif = 1 AND RigDet = %1 Order By RigDet").arg(riga));
        ASSERT_TRUE(interno.Avanza());
        letti << riga * 10 + interno.Valore(0).toInt();
        Cursore stessaForma(Db(), Conn(), QStringLiteral("Select RigDet From Righe Where NumRif = 2 Order By RigDet"));
        EXPECT_FALSE(stessaForma.Avanza());
    }
    EXPECT_EQ(letti, (QList<int>{11, 22}));
}

TEST_P(IstruzioniRiusate, ErroriEFormeDopoUnCambioDiSchema)
{
    const QString doppia = QStringLiteral("INSERT INTO Testa (Anno, NumRif, Tipo) VALUES (2024, %1, 'F')");
    EXPECT_EQ(ErroreDi([&] { Db().Execute(Conn(), doppia.arg(1)); }), 3022);
    EXPECT_EQ(ErroreDi([&] { Db().Execute(Conn(), doppia.arg(3)); }), 0);
    EXPECT_EQ(ErroreDi([&] { Db().Execute(Conn(), doppia.arg(2)); }), 3022);

    // A table made again with other columns: the same text reads the new ones.
    const QString lettura = QStringLiteral("Select * From Extra Where K = %1");
    Db().Execute(Conn(), QStringLiteral("CREATE TABLE Extra (K INTEGER PRIMARY KEY, A VARCHAR(5))"));
    Db().Execute(Conn(), QStringLiteral("INSERT INTO Extra VALUES (1, 'a')"));
    RecDat rec;
    QString rs = rec.Open(Db(), Conn(), QString(), lettura.arg(1));
    EXPECT_EQ(rec.Fields(rs).size(), 2);
    rec.Close(rs);
    Db().Execute(Conn(), QStringLiteral("DROP TABLE Extra"));
    Db().Execute(Conn(), QStringLiteral("CREATE TABLE Extra (K INTEGER PRIMARY KEY, A VARCHAR(5), B VARCHAR(5))"));
    Db().Execute(Conn(), QStringLiteral("INSERT INTO Extra VALUES (2, 'a', 'b')"));
    rs = rec.Open(Db(), Conn(), QString(), lettura.arg(2));
    EXPECT_EQ(rec.Fields(rs).size(), 3);
    EXPECT_EQ(rec.Value(rs, QStringLiteral("B")).toString(), QStringLiteral("b"));
}

TEST_P(IstruzioniRiusate, UnaColonnaCalcolataRileggeIlSuoTipoAOgniEsecuzione)
{
    // On SQLite a computed column has the type of its first value, none when
    // there are no rows: the kept statement describes it again when that changes.
    const QString somma = QStringLiteral("Select Sum(Prezzo) AS Totale From Righe Where Anno = %1");
    auto campo = [&](int anno, QVariant* valore) {
        RecDat rec;
        const QString rs = rec.Open(Db(), Conn(), QString(), somma.arg(anno));
        *valore = rec.ValueNull(rs, QStringLiteral("Totale"));
        return rec.Fields(rs).value(0).tipo;
    };
    QVariant valore;
    const int pieno = campo(2024, &valore);
    EXPECT_DOUBLE_EQ(valore.toDouble(), 11.75);
    const int vuoto = campo(1999, &valore);
    EXPECT_FALSE(valore.isValid());
    EXPECT_EQ(campo(2024, &valore), pieno);
    EXPECT_DOUBLE_EQ(valore.toDouble(), 11.75);
    // Back and forth again: each run takes back the description it had.
    EXPECT_EQ(campo(1999, &valore), vuoto);
    EXPECT_FALSE(valore.isValid());
    EXPECT_EQ(campo(2024, &valore), pieno);
    EXPECT_DOUBLE_EQ(valore.toDouble(), 11.75);
    if (DialettoDb() == Dialetto::Sqlite) {
        EXPECT_EQ(pieno, 5);
        EXPECT_EQ(vuoto, 8);
    }
}

TEST_P(IstruzioniRiusate, UnErroreAMetaLetturaNonPassaPerLaFineDelleRighe)
{
    // The second row fails (the absolute value of the smallest 64-bit number
    // overflows): the reading reports it instead of ending with the first row.
    const QString sql = QStringLiteral(
        "Select RigDet, Abs(CASE WHEN RigDet = 2 THEN -9223372036854775807 - 1 ELSE 1 END)"
        " AS Valore From Righe Where Anno = 2024 And NumRif = 1 Order By RigDet");
    RecDat rec;
    EXPECT_NE(ErroreDi([&] { rec.Open(Db(), Conn(), QString(), sql); }), 0);
    EXPECT_NE(ErroreDi([&] {
                  Cursore cursore(Db(), Conn(), sql);
                  while (cursore.Avanza()) {}
              }),
              0);
    // The statement is usable again afterwards.
    const QString rs = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select RigDet From Righe Where Anno = 2024"));
    EXPECT_EQ(rec.RecordCount(rs), 2);
}

ISTANZIA_SU_MOTORE(IstruzioniRiusate);
