/*
 * Checks the closing of invoices left on the worklist by a DDT-to-invoice run. For each one the
 * totals are computed, the payment terms are chosen from the customer's amount bands, the
 * collection charge is brought into line with them and the totals follow; then the worklist and
 * journal rows go away. Fattura puts an invoice in that state, Chiudi runs the closing, and the
 * queries below read the result. Other tests cover errors, a repeated run and reading the list by
 * pages.
 */
#include "engines/docupdate/chiusurafatture.h"
#include "frame/locks/comlock.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/errore.h"
#include "tests/docupdate/fixturedocupdate.h"

namespace {

// The column order is the key to the expected strings: number, terms, goods, charges, VAT,
// document total, taxable amount, withholding base.
const QString kTestateChiuse = QStringLiteral(
    "SELECT NumRif, Pagamento, TotMerce, TotSpese, TotIva, TotDocum, TotImpon, ImponRitAcc FROM FatTest ORDER BY "
    "NumRif");
const QString kSpese = QStringLiteral("SELECT NumRif, Riga, Spesa, Iva, Importo FROM FatSpese ORDER BY NumRif, Riga");
const QString kBolli = QStringLiteral("SELECT NumRif, FENumeroBollo, FEImportoBollo FROM FatTestFe ORDER BY NumRif");
// Not limited to type F, so locks of other documents show up as well.
const QString kLockChiusura = QStringLiteral("SELECT Tipo, NumReg, Stato FROM LockGest ORDER BY Tipo, NumReg");
const QString kLavoro = QStringLiteral("SELECT NumReg FROM DocDaElab ORDER BY NumReg");

// The headers of the sample once closed.
const QStringList kCampioneChiuso = {
    "1|RB3C|900|6|199.32|1105.32|906|0", "2|RD|819|0|180.18|999.18|819|0", "3|RB3C|1000|6|1.32|1007.32|6|0",
    "4|RB3C|1500|0|0|1500|0|0",          "5|RD|100|0|0|102|0|0",           "6|RB3C|2000|0|440|2440|2000|0",
    "7|RD|1500|0|330|1830|1500|0",
};

// Invoices left by an interrupted DDT-to-invoice run, each on the worklist
// and with its journal row at phase "1". The collection charge "SC" is 2,00
// per instalment at 22 %; terms "RB3C" carry it three times, "RB1C" once.
// Customer 06 01 000001 pays "RD" from 0, "RB3C" from 1.000 and "RB1C" from
// 5.000; customer 06 01 000002 has no bands.
class Chiusura : public SuAggiornamento {
protected:
    void SetUp() override
    {
        SuAggiornamento::SetUp();
        if (IsSkipped()) return;
        // The charge is itself taxed at 22 %: three instalments add 6,00 and 1,32 of VAT.
        MastroSpesa("SC", {{"TipoAddebito", "R"},
                           {"Importo", 2.0},
                           {"Iva", "22"},
                           {"Moneta", "Euro"},
                           {"SoggRitAcc", "N"},
                           {"Percentuale", 0.0}});
        Inserisci("Pagamenti", {{"Pagamento", "RB3C"}, {"PagTipo", "BO"}, {"NumScad", 3}, {"Spesa", "SC"}});
        Inserisci("Pagamenti", {{"Pagamento", "RB1C"}, {"PagTipo", "BO"}, {"NumScad", 1}, {"Spesa", "SC"}});
        const struct {
            double da;
            const char* pagamento;
        } fasce[] = {{0, "RD"}, {1000, "RB3C"}, {5000, "RB1C"}};
        // The table name starts with a digit, so it goes through NomeSql to be written as the
        // dialect requires.
        for (const auto& f : fasce)
            Inserisci(SqlDialetto::NomeSql(DialettoDb(), QStringLiteral("0Kes_TabCliPag")),
                      {{"Gruppo", "06"},
                       {"Mastro", "01"},
                       {"Conto", "000001"},
                       {"ImportoDa", f.da},
                       {"Pagamento", f.pagamento}});
        // The bands are used only with this setting on; one test removes it.
        m_menu.parametri.insert(QStringLiteral("Personal.EvasioneDDT.§CodPagVar"), QStringLiteral("S"));
    }

