/*
 * Asks the database object about a schema and compares its answers with tables whose shape is
 * known. Some tables come with the shared fixture, others are created or altered inside a test
 * before the question is put. The later tests leave the catalogue calls for recordsets and plain
 * statements, so that table names and the missing-table number 3078 hold there too.
 */
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "tests/data/tabelleprova.h"

// The catalogue: columns in definition order with their type codes, keys,
// existence tests without regard to case.

class CatalogoDb : public SuDocumenti {};

TEST_P(CatalogoDb, CampiInOrdineConTipiEChiave)
{
    Prova().Applica(QStringLiteral(
        "CREATE TABLE Tipi (Codice VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY, Anno SMALLINT, Numero INTEGER,"
        " Singolo REAL, Doppio DOUBLE PRECISION, Importo NUMERIC(19,4), Giorno DATE, Momento TIMESTAMP,"
        " Descrizione VARCHAR(40) COLLATE NOCASE, Nota TEXT COLLATE NOCASE)"));
    // The table was created as Tipi and is asked for as TIPI, so the column list too is found
    // without regard to case.
    const QList<CampoTabella> campi = Db().Campi(Conn(), QStringLiteral("TIPI"));
    QStringList nomi;
    QList<int> tipi;
    for (const CampoTabella& c : campi) {
        // Lowered because only the order and the letters are compared, not the case in which an
        // engine hands names back.
        nomi << c.nome.toLower();
        tipi << c.tipo;
    }
    EXPECT_EQ(nomi, QStringList({"codice", "anno", "numero", "singolo", "doppio", "importo", "giorno", "momento",
                                 "descrizione", "nota"}));
    // Matched by position with the names: DATE and TIMESTAMP share code 7, so the code alone does
    // not tell a day from a moment, while VARCHAR (8) and TEXT (12) stay distinct.
    EXPECT_EQ(tipi, QList<int>({8, 2, 3, 4, 5, 6, 7, 7, 8, 12}));
    EXPECT_TRUE(campi[0].chiave);
    EXPECT_FALSE(campi[1].chiave);
}

TEST_P(CatalogoDb, EsistenzaSenzaRiguardoAlleMaiuscole)
{
    EXPECT_TRUE(Db().EsisteTabella(Conn(), QStringLiteral("righe")));
    // The beginning of an existing name, Righe, must not count as a match.
    EXPECT_FALSE(Db().EsisteTabella(Conn(), QStringLiteral("Rig")));
    EXPECT_TRUE(Db().EsisteCampo(Conn(), QStringLiteral("TESTA"), QStringLiteral("datadoc")));
    EXPECT_FALSE(Db().EsisteCampo(Conn(), QStringLiteral("Testa"), QStringLiteral("ScoPagSuDett")));
    // A missing table makes EsisteCampo answer false, while Campi raises 3078 for the same name.
    EXPECT_FALSE(Db().EsisteCampo(Conn(), QStringLiteral("NonCè"), QStringLiteral("Anno")));
    EXPECT_EQ(ErroreDi([&] { Db().Campi(Conn(), QStringLiteral("NonCè")); }), 3078);

    // A column added later is seen: a schema change refreshes the catalogue.
    Db().Execute(Conn(), QStringLiteral("ALTER TABLE Testa ADD COLUMN ScoPagSuDett VARCHAR(1)"));
    // The same question got false above, before the ALTER; asking it first is what would expose an
    // answer kept from then.
    EXPECT_TRUE(Db().EsisteCampo(Conn(), QStringLiteral("Testa"), QStringLiteral("ScoPagSuDett")));
}

TEST_P(CatalogoDb, UnaTabellaCheIniziaConUnaCifra)
{
    const Dialetto d = DialettoDb();
    // SQL does not take a bare name that begins with a digit, so statements use the form NomeSql
    // returns, while EsisteTabella and the field prefix below take the plain name.
    const QString nome = SqlDialetto::NomeSql(d, QStringLiteral("0_RigheDdt"));
    Prova().Applica(
        QStringLiteral("CREATE TABLE %1 (NUM_DDT VARCHAR(20) COLLATE NOCASE PRIMARY KEY, Peso_netto DOUBLE PRECISION);"
                       "INSERT INTO %1 (NUM_DDT, Peso_netto) VALUES ('A1', 2)")
            .arg(nome));
    EXPECT_TRUE(Db().EsisteTabella(Conn(), QStringLiteral("0_RigheDdt")));
    RecDat rec;
    const QString rs = rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From %1").arg(nome));
    EXPECT_EQ(rec.Value(rs, QStringLiteral("0_RigheDdt.Num_Ddt")).toString(), QStringLiteral("A1"));
    rec.Edit(rs);
    rec.SetValue(rs, QStringLiteral("Peso_netto"), 3.5);
    rec.Update(rs);
    // Read back by a separate query, so the 3.5 in place of the inserted 2 comes from the table
    // and not from the recordset's own row.
    EXPECT_DOUBLE_EQ(Leggi(QStringLiteral("Select Peso_netto From %1").arg(nome)).toDouble(), 3.5);
}

TEST_P(CatalogoDb, LaTabellaMancanteE3078)
{
    RecDat rec;
    EXPECT_EQ(ErroreDi([&] { rec.Open(Db(), Conn(), QString(), QStringLiteral("Select * From NonCè")); }), 3078);
    EXPECT_EQ(ErroreDi([&] { Db().Execute(Conn(), QStringLiteral("Delete From NonCè")); }), 3078);
}

ISTANZIA_SU_MOTORE(CatalogoDb);
