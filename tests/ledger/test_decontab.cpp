/*
 * Tests the reversal of ledger postings: DeContabMovPn for a single registration, and
 * scDeContabFat for a run over invoices that puts them back to state S and clears their
 * registrations, due dates and locks. FatturaContabilizzata first posts an invoice with
 * ContabMovPn, so that the account totals after the reversal can be compared with those from
 * before. Other tests set up what holds a run back, such as printed movements, due dates in a
 * batch or another user's lock, and what a resumed run removes. MessaggiScriptati answers the
 * questions and keeps the texts shown, while Registratore keeps the progress calls.
 */
#include "engines/ledger/contabmovpn.h"
#include "engines/ledger/decontabmovpn.h"
#include "engines/ledger/scdecontabfat.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"
#include "tests/ledger/aziendacontabile.h"
#include "tests/support/messaggi_scriptati.h"

#include <gtest/gtest.h>

namespace {

// Group, master and account separated by spaces, the three parts that PdcProg keeps in
// CoPartGruppo, CoPartMastro and CoPartConto.
const QString kContoCliente = QStringLiteral("05 01 000001");
const QString kContoRicavi = QStringLiteral("04 01 000001");
const QString kContoIvaVendite = QStringLiteral("03 01 000001");
const QString kContoCosti = QStringLiteral("07 01 000001");

QList<RigaPn> VenditaDaStornare()
{
    // The registration balances: the customer's debit of 1220 equals the credits of 1000 and 220.
    return {{"3", kContoCliente, "D", 1220},
            {"1", kContoRicavi, "A", 1000, 220, "22"},
            {"1", kContoIvaVendite, "A", 220, 0, {}, "I"}};
}

// Writes each progress call down as text, so that a test can check calls, values and order against
// one list. A call without a text leaves just the number.
class Registratore : public Avanzamento {
public:
    void Inizia(long massimo, const QString& testo) override
    {
        passi << QStringLiteral("inizia %1 %2").arg(massimo).arg(testo);
    }
    void Avanza(long valore, const std::optional<QString>& testo) override
    {
        passi << QStringLiteral("avanza %1%2").arg(valore).arg(testo ? QStringLiteral(" ") + *testo : QString());
    }
    void Chiudi() override { passi << QStringLiteral("chiudi"); }
    QStringList passi;
};

class DeContabTest : public SuContabilita {
protected:
    // Gives the account totals as one string in a fixed order, so that before and after can be
    // compared in a single check.
    QString Progressivi()
    {
        return Righe(
            "Select PartTipo, CoPartGruppo, CoPartConto, SaldoIniziale, ProgrDare, ProgrAvere from PdcProg"
            " order by PartTipo, CoPartGruppo, CoPartMastro, CoPartConto");
    }
    // Invoice numRif posted with its main registration and a gift one, both moved into the ledger.
    void FatturaContabilizzata(long numRif)
    {
        Fattura(numRif);
        const Valori testata{{"NumRifFat", static_cast<qlonglong>(numRif)},
                             {"NumDoc", QString::number(numRif)},
                             {"NumProt", static_cast<int>(numRif)}};
        // Registration numbers derive from numRif, 150 and 151 for invoice 15, so one test can
        // post several invoices without a clash. NumRifFat in the header ties both registrations
        // to the invoice.
        Transito(numRif * 10, "V", VenditaDaStornare(), testata);
        Transito(numRif * 10 + 1, "OM", {{"1", kContoCosti, "D", 100}, {"3", kContoCliente, "A", 100}}, testata);
        ArgContabMovPn a;
        a.piAnno = 2026;
        ContabMovPn(Azienda(), a);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // its next statement.
        ASSERT_EQ(a.piNerr, 0) << a.psErr.toStdString();
    }
    QString Fatture() { return Righe("Select NumRif, Stato, AnnoCont, NumCont from FatTest order by NumRif"); }
    void Lancia(scDeContabFat& run) { run.LanciaDeContab(); }