    // An invoice of one row on the worklist, with its journal row.
    void Fattura(int numRif, double valore, const QString& iva, const Valori& altri = {})
    {
        // No totals are written here: until the closing runs they read as Null.
        Testata(numRif, altri);
        Riga(numRif, 1, iva, valore);
        InLavorazione(numRif);
    }
    // Kept apart from Fattura so that an invoice already closed can be put back on the list, or a
    // number listed that has no invoice.
    void InLavorazione(int numRif)
    {
        Inserisci("DocDaElab",
                  {{"Utente", "MARIO"}, {"Programma", "EVADDT"}, {"Comando", "C"}, {"Anno", 2024}, {"NumReg", numRif}});
        Lock("F", 2024, numRif, "1", "0");
    }
    void Chiudi(QString& errori, int& numErrori)
    {
        // The list is opened at each call, so it holds what is on the worklist at that moment.
        const QString lavoro =
            ggGestRs().Open(Db(), Conn(), QString(),
                            "SELECT * FROM DocDaElab WHERE Utente = 'MARIO' AND Programma = 'EVADDT' AND Comando = 'C' "
                            "ORDER BY Anno, NumReg");
        ChiusuraFatture chiusura(Contesto(), ggGestRs());
        chiusura.ChiudiFatture(lavoro, 2024, errori, numErrori);
    }
    QStringList Tutto()
    {
        // A picture of all the tables concerned, for comparing before and after.
        return Righe(kTestateChiuse) + Righe(kSpese) + Righe(kBolli) + Righe(kLockChiusura) + Righe(kLavoro);
    }
    void Campione()
    {
        // Charge SC once, now three times on a total above 1.000.
        Fattura(1, 900, "22", {{"Pagamento", "RB1C"}});
        // 900 + 198 = 1098 falls in the band from 1.000, so the terms become RB3C and the charge
        // goes from 2 to 6. VAT is then 22 % of 906, 199,32, and the total 1105,32.
        RigaSpesa(1, 1, "SC", {{"Importo", 2.0}, {"TipoAddebito", QVariant()}});
        Fattura(2, 819, "22");                                          // 999,18: the band from 0
        // The lower limit belongs to its band: 1.000 already takes RB3C, and 6 + 1,32 bring the
        // total to 1007,32.
        Fattura(3, 1000, "E2");                                         // exactly 1.000
        // The band is chosen on the amount in euro, 1500 / 1,25 = 1200, hence RB3C, but the total
        // stays 1500.
        Fattura(4, 1500, "E2", {{"Moneta", "USD"}, {"Cambio", 1.25}});  // 1.200 euro; a euro charge does not apply
        // The duty of 2,00 goes into the total, 102, and not into the charges or the taxable
        // amount.
        Fattura(5, 100, "E1", {{"Bolli", "S"}});                        // exempt with stamp duty
        // The terms still change to RB3C on 2440; only the charge is left out.
        Fattura(6, 2000, "22", {{"FattDocumento", "NC"}});              // credit note: no charge
        Fattura(7, 1500, "22", {{"ContoCli", "000002"}});               // customer without bands
    }
};

TEST_P(Chiusura, TotaliBolloPagamentoDaFasciaEAddebitoPoiLeRigheVannoVia)
{
    Campione();
    // Same year and number as invoice 1 but another type: it must outlive the closing.
    Lock("D", 2024, 1, "1");
    // Starts with an error already collected, to show that the closing adds to the caller's text
    // and count and does not reset them.
    QString errori = QStringLiteral("prima\r\n");
    int numErrori = 1;
    Chiudi(errori, numErrori);

    EXPECT_EQ(numErrori, 1);
    EXPECT_EQ(errori, "prima\r\n");
    EXPECT_EQ(Righe(kTestateChiuse), kCampioneChiuso);
    EXPECT_EQ(Righe(kSpese), QStringList({"1|1|SC|22|6", "3|1|SC|22|6"}));
    EXPECT_EQ(Righe(kBolli), QStringList({"5|SI|2"}));
    EXPECT_EQ(Righe(kLockChiusura), QStringList({"D|1|1"}));
    EXPECT_TRUE(Righe(kLavoro).isEmpty());
    EXPECT_TRUE(m_messaggi.Mostrati().isEmpty());
}

TEST_P(Chiusura, UnaSecondaChiusuraLasciaOgniTabellaComEra)
{
    Campione();
    QString errori;
    int numErrori = 0;
    Chiudi(errori, numErrori);
    const QStringList prima = Tutto();
    // Only the worklist and journal rows are renewed; the invoices keep the terms and charges of
    // the first closing. Charge SC must not be added a second time.
    for (int numRif = 1; numRif <= 7; ++numRif) InLavorazione(numRif);
    Chiudi(errori, numErrori);
    EXPECT_EQ(numErrori, 0);
    EXPECT_EQ(Tutto(), prima);
}

TEST_P(Chiusura, SenzaImpostazioneOTabellaDelleFasceSiScrivonoSoloITotali)
{
    for (const bool senzaTabella : {false, true}) {
        SCOPED_TRACE(senzaTabella);
        // The passes share one database, so the invoices of the first are removed before their
        // numbers are used again.
        Esegui("DELETE FROM FatTest");
        Esegui("DELETE FROM FatDett");
        Esegui("DELETE FROM FatSpese");
        if (senzaTabella)
            Esegui(QStringLiteral("DROP TABLE ")
                   + SqlDialetto::NomeSql(DialettoDb(), QStringLiteral("0Kes_TabCliPag")));
        else
            m_menu.parametri.remove(QStringLiteral("Personal.EvasioneDDT.§CodPagVar"));
        Fattura(1, 900, "22", {{"Pagamento", "RB1C"}});
        RigaSpesa(1, 1, "SC", {{"Importo", 2.0}, {"TipoAddebito", QVariant()}});
        Fattura(2, 1000, "E2");
        QString errori;
        int numErrori = 0;
        Chiudi(errori, numErrori);
        EXPECT_EQ(numErrori, 0);
        // 1098 would reach the band from 1.000, but RB1C and its single charge of 2 stay: VAT is
        // 22 % of 902, 198,44.
        EXPECT_EQ(Righe(kTestateChiuse), QStringList({"1|RB1C|900|2|198.44|1100.44|902|0", "2|RD|1000|0|0|1000|0|0"}));
        EXPECT_EQ(Righe(kSpese), QStringList({"1|1|SC|22|2"}));
        EXPECT_TRUE(Righe(kLockChiusura).isEmpty());
    }
}

TEST_P(Chiusura, UnaRigaDellaListaDaChiudereSenzaFatturaFermaLaCorsaERestituisceGliErrori)
{
    Fattura(1, 900, "22");
    // On the worklist and in the journal, but with no header in FatTest.
    InLavorazione(50);
    Fattura(60, 900, "22");
    QString errori = QStringLiteral("prima\r\n");
    int numErrori = 1;
    try {
        Chiudi(errori, numErrori);
        ADD_FAILURE() << "la chiusura doveva fermarsi";
    } catch (const ErroreRuntime& errore) {
        EXPECT_EQ(errore.numero(), 3021);
    }
    // The exception does not lose the report: the caller's count goes from 1 to 2 and the new line
    // follows the old one.
    EXPECT_EQ(numErrori, 2);
    EXPECT_EQ(errori,
              "prima\r\nErrore n°3021 : La fattura anno 2024 n° 50 della lista da chiudere non esiste in "
              "Chiusura delle fatture di Evade Ddt\r\n");
    // Invoice 1 keeps its closing, and 60, which comes after the stop, has no totals yet.
    EXPECT_EQ(Righe(kTestateChiuse), QStringList({"1|RB3C|900|6|199.32|1105.32|906|0", "60|RD|~|~|~|~|~|~"}));
    // Invoice 50 had already moved to phase "2" when the header was found missing; 60 is still at
    // "1". Both stay on the worklist.
    EXPECT_EQ(Righe(kLockChiusura), QStringList({"F|50|2", "F|60|1"}));
    EXPECT_EQ(Righe(kLavoro), QStringList({"50", "60"}));
}

TEST_P(Chiusura, UnAddebitoFallitoSiAnnullaSiSegnalaELaChiusuraProsegue)
{
    Fattura(1, 900, "22");
    RigaSpesa(1, 1, "TR", {{"Importo", 0.0}, {"TipoAddebito", QVariant()}});
    // Invoice 1 already has a charge at 22 %, so adding SC at the same rate breaks this index;
    // invoice 2 has none and accepts it.
    Esegui("CREATE UNIQUE INDEX SpesaUnica ON FatSpese (Anno, NumRif, Iva)");
    Fattura(2, 1000, "E2");
    QString errori;
    int numErrori = 0;
    Chiudi(errori, numErrori);
    EXPECT_EQ(numErrori, 1);
    // Only the number and the closing words are compared; the text between them is left free.
    EXPECT_TRUE(errori.startsWith("Errore n°3022 : ")) << errori.toStdString();
    EXPECT_TRUE(errori.endsWith(" in Chiusura delle fatture di Evade Ddt\r\n")) << errori.toStdString();
    // Only the charge is undone on invoice 1: the terms have become RB3C, while the totals stay
    // those without it, 900 + 198 = 1098.
    EXPECT_EQ(Righe(kTestateChiuse), QStringList({"1|RB3C|900|0|198|1098|900|0", "2|RB3C|1000|6|1.32|1007.32|6|0"}));
    EXPECT_EQ(Righe(kSpese), QStringList({"1|1|TR|22|0", "2|1|SC|22|6"}));
    EXPECT_TRUE(Righe(kLockChiusura).isEmpty());
    EXPECT_TRUE(Righe(kLavoro).isEmpty());
}

TEST_P(Chiusura, UnaFatturaSenzaRigaInLockGestSiMostraESiChiudeComunque)
{
    Fattura(1, 819, "22");
    // The invoice remains on the worklist without a lock: one message is shown, it is not counted
    // as an error, and the worklist row still goes.
    Esegui("DELETE FROM LockGest");
    QString errori;
    int numErrori = 0;
    Chiudi(errori, numErrori);
    EXPECT_EQ(numErrori, 0);
    EXPECT_EQ(m_messaggi.Mostrati().size(), 1);
    EXPECT_EQ(Righe(kTestateChiuse), QStringList({"1|RD|819|0|180.18|999.18|819|0"}));
    EXPECT_TRUE(Righe(kLavoro).isEmpty());
}

// The list read a page at a time: a page may end between two rows of one
// invoice (invoice 3 is on the list of two users), and a page may be full
// with nothing after it. Rows outside the selection stay.
TEST_P(Chiusura, LaListaSiChiudeAPagineSenzaSaltareNeRipetereRighe)
{
    const QString lista = QStringLiteral("Select DocDaElab.* from DocDaElab where Comando = 'C'");
    const auto secondoUtente = [&] {
        // The apostrophe in the user name would break a statement built from the key without
        // quoting.
        Inserisci("DocDaElab",
                  {{"Utente", "D'ANGELO"}, {"Programma", "EVADDT"}, {"Comando", "C"}, {"Anno", 2024}, {"NumReg", 3}});
    };
    Campione();
    secondoUtente();
    // Another command, so outside the selection; it names invoice 4, which is on the list too, and
    // must survive its closing.
    Inserisci("DocDaElab",
              {{"Utente", "MARIO"}, {"Programma", "ALTRO"}, {"Comando", "S"}, {"Anno", 2024}, {"NumReg", 4}});
    QString errori;
    int numErrori = 0;
    // The last argument is the page size. Eight rows in pages of two end on a full page, with
    // nothing after it.
    ChiusuraFatture(Contesto(), ggGestRs()).ChiudiLista(lista, 2024, errori, numErrori, 2);

    EXPECT_EQ(numErrori, 0);
    EXPECT_EQ(Righe(kTestateChiuse), kCampioneChiuso);
    EXPECT_TRUE(Righe(kLockChiusura).isEmpty());
    EXPECT_EQ(Righe(kLavoro), QStringList({"4"}));
    // Invoice 3 the second time: its journal row went with the first.
    EXPECT_EQ(m_messaggi.Mostrati().size(), 1);

    const QStringList chiuse = Tutto();
    // In number order, size 1 parts the two rows of invoice 3 and so does 3, with 1, 2, 3 and then
    // 3, 4, 5; size 8 takes the whole list in one full page.
    for (const int pagina : {1, 3, 8}) {
        SCOPED_TRACE(pagina);
        for (int numRif = 1; numRif <= 7; ++numRif) InLavorazione(numRif);
        secondoUtente();
        ChiusuraFatture(Contesto(), ggGestRs()).ChiudiLista(lista, 2024, errori, numErrori, pagina);
        EXPECT_EQ(numErrori, 0);
        // Includes the row of the other command, so a page that deleted too much or left a row
        // behind would show here.
        EXPECT_EQ(Tutto(), chiuse);
    }
}

ISTANZIA_SU_MOTORE(Chiusura);

}  // namespace
