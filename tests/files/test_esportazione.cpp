/*
 * Checks that an export puts its file in place and marks its rows as one operation, and what is
 * left when that operation stops halfway. Each test fills an Esportazione with file content and
 * row keys, calls Concludi, and then looks at the target file and at the marks in MovPnTesFatt.
 * The expected order is marking inside a transaction, renaming the file, then committing. An error
 * before the rename therefore leaves the old file, while one after it leaves the new file with no
 * marks.
 */
#include "frame/files/esportazione.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/fileprova.h"
#include "tests/support/suazienda.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

class EsportazioneTest : public SuAzienda {
protected:
    void SetUp() override
    {
        SuAzienda::SetUp();
        if (IsSkipped()) return;
        Db().BeginTrans(Conn());
        // Odd numbers go to 2023 and even ones to 2024, so the keys alternate between two years:
        // 602 rows in the first and 601 in the second.
        for (int numero = 1; numero <= 1203; ++numero) {
            Db().Execute(Conn(), QStringLiteral("Insert Into MovPnTesFatt (Anno, NumReg) Values (%1, %2)")
                                     .arg(numero % 2 ? 2023 : 2024)
                                     .arg(numero));
        }
        Db().CommitTrans(Conn());
        m_contesto = {&Db(), Conn(), DialettoDb(), nullptr};
        m_target = ScriviFileProva(m_dir.filePath(QStringLiteral("Movimenti_1.txt")), "vecchio\r\n");
    }

    // Marks the odd and even numbers up to `fino` through one export.
    Esportazione Prepara(int fino)
    {
        Esportazione e(m_contesto);
        e.File(m_target, false).Scrivi("nuovo\r\n");
        MarcheTrasferito& m = e.Marche(QStringLiteral("MovPnTesFatt"),
                                       {QStringLiteral("Anno"), QStringLiteral("NumReg")}, {TipoIntero, TipoLungo});
        for (int numero = 1; numero <= fino; ++numero) {
            // The key values must follow the order of the column names and types given to Marche.
            // The text is what the user reads if the row stays unmarked.
            m.Aggiungi({numero % 2 ? 2023 : 2024, numero}, QStringLiteral("Num.Rif.%1").arg(numero));
        }
        return e;
    }

    // Gives the count and the highest number of the marked rows as "count/max". With no marked
    // rows the maximum is null and turns into an empty text, hence "0/".
    QString Segnati()
    {
        RecDat rs;
        const QString nome = rs.Open(Db(), Conn(), QString(),
                                     QStringLiteral("Select Count(*) As n, Max(NumReg) As m From MovPnTesFatt "
                                                    "Where Trasferito = 'S'"),
                                     false, RsSolaLettura);
        const QString testo = rs.Value(nome, "n").toString() + u'/' + rs.Value(nome, "m").toString();
        rs.Close(nome);
        return testo;
    }

    QByteArray Target() { return LeggiFileProva(m_target); }

    QTemporaryDir m_dir;
    QString m_target;
    ContestoAzienda m_contesto;
};

TEST_P(EsportazioneTest, FileAlPostoERigheSegnateInsieme)
{
    Esportazione e = Prepara(1201);
    const EsitoEsportazione esito = e.Concludi();
    EXPECT_TRUE(esito.marcheConfermate);
    EXPECT_EQ(Target(), QByteArray("nuovo\r\n"));
    // Exactly the noted rows, across the batches of each year; the rest untouched.
    EXPECT_EQ(Segnati(), QStringLiteral("1201/1201"));
}

