/*
 * Copies serial numbers from a delivery note line to a warehouse movement on a real database and
 * reads the destination back. The fixture fills the source tables and keeps a recordset open on
 * the lines; its current row tells CopiaMatricole which line to copy. Tests move that recordset if
 * needed, call Copia, then compare the rows found by Copiate.
 */
#include "engines/stock/copiamatricole.h"
#include "platform/data/recdat.h"
#include "tests/arith/db_arith.h"
#include "tests/support/messaggi_scriptati.h"

namespace {

class Matricole : public DbArith {
protected:
    void SetUp() override
    {
        DbArith::SetUp();
        // The base may skip the test, and in that case nothing here may touch the database.
        // TearDown still runs after a skip, so it makes the same check before closing.
        if (IsSkipped()) return;
        Esegui(QStringLiteral(
            "INSERT INTO DdtDett (Anno, NumRif, RigDet, RigLiv, TotMatricole) VALUES (2025, 10, 1, 3, 3)"));
        // The count is 0 although DdtMatr holds X9 for this level, which shows that the count on
        // the line decides whether anything is copied.
        Esegui(QStringLiteral(
            "INSERT INTO DdtDett (Anno, NumRif, RigDet, RigLiv, TotMatricole) VALUES (2025, 10, 2, 4, 0)"));
        for (const char* riga : {"(2025, 10, 3, 'M1', 'C')", "(2025, 10, 3, 'M2', 'C')", "(2025, 10, 3, 'M3', 'R')",
                                 "(2025, 10, 4, 'X9', 'C')"}) {
            Esegui(QStringLiteral("INSERT INTO DdtMatr (Anno, NumRif, RigLiv, Matricola, TipOpe) VALUES ")
                   + QLatin1StringView(riga));
        }
        // Opens on the first line, level 3 with three serials; MoveNext leads to the one at level
        // 4.
        m_righe = m_recDat.Open(Db(), Conn(), QString(), QStringLiteral("SELECT * FROM DdtDett ORDER BY RigDet"), false,
                                RsSolaLettura);
    }

    void TearDown() override
    {
        if (!IsSkipped()) m_recDat.Close(m_righe);
        DbArith::TearDown();
    }

    // Copies the current line to year 2026, number 77. A negative rigLiv keeps the level of the
    // source line, and an empty tipoOpe keeps the TipOpe of each serial.
    bool Copia(int32_t rigLiv, const QString& tipoOpe)
    {
        return CopiaMatricole(Azienda(), m_recDat, m_righe, QStringLiteral("DdtMatr"), QStringLiteral("DdtDett"),
                              QStringLiteral("MovMagMatrApp"), QStringLiteral("NumReg"), 2026, 77, rigLiv, tipoOpe);
    }

    // The copied rows as "RigLiv Matricola TipOpe".
    QStringList Copiate()
    {
        RecDat recDat;
        // Sorted by serial, so the comparison does not depend on the order of insertion.
        const QString rs = recDat.Open(Db(), Conn(), QString(),
                                       QStringLiteral("SELECT * FROM MovMagMatrApp WHERE Anno = 2026 AND NumReg = 77 "
                                                      "ORDER BY Matricola"),
                                       false, RsSolaLettura);
        QStringList righe;
        for (; !recDat.Eof(rs); recDat.MoveNext(rs)) {
            righe.append(QStringLiteral("%1 %2 %3")
                             .arg(recDat.Value(rs, QStringLiteral("RigLiv")).toInt())
                             .arg(recDat.Value(rs, QStringLiteral("Matricola")).toString(),
                                  recDat.Value(rs, QStringLiteral("TipOpe")).toString()));
        }
        recDat.Close(rs);
        return righe;
    }

    RecDat m_recDat;
    QString m_righe;
};

TEST_P(Matricole, CopiaLeMatricoleDellaRiga)
{
    EXPECT_TRUE(Copia(5, QString()));
    EXPECT_EQ(Copiate(), (QStringList{QStringLiteral("5 M1 C"), QStringLiteral("5 M2 C"), QStringLiteral("5 M3 R")}));
}

TEST_P(Matricole, LivelloNegativoETipoOperazione)
{
    // Level 3 comes from the source line because of the -1, while "S" replaces both the 'C' and
    // the 'R' of the source.
    EXPECT_TRUE(Copia(-1, QStringLiteral("S")));
    EXPECT_EQ(Copiate(), (QStringList{QStringLiteral("3 M1 S"), QStringLiteral("3 M2 S"), QStringLiteral("3 M3 S")}));
}

TEST_P(Matricole, RigaSenzaMatricole)
{
    m_recDat.MoveNext(m_righe);
    EXPECT_TRUE(Copia(5, QString()));
    EXPECT_TRUE(Copiate().isEmpty());
}

// An insert that writes no row is shown to the user, the copy goes on, and
// the caller is told so that it does not commit a partial copy.
TEST_P(Matricole, UnInserimentoMancatoVieneRiportatoAlChiamante)
{
    // Both triggers drop the M2 row without raising a database error, so the insert succeeds with
    // no row written. Each engine needs its own syntax: RAISE(IGNORE) in SQLite, a BEFORE trigger
    // returning NULL in PostgreSQL.
    if (Prova().MotoreDb() == Motore::Sqlite) {
        Esegui(
            QStringLiteral("CREATE TRIGGER SaltaM2 BEFORE INSERT ON MovMagMatrApp WHEN NEW.Matricola = 'M2' "
                           "BEGIN SELECT RAISE(IGNORE); END"));
    } else {
        Esegui(
            QStringLiteral("CREATE FUNCTION SaltaM2() RETURNS trigger AS $$ BEGIN "
                           "IF NEW.Matricola = 'M2' THEN RETURN NULL; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        Esegui(QStringLiteral(
            "CREATE TRIGGER SaltaM2 BEFORE INSERT ON MovMagMatrApp FOR EACH ROW EXECUTE FUNCTION SaltaM2()"));
    }
    MessaggiScriptati messaggi;
    EXPECT_FALSE(Copia(5, QString()));
    // M3 comes after the skipped M2, so its presence shows that the copy went on.
    EXPECT_EQ(Copiate(), (QStringList{QStringLiteral("5 M1 C"), QStringLiteral("5 M3 R")}));
    ASSERT_EQ(messaggi.Mostrati().size(), 1);
    // The message carries the full statement, so a change to its column order or spacing changes
    // this text too.
    EXPECT_EQ(messaggi.Ultimo().testo,
              QStringLiteral(
                  "Matricola non inserita nel file di destinazione\r\n"
                  "INSERT INTO MovMagMatrApp (Anno, NumReg, RigLiv, Matricola, TipOpe) VALUES (2026,77,5,'M2','C')"));
    EXPECT_EQ(messaggi.Ultimo().pulsanti, QStringList{QStringLiteral("&Ok")});
}

ISTANZIA_SU_MOTORE(Matricole);

}  // namespace