    MessaggiScriptati m_msg;
    Registratore m_avanzamento;
};

TEST_P(DeContabTest, StornoDiUnMovimento)
{
    Inserisci("PdcProg", {{"Anno", 2026},
                          {"PartTipo", "1"},
                          {"CoPartGruppo", "04"},
                          {"CoPartMastro", "01"},
                          {"CoPartConto", "000001"},
                          {"SaldoIniziale", 500.0},
                          {"ProgrDare", 300.0},
                          {"ProgrAvere", 400.0},
                          {"UltAgg", QDate(2026, 6, 1)}});
    Inserisci("PdcProg", {{"Anno", 2026},
                          {"PartTipo", "1"},
                          {"CoPartGruppo", "07"},
                          {"CoPartMastro", "01"},
                          {"CoPartConto", "000001"},
                          {"SaldoIniziale", 500.0}});
    // The account of the third line has no PdcProg row: the reversal passes over it without an
    // error and creates none.
    Registrazione("", 1, "V",
                  {{"1", kContoRicavi, "D", 100}, {"1", kContoRicavi, "A", 100}, {"1", "09 09 000009", "D", 5}});
    // Causale AP is reversed on the opening balance instead of the period totals: 500 - 50 = 450
    // for the debit, 500 + 30 = 530 for the credit.
    Registrazione("", 2, "AP", {{"1", kContoRicavi, "D", 50}, {"1", kContoCosti, "A", 30}});
    Registrazione("", 3, "V", {});
    Registrazione("", 4, "V", {{"1", kContoRicavi, "D", 1}});
    // Has number 1 like the first registration but sits in the Fitt tables, where type "F" finds
    // it. Its 70 is removed without touching the account totals.
    Registrazione("Fitt", 1, "V", {{"1", kContoRicavi, "D", 70, 7, "22"}});
    struct Caso {
        int numReg;
        bool cancTestata;
        const char* tipo;
    };
    for (const Caso& caso :
         {Caso{1, true, "N"}, Caso{2, true, "n"}, Caso{3, true, "N"}, Caso{4, false, "N"}, Caso{1, true, "F"}}) {
        // Both outputs are filled beforehand to show that a successful call resets them.
        long numErr = -1;
        QString errore = "x";
        EXPECT_TRUE(DeContabMovPn(Azienda(), 2026, caso.numReg, numErr, errore, false, caso.cancTestata, caso.tipo));
        EXPECT_EQ(numErr, 0);
        EXPECT_TRUE(errore.isEmpty());
    }
    // The debit total goes 300 - 100 - 1 = 199 through registrations 1 and 4, the credit total 400
    // - 100 = 300 through registration 1.
    EXPECT_EQ(Progressivi(), "1|04|000001|450|199|300\n1|07|000001|530|0|0");
    EXPECT_EQ(Formatta(Valore("Select UltAgg from PdcProg where CoPartGruppo = '04'")), "2026-06-01");
    // Registration 4 loses its lines but keeps its header, because it was reversed with
    // cancTestata false.
    EXPECT_EQ(Righe("Select NumReg from MovPnTes"), "4");
    EXPECT_EQ(Conta("MovPnDett") + Conta("MovPnTesFitt") + Conta("MovPnDettFitt") + Conta("MovPnIvaFitt"), 0);

    long numErr = 0;
    QString errore;
    // A type that is not known makes the call return false with a text, where the lower-case "n"
    // above was accepted.
    EXPECT_FALSE(DeContabMovPn(Azienda(), 2026, 4, numErr, errore, false, true, "Z"));
    EXPECT_FALSE(errore.isEmpty());
}

TEST_P(DeContabTest, DecontabilizzazioneRipristinaProgressiviEStato)
{
    Inserisci("PdcProg", {{"Anno", 2026},
                          {"PartTipo", "3"},
                          {"CoPartGruppo", "05"},
                          {"CoPartMastro", "01"},
                          {"CoPartConto", "000001"},
                          {"ProgrDare", 700.0},
                          {"ProgrAvere", 200.0}});
    const QString prima = Progressivi();
    FatturaContabilizzata(15);
    ASSERT_EQ(Conta("MovPnTes"), 2);
    ASSERT_EQ(Conta("Scadenze"), 1);
    // Already in state S, so the run leaves it out: the progress maximum is 1 and its AnnoCont and
    // NumCont stay as they were.
    Fattura(16, {{"Stato", "S"}});

    scDeContabFat run(m_avanzamento, Azienda());
    Lancia(run);
    EXPECT_FALSE(run.obErrore);
    EXPECT_FALSE(run.obWarning);
    EXPECT_TRUE(m_msg.Mostrati().isEmpty()) << m_msg.Mostrati().first().testo.toStdString();
    EXPECT_EQ(Fatture(), "15|S|0|0\n16|S|2026|1");
    EXPECT_EQ(Conta("MovPnTes") + Conta("MovPnDett") + Conta("MovPnIva") + Conta("Scadenze") + Conta("LockGest"), 0);
    // Accounts that got their row through the posting stay as rows of zeros, while the customer's
    // totals return to 700 and 200.
    EXPECT_EQ(Progressivi(), "1|03|000001|0|0|0\n1|04|000001|0|0|0\n1|07|000001|0|0|0\n" + prima);
    EXPECT_EQ(m_avanzamento.passi,
              QStringList({"inizia 1 Decontabilizzazione fatture e annullamento  scadenze",
                           "avanza 0 Decontabilizzazione fatture e annullamento scadenze", "avanza 1", "chiudi"}));
}

TEST_P(DeContabTest, TransitoESenzaMovimenti)
{
    Fattura(16);
    // This registration is still in the transit tables, not posted, and the run has to clear it
    // there. Invoice 17 has no registration at all and is put back to S just the same.
    Transito(5, "V", VenditaDaStornare(), {{"NumRifFat", 16}, {"NumDoc", "16"}, {"NumProt", 16}});
    Fattura(17);
    // Due dates are found through the protocol, not through a registration: 16 and 17 go with
    // their invoices, while 18 matches no invoice here and stays.
    for (int numProt : {16, 17, 18})
        Inserisci("Scadenze", {{"Anno", 2026},
                               {"NumProg", numProt},
                               {"Tipo", "3"},
                               {"AnnoReg", 2026},
                               {"PreProt", "A"},
                               {"NumProt", numProt},
                               {"DataProt", QDate(2026, 3, 10)},
                               {"NumRegPag", QVariant()},
                               {"NumDist", QVariant()}});
    Inserisci("LockGest", {{"Tipo", "T"},
                           {"Anno", 2026},
                           {"NumReg", 99},
                           {"Utente", "BRUNO"},
                           {"PadreTipo", "F"},
                           {"PadreAnno", 2026},
                           {"PadreNumReg", 16}});
    scDeContabFat run(m_avanzamento, Azienda());
    Lancia(run);
    EXPECT_FALSE(run.obErrore);
    EXPECT_EQ(Fatture(), "16|S|0|0\n17|S|0|0");
    EXPECT_EQ(Conta("MovPnTesFatt") + Conta("MovPnDettFatt") + Conta("MovPnIvaFatt"), 0);
    EXPECT_EQ(Righe("Select NumProt from Scadenze"), "18");
    EXPECT_EQ(Righe("Select Tipo, Utente from LockGest"), "T|BRUNO") << "another user's child lock stays";
}

TEST_P(DeContabTest, FattureNonRipristinabili)
{
    FatturaContabilizzata(15);
    // The update has no condition, so it must run before invoice 16 is posted; later it would put
    // that invoice's due date in the batch too and change the expected message.
    Esegui("Update Scadenze set NumDist = 12");
    FatturaContabilizzata(16);
    // One printed registration out of two is enough to hold back the whole invoice.
    Esegui("Update MovPnTes set StatoIva = 'S' where NumRifFat = 16 and Causale = 'OM'");
    Fattura(17);
    // NumDist is not given here: the payment date in DataRegPag alone holds the invoice back, with
    // the same text as for a batch.
    Inserisci("Scadenze", {{"Anno", 2026},
                           {"NumProg", 99},
                           {"Tipo", "3"},
                           {"AnnoReg", 2026},
                           {"PreProt", "A"},
                           {"NumProt", 17},
                           {"DataProt", QDate(2026, 3, 10)},
                           {"DataRegPag", QDate(2026, 4, 1)}});
    scDeContabFat run(m_avanzamento, Azienda());
    run.olNumRifA = 17;
    Lancia(run);
    EXPECT_TRUE(run.obWarning);
    EXPECT_FALSE(run.obErrore);
    EXPECT_EQ(run.osErrori,
              "La fatt. A/15 del 10/03/2026 non è ripristinabile a causa di scadenze in distinta\r\n"
              "La fatt. A/16 del 10/03/2026 non è ripristinabile a causa di movimenti di prima nota o IVA stampati\r\n"
              "La fatt. A/17 del 10/03/2026 non è ripristinabile a causa di scadenze in distinta\r\n");
    // Nothing is half undone: the three invoices keep state and posting reference, and the two
    // posted ones keep both registrations, hence the 4 headers below.
    EXPECT_EQ(Fatture(), "15|C|2026|1\n16|C|2026|1\n17|C|2026|1");
    EXPECT_EQ(Conta("LockGest"), 0);
    EXPECT_EQ(Conta("MovPnTes"), 4);
}

TEST_P(DeContabTest, AlPiuVentinoveAvvisi)
{
    // Each of the 35 invoices is held back by its NumDist, but osErrori stops growing at 29
    // notices, counted by their line ends.
    for (long n = 1; n <= 35; ++n) {
        Fattura(n);
        Inserisci("Scadenze", {{"Anno", 2026},
                               {"NumProg", static_cast<qlonglong>(n)},
                               {"Tipo", "3"},
                               {"AnnoReg", 2026},
                               {"PreProt", "A"},
                               {"NumProt", static_cast<qlonglong>(n)},
                               {"DataProt", QDate(2026, 3, 10)},
                               {"NumDist", 1}});
    }
    scDeContabFat run(m_avanzamento, Azienda());
    Lancia(run);
    EXPECT_EQ(run.osErrori.count("\r\n"), 29);
    EXPECT_TRUE(run.obWarning);
}

TEST_P(DeContabTest, MessaggiCheFermanoLaCorsa)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        int risposta;  // 0: no question
        QString messaggio;
    };
    // Each case ends the run with a message and leaves the invoices as they were, and none of them
    // counts as an error in obErrore. The last case must stay last, because the check after the
    // loop expects BRUNO's lock to be still there.
    const QList<Caso> casi{
        {"nessuna fattura", [] {}, 0, "Non ci sono fatture da elaborare"},
        {"anno chiuso",
         [&] {
             Fattura(15, {{"DataDoc", QDate(2025, 6, 1)}});
         },
         0, "Fattura di anno contabile chiuso: impossibile decontabilizzare"},
        {"fattura in uso",
         [&] {
             Fattura(15);
             Inserisci("LockGest",
                       {{"Tipo", "F"}, {"Anno", 2026}, {"NumReg", 15}, {"Utente", "BRUNO"}, {"Stato", "0"}});
         },
         2, "Fattura in uso da BRUNO"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Esegui("Delete from FatTest");
        Esegui("Delete from LockGest");
        caso.prepara();
        const QString primaFatture = Fatture();
        // Takes over from the fixture's m_msg for this round, so that texts and answers of one
        // case do not reach the next.
        MessaggiScriptati msg;
        if (caso.risposta) msg.Rispondi(caso.risposta);
        scDeContabFat run(m_avanzamento, Azienda());
        Lancia(run);
        ASSERT_FALSE(msg.Mostrati().isEmpty());
        EXPECT_EQ(msg.Mostrati().last().testo, caso.messaggio);
        EXPECT_EQ(Fatture(), primaFatture);
        EXPECT_FALSE(run.obErrore);
    }
    EXPECT_EQ(Righe("Select Utente from LockGest"), "BRUNO");
}

