#include "jobs/recovery/run/elencogiornale.h"
#include "tests/recovery/fixturerecupero.h"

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
    const ElencoGiornale elenco = ElencoFatture(Contesto());
    EXPECT_EQ(Celle(elenco, LeggiElenco(Contesto(), elenco)),
              QStringList({"MARIO|2024|5|15/03/2024 10:30:05||f|||0|f||"}));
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

ISTANZIA_SU_MOTORE(ElencoTest);

}  // namespace
