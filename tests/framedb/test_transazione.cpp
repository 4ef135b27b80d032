/*
 * Checks the Transazione guard on a real database, on each engine: constructing it begins a level,
 * Conferma commits it, and leaving the scope without Conferma rolls it back. Each test inserts
 * keys into a one-column table, then reads the surviving keys in order and, in most cases, the
 * transaction level. Nested guards act as savepoints, so an inner one can be undone alone but is
 * final only when the outer one is confirmed.
 */
#include "frame/db/transazione.h"
#include "platform/util/errore.h"
#include "tests/support/sumotore.h"

#include <QSqlQuery>
#include <stdexcept>

namespace {

// The transaction guard on the test's company database, given explicitly.
class GuardiaTransazioneDb : public SuMotore {
protected:
    void SetUp() override
    {
        SuMotore::SetUp();
        if (IsSkipped()) return;
        Prova().Applica(QStringLiteral("CREATE TABLE Lotti (Lotto VARCHAR(20) COLLATE NOCASE PRIMARY KEY)"));
    }
    void Inserisci(const QString& lotto)
    {
        Db().Execute(Conn(), QStringLiteral("INSERT INTO Lotti VALUES ('%1')").arg(lotto));
    }
    QStringList Lotti()
    {
        QSqlQuery q(Db().Database(Conn()));
        q.exec(QStringLiteral("SELECT Lotto FROM Lotti ORDER BY Lotto"));
        QStringList lotti;
        while (q.next()) lotti.append(q.value(0).toString());
        return lotti;
    }
    // 0 means no open transaction, 1 the outer one, and more than 1 a nested one.
    int Livello() { return Db().LivelloTransazione(Conn()); }
    ContestoAzienda Contesto() { return {.db = &Db(), .connessione = Conn()}; }
};

TEST_P(GuardiaTransazioneDb, LavoroConfermatoRestaEQuelloNonConfermatoSiAnnullaAllaFineDellAmbito)
{
    {
        Transazione transazione(Contesto());
        Inserisci(QStringLiteral("L1"));
        EXPECT_EQ(Livello(), 1);
        transazione.Conferma();
        EXPECT_TRUE(transazione.Confermata());
    }
    {
        Transazione transazione(Contesto());
        // No Conferma follows, so the end of the block undoes L2 and leaves L1, committed earlier,
        // in place.
        Inserisci(QStringLiteral("L2"));
    }
    EXPECT_EQ(Lotti(), QStringList({"L1"}));
    EXPECT_EQ(Livello(), 0);
}

// Only a SQL Server connection gets an isolation statement around the unit:
// here nothing runs after the commit, so the records the unit's last
// statement changed are still those the connection reports.
TEST_P(GuardiaTransazioneDb, SenzaSqlServerNessunaIstruzioneDopoLaConferma)
{
    Inserisci(QStringLiteral("L1"));
    Inserisci(QStringLiteral("L2"));
    {
        Transazione transazione(Contesto());
        // Setting the key to itself changes no value but still counts both records, giving a known
        // 2 to look for after the commit.
        EXPECT_EQ(Db().Execute(Conn(), QStringLiteral("UPDATE Lotti SET Lotto = Lotto")), 2);
        transazione.Conferma();
    }
    EXPECT_EQ(Db().RecordAggiornati(Conn()), 2);
    EXPECT_FALSE(Db().Proprieta(Conn() + QStringLiteral(":DbTipoSql"), 12).toBool());
}

TEST_P(GuardiaTransazioneDb, UnEccezioneAnnullaOgniIstruzioneDellUnita)
{
    const auto unita = [this] {
        Transazione transazione(Contesto());
        Inserisci(QStringLiteral("L1"));
        Inserisci(QStringLiteral("L1"));  // duplicate key: the statement fails
        transazione.Conferma();
    };
    // The exception leaves the lambda before Conferma, so the guard's destructor undoes the first
    // L1 too, not just the failed statement.
    EXPECT_THROW(unita(), ErroreRuntime);
    const auto altra = [this] {
        Transazione transazione(Contesto());
        Inserisci(QStringLiteral("L3"));
        throw std::runtime_error("fuori dal database");
    };
    // The rollback does not depend on the kind of exception: one unrelated to the database undoes
    // L3 as well.
    EXPECT_THROW(altra(), std::runtime_error);
    EXPECT_TRUE(Lotti().isEmpty());
    EXPECT_EQ(Livello(), 0);
}

TEST_P(GuardiaTransazioneDb, GuardiaInternaEUnPuntoDiSalvataggioDiQuellaEsterna)
{
    {
        Transazione esterna(Contesto());
        Inserisci(QStringLiteral("L1"));
        {
            Transazione interna(Contesto());
            Inserisci(QStringLiteral("L2"));
            EXPECT_EQ(Livello(), 2);
        }
        // The inner guard took only its own level and L2 with it; L1 is still pending in the outer
        // one.
        EXPECT_EQ(Livello(), 1);
        {
            Transazione interna(Contesto());
            Inserisci(QStringLiteral("L3"));
            interna.Conferma();
        }
        esterna.Conferma();
    }
    EXPECT_EQ(Lotti(), QStringList({"L1", "L3"}));

    // Work an inner guard confirmed is still undone with its outer one.
    {
        Transazione esterna(Contesto());
        Inserisci(QStringLiteral("L4"));
        // Declared after esterna in the same block, so it is destroyed first and the levels close
        // from the inside out.
        Transazione interna(Contesto());
        Inserisci(QStringLiteral("L5"));
        interna.Conferma();
    }
    EXPECT_EQ(Lotti(), QStringList({"L1", "L3"}));
    EXPECT_EQ(Livello(), 0);
}

TEST_P(GuardiaTransazioneDb, RollbackEsplicitoChiudeLaGuardia)
{
    {
        Transazione esterna(Contesto());
        Inserisci(QStringLiteral("L1"));
        {
            Transazione interna(Contesto());
            Inserisci(QStringLiteral("L2"));
            interna.Annulla();
            EXPECT_EQ(Livello(), 1);
            // Written after the inner rollback, so it belongs to the outer level and is kept,
            // although interna is still in scope.
            Inserisci(QStringLiteral("L3"));
        }
        // The inner guard, already rolled back, leaves the outer level alone.
        EXPECT_EQ(Livello(), 1);
        esterna.Conferma();
    }
    EXPECT_EQ(Lotti(), QStringList({"L1", "L3"}));
}

ISTANZIA_SU_MOTORE(GuardiaTransazioneDb);

}  // namespace