// Another user holds the invoice's second registration: the run asks, and
// on "Esci" ends with the invoice untouched, its own lock rows all gone and
// the other user's row in place.
TEST_P(DeContabTest, MovimentoInUsoDaUnAltro)
{
    FatturaContabilizzata(15);
    const QString progressivi = Progressivi();
    // The higher number belongs to the gift registration, which was put in transit after the main
    // one.
    const long secondo = UtilComuni::ConvNumero(Valore("Select max(NumReg) from MovPnTes"));
    Inserisci("LockGest", {{"Tipo", "C"},
                           {"Anno", 2026},
                           {"NumReg", static_cast<qlonglong>(secondo)},
                           {"Utente", "BRUNO"},
                           {"Stato", "0"},
                           {"Gestione", "C"}});
    MessaggiScriptati msg;
    // Answer 1 tries again and meets the same lock, so the question comes twice; answer 2 leaves
    // the run.
    msg.Rispondi(1).Rispondi(2);
    scDeContabFat run(m_avanzamento, Azienda());
    Lancia(run);
    ASSERT_EQ(msg.Mostrati().size(), 2);
    EXPECT_EQ(msg.Mostrati().at(0).testo, "Il movimento in uso da BRUNO");
    EXPECT_EQ(msg.Mostrati().at(1).testo, "Il movimento in uso da BRUNO");
    EXPECT_EQ(Fatture(), "15|C|2026|1");
    EXPECT_EQ(Conta("MovPnTes"), 2);
    EXPECT_EQ(Progressivi(), progressivi);
    // BRUNO's row alone is left, so whatever the run had locked before it met this registration
    // has been released.
    EXPECT_EQ(Righe("Select Tipo, NumReg, Utente from LockGest"), QStringLiteral("C|%1|BRUNO").arg(secondo));
    EXPECT_FALSE(run.obErrore);
}

