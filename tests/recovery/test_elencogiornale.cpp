#include "jobs/recovery/run/elencocontabilita.h"
#include "jobs/recovery/run/elencogiornale.h"
#include "tests/recovery/fixturerecupero.h"

#include <QSqlError>
#include <QSqlQuery>
#include <functional>

namespace {

using ElencoTest = SuRecupero;

// The cells of every list row, joined by "|".
QStringList Celle(const ElencoGiornale& elenco, const QList<RigaGiornale>& righe)
{
    QStringList testi;
    for (const RigaGiornale& riga : righe) testi << CelleRiga(elenco, riga).join(u'|');
    return testi;
}

TEST_P(ElencoTest, UnaRigaPerPadreConIlPrimoFiglioEITestiDellaSuaGestione)
{
    Blocca({.tipo = "F", .numReg = 37, .stato = "7", .gestione = "F"});
    for (int n : {11, 12, 13}) Blocca({.tipo = "M", .numReg = n, .stato = "3", .gestione = "F", .padre = "F/2024/37"});
    Blocca({.tipo = "F", .numReg = 40, .stato = "0", .gestione = "2"});
    Blocca({.tipo = "M", .numReg = 20, .stato = "0", .gestione = "2", .padre = "F/2024/40"});
    // A DDT-to-invoice run that locked DDT 2024/15 and invoice 2024/15: one row only.
    Blocca({.tipo = "D", .numReg = 15, .stato = "5", .gestione = "0", .utente = "mario"});
    Blocca({.tipo = "F", .numReg = 15, .stato = "0", .gestione = "0"});
    // Not the invoice dialog's: a DDT job, a posting lock.
    Blocca({.tipo = "D", .numReg = 50, .stato = "7", .gestione = "D"});
    Blocca({.tipo = "F", .numReg = 60, .stato = "0", .gestione = "4"});

    const ElencoGiornale elenco = ElencoFatture(Contesto());
    ASSERT_EQ(elenco.colonne.size(), 12);
    const QList<RigaGiornale> righe = LeggiElenco(Contesto(), elenco);
    const QStringList celle = Celle(elenco, righe);
    ASSERT_EQ(celle.size(), 3) << celle.join(u'\n').toStdString();
    EXPECT_EQ(righe[0].padre.numReg, 15);
    EXPECT_EQ(celle[0].section(u'|', 4, 4), QStringLiteral("Evasione Ddt. Blocco DDT per inizio evasione."));
    EXPECT_EQ(celle[1], QStringLiteral("MARIO|2024|37|15/03/2024 10:30:05|Gestione dettagli|7|Dettagli in "
                                       "Aggiornamento|3|2|F|2024|11"));
    EXPECT_EQ(celle[2], QStringLiteral("MARIO|2024|40|15/03/2024 10:30:05|Ripristino: Lock iniziale della testata|0|"
                                       "Blocco della testata per inizio ripristino|0|5|2|2024|20"));
}

TEST_P(ElencoTest, UnPadreSenzaFigliLasciaVuoteLeColonneDelMovimento)
{
    Blocca({.tipo = "F", .numReg = 5, .stato = "f", .gestione = "f"});
    // A row written without its time, by a user with an apostrophe.
    Esegui(
        "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) VALUES ('F', 2024, 6, 'O''Neil', "
        "'8', 'F')");
    const ElencoGiornale elenco = ElencoFatture(Contesto());
    EXPECT_EQ(Celle(elenco, LeggiElenco(Contesto(), elenco)),
              QStringList({"MARIO|2024|5|15/03/2024 10:30:05||f|||0|f||",
                           "O'Neil|2024|6||Dettagli in Aggiornamento|8|||1|F||"}));
}

TEST_P(ElencoTest, NellElencoDdtIlLockOrfanoSiVedeSoloSenzaPadre)
{
    Blocca({.tipo = "F", .numReg = 15, .stato = "0", .gestione = "0"});
    Blocca({.tipo = "D", .numReg = 15, .stato = "5", .gestione = "0", .padre = "F/2024/15"});
    Blocca({.tipo = "D", .numReg = 8, .stato = "0", .gestione = "1"});
    Blocca({.tipo = "M", .numReg = 30, .stato = "0", .gestione = "1", .padre = "D/2024/8"});
    Blocca({.tipo = "D", .numReg = 9, .stato = "5", .gestione = "D"});

    const ElencoGiornale elenco = ElencoDdt(Contesto());
    ASSERT_EQ(elenco.colonne.size(), 13);
    EXPECT_EQ(Celle(elenco, LeggiElenco(Contesto(), elenco)),
              QStringList({"MARIO|2024|8|15/03/2024 10:30:05|Ripristino: Lock iniziale della testata del DDT|0|Blocco "
                           "della testata per inizio ripristino|0|0|1|2024|30|N",
                           "MARIO|2024|9|15/03/2024 10:30:05|Lock  iniziale della testata del DDT|5|||1|D|||N"}));

    Esegui("DELETE FROM LockGest WHERE Tipo = 'F'");
    const QList<RigaGiornale> righe = LeggiElenco(Contesto(), elenco);
    ASSERT_EQ(righe.size(), 3);
    EXPECT_TRUE(righe[2].orfano);
    EXPECT_EQ(CelleRiga(elenco, righe[2]).value(4), QStringLiteral("DDT senza record padre"));
    EXPECT_EQ(CelleRiga(elenco, righe[2]).value(12), QStringLiteral("S"));
}

using FunzioneElenco = std::function<ElencoGiornale(const ContestoAzienda&)>;

// Rows written by other programs: codes padded, in lower case, a child that
// names its parent so. Each list finds its own jobs among them, with their
// children, as the job codes compare trimmed and without case.
TEST_P(ElencoTest, CodiciConSpaziOMinuscoleInOgniElenco)
{
    Esegui(
        "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, PadreTipo, PadreAnno, PadreNumReg) VALUES "
        "(' f', 2024, 1, 'MARIO', '7', 'f ', '', 0, 0), ('m', 2024, 11, 'MARIO', '3', 'F', ' F ', 2024, 1), "
        "('d ', 2024, 2, 'MARIO', '5', ' 0', NULL, NULL, NULL), "
        "('d', 2024, 3, 'LUCA', '5', ' d', '', 0, 0), ('M', 2024, 13, 'LUCA', '2', 'D', 'D  ', 2024, 3), "
        "('D ', 2024, 4, 'LUCA', '0', '1 ', '', 0, 0), "
        "('f ', 2024, 5, 'ANNA', '2', ' 4', '', 0, 0), (' T', 2024, 6, 'ANNA', '2', 'a', '', 0, 0), "
        "('F', 2024, 7, 'ANNA', '3', '7 ', '', 0, 0), "
        // Not a job of any list: a stock movement lock, no parent.
        "('M', 2024, 1, 'MARIO', '3', 'M', '', 0, 0)");
    const QList<std::pair<FunzioneElenco, QStringList>> casi = {
        {ElencoFatture, {"MARIO 2024/1 figlio 11", "MARIO 2024/2"}},
        {ElencoDdt, {"LUCA 2024/3 figlio 13", "LUCA 2024/4"}},
        // By job code: posting "4", un-posting "7", transit load "A".
        {ElencoContabilita, {"ANNA 2024/5", "ANNA 2024/7", "ANNA 2024/6"}},
    };
    for (const auto& [elenco, attese] : casi) {
        QStringList trovate;
        for (const RigaGiornale& riga : LeggiElenco(Contesto(), elenco(Contesto()))) {
            trovate << QStringLiteral("%1 %2/%3").arg(riga.padre.utente).arg(riga.padre.anno).arg(riga.padre.numReg)
                           + (riga.figlio ? QStringLiteral(" figlio %1").arg(riga.figlio->numReg) : QString());
        }
        EXPECT_EQ(trovate, attese);
    }
}

// The plan of a statement on the test's engine, lower-cased, a step a line;
// on PostgreSQL a table is read whole only where no index serves.
QString Piano(DbAzienda& db, const QString& conn, Dialetto dialetto, const QString& sql)
{
    QSqlQuery q(db.Database(conn));
    const bool postgres = dialetto == Dialetto::Postgres;
    if (postgres) {
        EXPECT_TRUE(q.exec(QStringLiteral("SET enable_seqscan = off")));
    }
    QStringList righe;
    EXPECT_TRUE(q.exec((postgres ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql))
        << q.lastError().text().toStdString();
    while (q.next()) righe << q.value(postgres ? 0 : 3).toString().toLower().trimmed();
    if (postgres) {
        EXPECT_TRUE(q.exec(QStringLiteral("RESET enable_seqscan")));
    }
    return righe.join(u'\n');
}

// Each list finds its jobs and their children by index, whatever else the
// journal holds: no step reads the journal whole.
TEST_P(ElencoTest, GliElenchiTrovanoLeRigheDaIndice)
{
    for (const FunzioneElenco& elenco :
         {FunzioneElenco(ElencoFatture), FunzioneElenco(ElencoDdt), FunzioneElenco(ElencoContabilita)}) {
        const QString piano = Piano(Db(), Conn(), DialettoDb(), elenco(Contesto()).sql);
        EXPECT_TRUE(piano.contains(QStringLiteral("lockgest_lavoro"))) << piano.toStdString();
        EXPECT_TRUE(piano.contains(QStringLiteral("lockgest_figli"))) << piano.toStdString();
        EXPECT_FALSE(piano.contains(QStringLiteral("seq scan"))) << piano.toStdString();
        for (const QString& passo : piano.split(u'\n'))
            EXPECT_FALSE(passo.startsWith(QStringLiteral("scan "))) << piano.toStdString();
    }
}

ISTANZIA_SU_MOTORE(ElencoTest);

}  // namespace
