/*
 * Exercises the creation of agents' commissions for an invoice, which writes one FattProvTes
 * header per agent and the FattProvDett rows below it. A test inserts an invoice, calls Crea, and
 * checks the two tables, the returned error number and text, and the phase left in LockGest.
 * Success moves the phase from C to F, while an invoice with nothing to compute, or a run that
 * fails, must leave it at C with no commission rows. The expected amounts depend on the agent's
 * calculation type, the payment discount setting, the currency and the sign of the document.
 */
#include "engines/docupdate/aggiornamentofattura.h"
#include "frame/locks/comlock.h"
#include "platform/data/recdat.h"
#include "tests/docupdate/fixturedocupdate.h"
#include "tests/support/guastoiniettato.h"

namespace {

// Some tests match only a stretch of the joined row, such as the currency, exchange rate and
// totals side by side. Moving a column here breaks those matches even when the data is right.
const QString kTestate = QStringLiteral(
    "SELECT IdTest, Agente, SubAgente, GruppoCli, MastroCli, ContoCli, DataDoc, FattDocumento, PreDoc, NumDoc, Moneta, "
    "Listino, Cambio, TotMerceFatt, ImportoFatt, Acconto, StatoSubAge, Stato, Sospeso, TipoCalcoloAge, TipoLiquidAge, "
    "TipoCalcoloSub, TipoLiquidSub FROM FattProvTes ORDER BY IdTest");
const QString kRighe = QStringLiteral(
    "SELECT IdTest, RigDet, TipoProv, Articolo, Descrizione, Qta, ScontoTot, ValUnitario, ImponProvv, ImponProvvLire, "
    "ImponProvvEuro, PercProvv, Provvigione, ProvvigioneLire, ProvvigioneEuro, PercProvvSub, ProvvigioneSub, "
    "ProvvigioneLireSub, ProvvigioneEuroSub FROM FattProvDett ORDER BY IdTest, RigDet");

class Provvigioni : public SuAggiornamento {
protected:
    struct Esito {
        int numero;
        QString testo;
    };

    // Decides whether the invoice's payment discount lowers the commission base. Tests with a
    // ScontoPag set it explicitly, because their expected amounts depend on it.
    void DetraeSconPag(bool acceso)
    {
        m_menu.parametri.insert(QStringLiteral("Personal.Provvigioni.§DetraeSconPag"),
                                acceso ? QStringLiteral("S") : QStringLiteral("N"));
    }

    // Runs the commissions of invoice (2024, numRif) standing on its journal
    // row at phase "C"; the outputs start at 7 and "prima".
    Esito Crea(int numRif)
    {
        // The journal row is inserted at C before it is opened, so a test can tell from Fase
        // whether the run closed it, left it alone or rolled it back.
        Lock("F", 2024, numRif, "C");
        QString lock = ApriLock(numRif);
        const QString testa = ApriTestata(numRif);
        const QString righe = ApriRighe(numRif);
        AggiornamentoFattura aggiornamento(Contesto(), m_avanzamento, ggGestRs());
        Esito esito{7, QStringLiteral("prima")};
        aggiornamento.CreaProvvigioni(lock, testa, testa, righe, esito.numero, esito.testo);
        return esito;
    }