TEST_P(DeContabTest, RipresaDiUnaDecontabilizzazioneInterrotta)
{
    Inserisci("PdcProg", {{"Anno", 2026},
                          {"PartTipo", "3"},
                          {"CoPartGruppo", "05"},
                          {"CoPartMastro", "01"},
                          {"CoPartConto", "000001"},
                          {"ProgrDare", 700.0}});
    FatturaContabilizzata(15);
    // The locks of the interrupted run carry other users' names, on the invoice and on its child
    // rows. With obRipri set they do not stop the run and are removed with it, whereas a normal
    // run leaves another user's child lock in place.
    Inserisci("LockGest",
              {{"Tipo", "F"}, {"Anno", 2026}, {"NumReg", 15}, {"Utente", "CARLO"}, {"Stato", "9"}, {"Gestione", "7"}});
    for (const char* tipo : {"C", "T"})
        Inserisci("LockGest", {{"Tipo", tipo},
                               {"Anno", 2026},
                               {"NumReg", 1},
                               {"Utente", "ANNA"},
                               {"Stato", "0"},
                               {"Gestione", "7"},
                               {"PadreTipo", "F"},
                               {"PadreAnno", 2026},
                               {"PadreNumReg", 15}});
    scDeContabFat run(m_avanzamento, Azienda());
    run.oiAnno = 2026;
    run.olNumRifDa = run.olNumRifA = 15;
    run.obRipri = true;
    Lancia(run);
    EXPECT_FALSE(run.obErrore);
    EXPECT_EQ(Fatture(), "15|S|0|0");
    EXPECT_EQ(Conta("LockGest"), 0);
    // The posting raised the debit to 700 + 1220 = 1920, and the resumed reversal takes the 1220
    // off once.
    EXPECT_EQ(Formatta(Valore("Select ProgrDare from PdcProg where PartTipo = '3'")), "700");

    // Resumed again once the invoice is printed: its lock row left behind goes.
    Inserisci("LockGest",
              {{"Tipo", "F"}, {"Anno", 2026}, {"NumReg", 15}, {"Utente", "CARLO"}, {"Stato", "A"}, {"Gestione", "7"}});
    Lancia(run);
    EXPECT_EQ(m_msg.Mostrati().last().testo, "Non ci sono fatture da elaborare");
    EXPECT_EQ(Conta("LockGest"), 0);

    // Resumed without a lock row: nothing is done.
    Esegui("Update FatTest set Stato = 'C'");
    // The first resumption left AnnoCont and NumCont at 0. With Stato back to C the invoice could
    // be picked again, so the missing lock row is what keeps the run from changing it.
    Lancia(run);
    EXPECT_EQ(Fatture(), "15|C|0|0");
}

ISTANZIA_SU_MOTORE(DeContabTest);

}  // namespace
