#include "frame/core/globali.h"
#include "platform/data/sqldialetto.h"
#include "tests/recovery/aziendastampa.h"
#include "tests/recovery/guastipasso.h"
#include "tests/recovery/programmastampa.h"
#include "tests/support/menuprova.h"
#include "tests/support/sumotore.h"

// The print-update and restore-from-print steps stopped before each of their
// writes and run again (guastipasso.h), on the company of aziendastampa.h.

namespace {

constexpr int kAnnoGuasti = 2024;

class GuastiPassiStampa : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(GetParam())) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
        m_menu.utente = QStringLiteral("DEMO");
        ggMenuClient = &m_menu;
    }
    void TearDown() override { ggMenuClient = nullptr; }

    void Verifica(const CasoGuasto& caso) { VerificaGuasti(GetParam(), m_menu, caso); }

    MenuProva m_menu;
};

// The movement of DDT `numero`.
long MovimentoDdt(const PreparazioneGuasto& p, long numero)
{
    return p
        .Valore(
            QStringLiteral("SELECT NumMovim FROM DdtTest WHERE Anno = %1 AND NumRif = %2").arg(kAnnoGuasti).arg(numero))
        .toLong();
}

// The print of summary invoice 2 (three DDTs, three linked movements locked
// at "0") stopped right after its phase "C": the recovery undoes it, deleting
// the movement locks and then the invoice's, and never reads a lock it
// deleted as a movement done.
TEST_P(GuastiPassiStampa, AnnulloDellaStampaDiUnaRiepilogativaFermaAC)
{
    Verifica({"stampa riepilogativa ferma a C",
              [](QSqlDatabase& sql, Dialetto dialetto, const PreparazioneGuasto& p) {
                  GeneraAziendaStampa(sql, dialetto, {.ddt = 3});
                  p.Lock("F", 2, "C", "F");
                  for (const long movimento : {1, 2, 3}) p.Lock("M", movimento, "0", "F", "F/2");
              },
              DialogoRipristino::Fatture, "F", 2, "Annullo l'aggiornamento della Fattura", 0, 0});
}

// The same print undone from "C" on an invoice with its own movement: once
// the movement's lock is gone, the undo is taken up at "5" without it.
TEST_P(GuastiPassiStampa, AnnulloDellaStampaDiUnaFatturaColSuoMovimentoFermaAC)
{
    Verifica({"stampa fattura ferma a C",
              [](QSqlDatabase& sql, Dialetto dialetto, const PreparazioneGuasto& p) {
                  GeneraAziendaStampa(sql, dialetto, {});
                  p.Esegui("INSERT INTO MovMagTes (Anno, NumReg, MagCausale) VALUES (2024, 50, 'SCA')");
                  p.Esegui("UPDATE FatTest SET AnnoMovim = 2024, NumMovim = 50 WHERE Anno = 2024 AND NumRif = 1");
                  p.Lock("F", 1, "C", "F");
                  p.Lock("M", 50, "0", "F", "F/1");
              },
              DialogoRipristino::Fatture, "F", 1, "Annullo l'aggiornamento della Fattura", 0, 0});
}

// The restore from print of the printed summary invoice 2 stopped at "C"
// with its three movement locks at "0": the recovery cancels it, one lock
// after the other, and never completes the restore on the movements whose
// locks are left.
TEST_P(GuastiPassiStampa, AnnulloDelRipristinoDiUnaRiepilogativaFermoAC)
{
    Verifica({"ripristino riepilogativa fermo a C",
              [](QSqlDatabase& sql, Dialetto dialetto, const PreparazioneGuasto& p) {
                  GeneraAziendaStampa(sql, dialetto, {.ddt = 3});
                  StampaFattura(p.contesto, kAnnoGuasti, 2);
                  p.Lock("F", 2, "C", "2");
                  for (const long movimento : {1, 2, 3}) p.Lock("M", movimento, "0", "2", "F/2");
              },
              DialogoRipristino::Fatture, "F", 2, "Annullo il ripristino dalla stampa della fattura", 0, 0});
}