    // The lookup filters on NumReg alone, with neither type nor year, so a test must keep a single
    // LockGest row for each invoice number it uses.
    QString Fase(int numRif)
    {
        return Valore(QStringLiteral("SELECT Stato FROM LockGest WHERE NumReg = %1").arg(numRif));
    }
};

// The two invoice rows give a single commission row on the goods total: 200 less 10 % is 180, and
// 5 % of that is 9. The header's rate of 5 wins over the 3 on the rows. The subagent gets 2 % of
// the same 180, which is 3.6. Lire amounts are rounded to whole units after multiplying by
// 1936.27, so 180 becomes 348529. The header totals keep the undiscounted 200 and 244.
TEST_P(Provvigioni, FatturaInteraSulTotaleMerceMenoLoScontoPagamentoConIlSuoSubagente)
{
    DetraeSconPag(true);
    Testata(1, {{"TipoProvv", "S"},
                {"Agente1", "T1"},
                {"PercProvv1", 5.0},
                {"TipoProvv2", "N"},
                {"TotMerce", 200.0},
                {"TotDocum", 244.0},
                {"ScontoPag", "10"},
                {"Acconto", 10.0},
                {"Listino", "L01"},
                {"DataDoc", QDate(2024, 3, 15)},
                {"NumDoc", 7},
                {"PreDoc", "A"},
                {"Cambio", 1.0}});
    Riga(1, 1, "22", 100, {{"PercProvv1", 3.0}});
    Riga(1, 2, "22", 100, {{"PercProvv1", 3.0}});

    const Esito esito = Crea(1);

    EXPECT_EQ(esito.numero, 0);
    EXPECT_EQ(esito.testo, "");
    EXPECT_EQ(Fase(1), "F");
    EXPECT_EQ(Righe(kTestate),
              QStringList({"1|T1|S1|06|01|000001|2024-03-15|FT|A|7|Euro|L01|1|200|244|10|N|N|N|T|F|X|F"}));
    EXPECT_EQ(Righe(kRighe),
              QStringList({"1|1|D||Sul Totale merce|1|10|200|180|348529|180|5|9|17426|9|2|3.6|6971|3.6"}));
}

// Here the rates come from the invoice rows, and the zero rates on the header do not matter. Each
// agent gets a row only where his own rate is not zero: L1 on rows 1 and 4, R1 on rows 1 and 3.
// Descriptive row 2 gives nothing despite its 10 %. RigDet is numbered afresh under each header,
// so it is not the invoice's row number.
TEST_P(Provvigioni, DueAgentiPerRigaAlternanoUnaRigaPerRigaDiFatturaQualunqueSianoILivelli)
{
    DetraeSconPag(false);
    Testata(2, {{"TipoProvv", "S"},
                {"Agente1", "L1"},
                {"TipoProvv2", "s"},
                {"Agente2", "R1"},
                {"PercProvv1", 0.0},
                {"PercProvv2", 0.0},
                {"ScontoPag", "5"}});
    Riga(2, 1, "22", 10.555,
         {{"Articolo", "ART1"},
          {"Descrizione", "Vite"},
          {"Qta", 3.0},
          {"ValTotale", 31.67},
          {"PercProvv1", 10.0},
          {"PercProvv2", 4.0}});
    // Three size levels under row 1 must not multiply its commission: each agent still gets one
    // row for it, with the full quantity of 3.
    for (const char* livello : {"a", "b", "c"})
        Inserisci(
            "FatLiv",
            {{"Anno", 2024}, {"NumRif", 2}, {"RigLiv", 1}, {"Livello1", livello}, {"Livello2", "~ç~"}, {"Qta", 1.0}});
    Riga(2, 2, "22", 0, {{"TipoRiga", "D"}, {"Descrizione", "Nota"}, {"PercProvv1", 10.0}, {"PercProvv2", 10.0}});
    Riga(2, 3, "22", 50,
         {{"TipoRiga", "m"},
          {"Descrizione", "Montaggio"},
          {"ValTotale", 45.0},
          {"ScontoTot", "10"},
          {"PercProvv1", 0.0},
          {"PercProvv2", 5.0}});
    Riga(2, 4, "22", 20,
         {{"Articolo", "ART2"}, {"Descrizione", "Dado"}, {"Qta", 2.0}, {"ValTotale", 40.0}, {"PercProvv1", 2.5}});

    const Esito esito = Crea(2);

    EXPECT_EQ(esito.numero, 0);
    EXPECT_EQ(Fase(2), "F");
    const QStringList testate = Righe(kTestate);
    ASSERT_EQ(testate.size(), 2);
    EXPECT_TRUE(testate[0].startsWith("1|L1|")) << testate[0].toStdString();
    EXPECT_TRUE(testate[1].startsWith("2|R1|S1|")) << testate[1].toStdString();
    // L: quantity × price rounded, never less the payment discount; the others on the row value.
    EXPECT_EQ(Righe(kRighe), QStringList({
                                 "1|1|D|ART1|Vite|3|0|10.555|31.67|61322|31.67|10|3.17|6138|3.17|0|0|0|0",
                                 "1|2|D|ART2|Dado|2|0|20|40|77451|40|2.5|1|1936|1|0|0|0|0",
                                 "2|1|D|ART1|Vite|3|0|10.555|31.67|61322|31.67|4|1.27|2459|1.27|2|0.63|1220|0.63",
                                 "2|2|D||Montaggio|1|10|50|45|87132|45|5|2.25|4357|2.25|2|0.9|1743|0.9",
                             }));
}

TEST_P(Provvigioni, NotaDiCreditoConPrezziIvatiEScontoPagamentoDetratto)
{
    DetraeSconPag(true);
    Testata(3, {{"FattDocumento", "NC"},
                {"TipoProvv", "S"},
                {"Agente1", "Q1"},
                {"TipoProvv2", "S"},
                {"Agente2", "L1"},
                {"ScontoPag", "5"},
                {"PrezziIvati", "S"},
                {"TotMerce", 80.0},
                {"TotDocum", 97.6}});
    Riga(3, 1, "22", 12.2,
         {{"Articolo", "ART1"},
          {"Descrizione", "Vite"},
          {"Qta", 4.0},
          {"ValTotale", 48.8},
          {"PercProvv1", 0.5},
          {"PercProvv2", 10.0}});

    const Esito esito = Crea(3);

    EXPECT_EQ(esito.numero, 0);
    const QStringList testate = Righe(kTestate);
    ASSERT_EQ(testate.size(), 2);
    EXPECT_TRUE(testate[0].contains("|NC||~|Euro||~|-80|-97.6|0|N|N|N|Q|F||")) << testate[0].toStdString();
    // Q: 48,80 less 5 % is 46,36, without VAT 38; the commission is 4 × 0,5 with the credit note's sign.
    // L: 4 × 12,20 without VAT is 40, the payment discount only shown in ScontoTot.
    EXPECT_EQ(Righe(kRighe), QStringList({
                                 "1|1|D|ART1|Vite|4|5|-12.2|-38|-73578|-38|0.5|-2|-3873|-2|0|0|0|0",
                                 "2|1|D|ART1|Vite|4|5|-12.2|-40|-77451|-40|10|-4|-7745|-4|0|0|0|0",
                             }));
}

// T1 is paid in the firm's currency, so the dollar amounts are divided by the rate of 1.25: 250
// becomes 200, 305 becomes 244, and 4 % gives 8. U1 is paid in the invoice's currency and keeps
// 250 with a commission of 25 dollars. Its euro columns are still converted, to 200 and 20, and
// the lire figures follow from the euro ones.
TEST_P(Provvigioni, ValutaEsteraNellaMonetaDellaDittaSalvoAgentePagatoNellaValutaDellaFattura)
{
    DetraeSconPag(true);
    Testata(4, {{"Moneta", "USD"},
                {"Cambio", 1.25},
                {"TipoProvv", "S"},
                {"Agente1", "T1"},
                {"PercProvv1", 4.0},
                {"TipoProvv2", "S"},
                {"Agente2", "U1"},
                {"TotMerce", 250.0},
                {"TotDocum", 305.0}});
    Riga(4, 1, "22", 250, {{"Articolo", "ART1"}, {"Descrizione", "Vite"}, {"PercProvv2", 10.0}});

    const Esito esito = Crea(4);

    EXPECT_EQ(esito.numero, 0);
    const QStringList testate = Righe(kTestate);
    ASSERT_EQ(testate.size(), 2);
    EXPECT_TRUE(testate[0].contains("|Euro||1|200|244|")) << testate[0].toStdString();
    EXPECT_TRUE(testate[1].contains("|USD||1.25|250|305|")) << testate[1].toStdString();
    EXPECT_EQ(Righe(kRighe), QStringList({
                                 "1|1|D||Sul Totale merce|1|0|200|200|387254|200|4|8|15490|8|2|4|7745|4",
                                 "2|1|D|ART1|Vite|1|0|250|250|387254|200|10|25|38725|20|0|0|0|0",
                             }));
}

// The rate of P1 multiplies the weight: 350 × 0.1 = 35. The goods total of 500 is recorded as the
// base but does not enter the result, and the weight takes the place of the quantity. Agent ZZ is
// not on file, so the second slot is passed over without an error and the phase still reaches F.
TEST_P(Provvigioni, TipoPesoMoltiplicaIlPesoEUnAgenteNonInArchivioVieneSaltato)
{
    DetraeSconPag(false);
    Testata(5, {{"TipoProvv", "S"},
                {"Agente1", "P1"},
                {"PercProvv1", 0.1},
                {"TipoProvv2", "S"},
                {"Agente2", "ZZ"},
                {"PercProvv2", 3.0},
                {"Peso", 350.0},
                {"TotMerce", 500.0},
                {"TotDocum", 610.0}});
    Riga(5, 1, "22", 500, {{"PercProvv2", 3.0}});

    const Esito esito = Crea(5);

    EXPECT_EQ(esito.numero, 0);
    EXPECT_EQ(Fase(5), "F");
    EXPECT_EQ(Righe(kTestate).size(), 1);
    EXPECT_EQ(Righe(kRighe), QStringList({"1|1|D||Sul Peso totale|350||500|500|968135|500|0.1|35|67769|35|0|0|0|0"}));
}

// The cases cover both slots switched off although agents are named, slots switched on without a
// usable agent code, and a single active slot whose agent is not on file. The starting values 7
// and prima must come back unchanged, which tells a run with nothing to do from a successful one,
// where they become 0 and an empty text.
TEST_P(Provvigioni, NienteDaCalcolareLasciaFaseERisultatiComErano)
{
    const struct {
        const char* tipo1;
        const char* agente1;
        const char* tipo2;
        const char* agente2;
    } casi[] = {{"n", "T1", "N", "R1"}, {"S", "   ", "S", ""}, {"S", "", "S", ""}, {"S", "ZZ", "N", "R1"}};
    // The tables are not emptied between cases, so each case takes a new invoice number, which
    // also keeps the lookup in Fase unambiguous. The final checks then cover the four cases
    // together.
    int numRif = 10;
    for (const auto& caso : casi) {
        SCOPED_TRACE(numRif);
        Testata(numRif, {{"TipoProvv", caso.tipo1},
                         {"Agente1", caso.agente1},
                         {"TipoProvv2", caso.tipo2},
                         {"Agente2", caso.agente2},
                         {"PercProvv1", 5.0},
                         {"PercProvv2", 5.0},
                         {"TotMerce", 100.0}});
        Riga(numRif, 1, "22", 100, {{"PercProvv1", 5.0}, {"PercProvv2", 5.0}});
        const Esito esito = Crea(numRif);
        EXPECT_EQ(esito.numero, 7);
        EXPECT_EQ(esito.testo, "prima");
        EXPECT_EQ(Fase(numRif), "C");
        ++numRif;
    }
    EXPECT_TRUE(Righe(kTestate).isEmpty());
    EXPECT_TRUE(Righe(kRighe).isEmpty());
}

TEST_P(Provvigioni, UnFallimentoSulSecondoAgenteAnnullaOgniRecordELaFase)
{
    // Only one header per agent and document: the second slot's header is refused.
    Esegui("CREATE UNIQUE INDEX ProvUnaPerAgente ON FattProvTes (Agente, NumDoc)");
    // Both slots name T1 on document 6, so the first header fits the unique index and the second
    // one breaks it. The failure thus comes when there is already something to roll back.
    Testata(6, {{"TipoProvv", "S"},
                {"Agente1", "T1"},
                {"PercProvv1", 5.0},
                {"TipoProvv2", "S"},
                {"Agente2", "T1"},
                {"PercProvv2", 3.0},
                {"TotMerce", 100.0},
                {"NumDoc", 6}});
    Riga(6, 1, "22", 100);

    const Esito esito = Crea(6);

    // The error is handed back through the outputs and does not escape as an exception: the number
    // becomes 1, and the text opens with the database error and closes with the name of the step.
    EXPECT_EQ(esito.numero, 1);
    EXPECT_TRUE(esito.testo.startsWith("Errore n°3022 : ")) << esito.testo.toStdString();
    EXPECT_TRUE(esito.testo.endsWith(" in Creazione Provvigioni di StFat\r\n")) << esito.testo.toStdString();
    EXPECT_EQ(Fase(6), "C");
    // The first agent's header was acceptable by itself, so an empty table shows that both agents
    // are written as one unit.
    EXPECT_TRUE(Righe(kTestate).isEmpty());
    EXPECT_TRUE(Righe(kRighe).isEmpty());
}

// The closing phase that cannot be written stops the invoice: the error
// line names it, the commissions are rolled back with the opening phase, and
// the journal row keeps the phase it had.
TEST_P(Provvigioni, UnaFaseNonScrittaAnnullaLeProvvigioniETieneLaFase)
{
    Testata(7, {{"TipoProvv", "S"}, {"Agente1", "T1"}, {"PercProvv1", 5.0}, {"TipoProvv2", "N"}, {"TotMerce", 100.0}});
    Riga(7, 1, "22", 100);
    // The fault hits only an UPDATE that sets the phase to F. The insert at C made by Crea and the
    // opening phase go through, so the run fails at its last step, with the commissions already
    // written. The object is held in a named variable so that it is still alive while Crea runs.
    const GuastoIniettato guasto(Db(), Conn(), QStringLiteral("LockGest"), QStringLiteral("UPDATE"),
                                 QStringLiteral("NEW.Stato = 'F'"));

    const Esito esito = Crea(7);

    EXPECT_EQ(esito.numero, 1);
    // The error's number is shown once, by the handler, not again in the phase's text.
    EXPECT_TRUE(esito.testo.contains(" : Fase F non scritta nel giornale: ")) << esito.testo.toStdString();
    EXPECT_FALSE(esito.testo.contains("giornale: errore n°")) << esito.testo.toStdString();
    EXPECT_TRUE(esito.testo.contains("guasto iniettato")) << esito.testo.toStdString();
    EXPECT_TRUE(esito.testo.endsWith(" in Creazione Provvigioni di StFat\r\n")) << esito.testo.toStdString();
    // Reading C here shows that the opening phase was undone too, and not just that F is missing.
    EXPECT_EQ(Fase(7), "C");
    EXPECT_TRUE(Righe(kTestate).isEmpty());
    EXPECT_TRUE(Righe(kRighe).isEmpty());
}

ISTANZIA_SU_MOTORE(Provvigioni);

}  // namespace
