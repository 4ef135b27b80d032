#include "frame/core/globali.h"
#include "tests/recovery/guastipasso.h"
#include "tests/support/menuprova.h"
#include "tests/support/sumotore.h"
#include "tools/demogen/aggiornamentodemo.h"

// The deletion steps stopped before each of their writes and run again
// (guastipasso.h).

namespace {

class GuastiPassiEvasione : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(GetParam())) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
        m_menu.utente = QLatin1String(UtenteAggiornamento);
        ggMenuClient = &m_menu;
    }
    void TearDown() override { ggMenuClient = nullptr; }

    MenuProva m_menu;
};

// The deletion of invoice 1, made from two customer orders, stopped while
// they were given back (phase "D"): whether stopped among the orders, among
// the invoice's tables or before its lock went, the recovery gives the
// orders back once, deletes the rest and asks nothing, as the run that was
// not stopped.
TEST_P(GuastiPassiEvasione, CancellazioneDiUnaFatturaFermaMentreRestituisceGliOrdini)
{
    VerificaGuasti(
        GetParam(), m_menu,
        {"cancellazione ferma a D",
         [](QSqlDatabase& sql, Dialetto dialetto, const PreparazioneGuasto& p) {
             GeneraMovimentiAggiornamento(
                 sql, dialetto,
                 {.tipo = OpzioniMovimenti::DaOrdini, .documenti = 2, .righe = 3, .anno = 2024, .fatture = 1});
             p.Esegui("UPDATE LockGest SET Gestione = 'O' WHERE Tipo = 'O'");
         },
         DialogoRipristino::Fatture, "F", 1, "", 0, 5});
}

ISTANZIA_SU_MOTORE(GuastiPassiEvasione);

}  // namespace