// The restore of printed DDT 3 found at "0" with its movement started and
// its lot rows exported: once the lots are withdrawn or the movement is
// undone, a run taken up again finishes the restore, not a cancel.
TEST_P(GuastiPassiStampa, RipristinoDiUnDdtFermoA0ColMovimentoIniziato)
{
    m_menu.parametri.insert(QStringLiteral("Personal.DDT.§RicPartLotti"), QStringLiteral("S"));
    Verifica({"ripristino ddt fermo a 0 col movimento iniziato",
              [](QSqlDatabase& sql, Dialetto dialetto, const PreparazioneGuasto& p) {
                  GeneraAziendaStampa(sql, dialetto, {});
                  StampaDdt(p.contesto, kAnnoGuasti, 3);
                  const QString righe = SqlDialetto::NomeSql(dialetto, QStringLiteral("0_RigheDdt"));
                  for (const char* partita : {"P1", "P2"})
                      p.Esegui(QStringLiteral("INSERT INTO %1 (NUM_DDT, DATA, Partita, Lotto, Annullato) VALUES "
                                              "('B3', '2024-03-10', '%2', 'L', %3)")
                                   .arg(righe, QLatin1String(partita), SqlDialetto::Booleano(dialetto, false)));
                  p.Lock("D", 3, "0", "1");
                  p.Lock("M", MovimentoDdt(p, 3), "1", "1", "D/3");
              },
              DialogoRipristino::Ddt, "D", 3, "Completo il ripristino dalla stampa del Ddt", 0, 8});
}

// The restore of printed DDT 3 with a return movement (two movement locks)
// stopped at "1": taken up after one movement is undone, or after its header
// is reset, the DDT stays printed with its return movement cleared, as the
// run that was not stopped leaves it.
TEST_P(GuastiPassiStampa, RipristinoDiUnDdtColRientroFermoA1)
{
    Verifica({"ripristino ddt col rientro fermo a 1",
              [](QSqlDatabase& sql, Dialetto dialetto, const PreparazioneGuasto& p) {
                  GeneraAziendaStampa(sql, dialetto, {});
                  StampaDdt(p.contesto, kAnnoGuasti, 3);
                  p.Esegui("INSERT INTO MovMagTes (Anno, NumReg, MagCausale) VALUES (2024, 50, 'SCA')");
                  p.Esegui(
                      "UPDATE DdtTest SET AnnoMovimRientro = 2024, NumMovimRientro = 50 WHERE Anno = 2024 AND "
                      "NumRif = 3");
                  p.Lock("D", 3, "1", "1");
                  p.Lock("M", MovimentoDdt(p, 3), "0", "1", "D/3");
                  p.Lock("M", 50, "0", "1", "D/3");
              },
              DialogoRipristino::Ddt, "D", 3, "Completo il ripristino dalla stampa del Ddt", 0, 5});
}

// The restore of printed summary invoice 2 found at "0" with its first
// movement started: once a movement has its values back and its lock is
// gone, a run taken up again gives the others theirs, not a cancel.
TEST_P(GuastiPassiStampa, RipristinoDiUnaRiepilogativaFermoA0ColPrimoMovimentoIniziato)
{
    Verifica({"ripristino riepilogativa fermo a 0 col primo movimento iniziato",
              [](QSqlDatabase& sql, Dialetto dialetto, const PreparazioneGuasto& p) {
                  GeneraAziendaStampa(sql, dialetto, {.ddt = 3, .righe = 1});
                  StampaFattura(p.contesto, kAnnoGuasti, 2);
                  p.Lock("F", 2, "0", "2");
                  p.Lock("M", 1, "1", "2", "F/2");
                  p.Lock("M", 2, "0", "2", "F/2");
                  p.Lock("M", 3, "0", "2", "F/2");
              },
              DialogoRipristino::Fatture, "F", 2, nullptr, 0, 5});
}

ISTANZIA_SU_MOTORE(GuastiPassiStampa);

}  // namespace