TEST_P(EsportazioneTest, MoltiMovimentiSegnatiTutti)
{
    // More rows than the marking gathers at once: every one marked, none other.
    Db().Execute(Conn(), QStringLiteral("Insert Into MovPnTesFatt (Anno, NumReg) With Recursive n(x) As "
                                        "(Select 2000 Union All Select x + 1 From n Where x < 26999) "
                                        "Select 2025, x From n"));
    Esportazione e(m_contesto);
    e.File(m_target, false).Scrivi("nuovo\r\n");
    MarcheTrasferito& m = e.Marche(QStringLiteral("MovPnTesFatt"), {QStringLiteral("Anno"), QStringLiteral("NumReg")},
                                   {TipoIntero, TipoLungo});
    // Starts at 2001 and leaves row 2000 out on purpose: 24999 rows here plus one of 2023 make
    // 25000. If the marking spread to a neighbouring row, the count would be higher.
    for (int numero = 2001; numero <= 26999; ++numero) m.Aggiungi({2025, numero}, QString());
    m.Aggiungi({2023, 1}, QString());
    EXPECT_EQ(m.Numero(), 25000);
    EXPECT_TRUE(e.Concludi().marcheConfermate);
    EXPECT_EQ(Segnati(), QStringLiteral("25000/26999"));
}

TEST_P(EsportazioneTest, UnErrorePrimaDellaRinominaNonToccaNulla)
{
    Esportazione e(m_contesto);
    e.File(m_target, false).Scrivi("nuovo\r\n");
    // A key of a table that is not there: the marking fails inside the transaction.
    e.Marche(QStringLiteral("TabellaCheNonEsiste"), {QStringLiteral("Anno")}, {TipoIntero}).Aggiungi({2023}, {});
    // A valid key beside the failing one: its row must stay unmarked too, since both belong to the
    // same transaction.
    e.Marche(QStringLiteral("MovPnTesFatt"), {QStringLiteral("Anno"), QStringLiteral("NumReg")},
             {TipoIntero, TipoLungo})
        .Aggiungi({2023, 1}, {});
    EXPECT_THROW(e.Concludi(), ErroreRuntime);
    EXPECT_EQ(Target(), QByteArray("vecchio\r\n"));
    EXPECT_EQ(Segnati(), QStringLiteral("0/"));
}

TEST_P(EsportazioneTest, InterrottaPrimaDellaConferma)
{
    // Abandoned between the rename and the commit: the new file, no mark.
    {
        // The block destroys the export before the checks, so a temporary file that it failed to
        // remove would be found by the count below.
        Esportazione e = Prepara(10);
        e.primaDellaConferma = [] { throw ErroreRuntime(1, QStringLiteral("interrotta")); };
        EXPECT_THROW(e.Concludi(), ErroreRuntime);
    }
    EXPECT_EQ(Target(), QByteArray("nuovo\r\n"));
    EXPECT_EQ(Segnati(), QStringLiteral("0/"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_P(EsportazioneTest, ConfermaFallitaElencaOgniRiga)
{
    // The next step needs to end the transaction from outside the export, which is arranged only
    // for SQLite.
    if (GetParam() != Motore::Sqlite) GTEST_SKIP() << "la transazione si toglie sotto la guardia solo su SQLite";
    Esportazione e = Prepara(3);
    // The transaction disappears under the guard, so its commit fails.
    e.primaDellaConferma = [this] { QSqlQuery(Db().Database(Conn())).exec(QStringLiteral("ROLLBACK")); };
    // A failed commit is reported in the result and does not throw, because the new file is
    // already in place and the user has to know which rows lack the mark.
    const EsitoEsportazione esito = e.Concludi();
    EXPECT_FALSE(esito.marcheConfermate);
    EXPECT_EQ(Target(), QByteArray("nuovo\r\n"));
    EXPECT_EQ(Segnati(), QStringLiteral("0/"));
    // The rows are listed by the texts given to Aggiungi, in the order in which they were added.
    EXPECT_EQ(esito.TestoNonAggiornati(QStringLiteral("Trasferito ma non aggiornato ")),
              QStringLiteral("\r\nTrasferito ma non aggiornato Num.Rif.1\r\nTrasferito ma non aggiornato Num.Rif.2"
                             "\r\nTrasferito ma non aggiornato Num.Rif.3"));
}

ISTANZIA_SU_MOTORE(EsportazioneTest);

}  // namespace
