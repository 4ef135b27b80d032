/*
 * Runs SpeseBanca::AggSpeseBanca against a test database and checks which FatSpese rows it leaves
 * for a document. SetUp fills the charge and payment term tables; each test then seeds rows,
 * describes the document before and after a change, makes the call and reads the rows back in Riga
 * order. The first test walks a table of successful changes, the second makes the insertion of a
 * replacement row fail. Both depend on the charge and term codes created in SetUp, since the
 * expected amounts are worked out from them.
 */
#include "engines/docupdate/aggspesebanca.h"
#include "tests/docupdate/fixturedocupdate.h"

namespace {

// Charges of type "R": "SB" 2,00 per instalment in euro (4.000 lire), "SL"
// 3,00 kept in lire, "SU" in dollars, "SF" of another type. Terms: "RB3" three
// instalments of SB, "RB2L" two of SL, "RBU" one of SU, "RBF" of SF, "RB0"
// SB without instalments, "RD" without charge.
class SpeseBancaTest : public SuAggiornamento {
protected:
    void SetUp() override
    {
        SuAggiornamento::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // inserts below would run on a fixture that is not ready.
        if (IsSkipped()) return;
        const struct {
            const char* spesa;
            const char* tipo;
            double importo;
            const char* moneta;
        } spese[] = {
            {"SB", "R", 2.0, "Euro"}, {"SL", "R", 3.0, "L."}, {"SU", "R", 5.0, "USD"}, {"SF", "F", 2.0, "Euro"}};
        // The lire figures are not the euro ones at the official rate: 2,00 at 1936,27 would be
        // 3872,54, not 4000. An expected amount thus shows which of the two fields was read.
        for (const auto& s : spese)
            MastroSpesa(s.spesa, {{"TipoAddebito", s.tipo},
                                  {"Importo", s.importo},
                                  {"ImportoLire", 4000.0},
                                  {"ImportoMax", 10.0},
                                  {"ImportoMin", 1.0},
                                  {"ImportoMaxLire", 20000.0},
                                  {"ImportoMinLire", 2000.0},
                                  {"Iva", "10"},
                                  {"Percentuale", 0.0},
                                  {"SoggRitAcc", "N"},
                                  {"Moneta", s.moneta}});
        // All five terms share PagTipo, so they differ just in the number of instalments and the
        // charge.
        const struct {
            const char* pagamento;
            int scadenze;
            const char* spesa;
        } pagamenti[] = {{"RB3", 3, "SB"}, {"RB2L", 2, "SL"}, {"RBU", 1, "SU"}, {"RBF", 1, "SF"}, {"RB0", 0, "SB"}};
        for (const auto& p : pagamenti)
            Inserisci("Pagamenti",
                      {{"Pagamento", p.pagamento}, {"PagTipo", "RB"}, {"NumScad", p.scadenze}, {"Spesa", p.spesa}});
    }
};

// A row is due when the new side is a "+" document, its account bears bank charges and its terms
// name a type "R" charge with instalments in a usable currency. The cases drop these conditions
// one at a time.
TEST_P(SpeseBancaTest, LaRigaDiSpesaSegueLeCondizioniDiPagamento)
{
    const QString cliente = QStringLiteral("06-01-000001");
    const struct {
        const char* nome;
        // Each side holds the sign ("-" for a credit note), the account, the payment terms and the
        // currency.
        LatoSpesa vecchio;
        LatoSpesa nuovo;
        // VAT code handed to the call; a blank one gives way to the charge's own, which is 10 for
        // every charge here.
        const char* iva;
        QStringList prima;  // "Riga|Spesa|Importo" rows already there
        // The amount is the charge times the instalments, while the limits stay as they are: RB3
        // gives 3 x 2,00 = 6 with 10 and 1, and in lire 3 x 4000 = 12000. SL is not converted on a
        // euro document: 2 x 3,00 = 6.
        QStringList dopo;   // "Riga|Spesa|Iva|Importo|ImportoMax|ImportoMin"
    } casi[] = {
        {"added after the last row",
         {"+", cliente, "RD", "Euro"},
         {"+", cliente, "RB3", "Euro"},
         "22",
         {"4|TR|5"},
         {"4|TR|22|5|~|~", "5|SB|22|6|10|1"}},
        {"first row", {"+", cliente, "RD", "Euro"}, {"+", cliente, "RB3", "Euro"}, "22", {}, {"1|SB|22|6|10|1"}},
        {"refreshed",
         {"+", cliente, "RB3", "Euro"},
         {"+", cliente, "RB3", "Euro"},
         "22",
         {"2|SB|99"},
         {"2|SB|22|6|10|1"}},
        {"added when the same terms lack it",
         {"+", cliente, "RB3", "Euro"},
         {"+", cliente, "RB3", "Euro"},
         "22",
         {},
         {"1|SB|22|6|10|1"}},
        {"deleted",
         {"+", cliente, "RB3", "Euro"},
         {"+", cliente, "RD", "Euro"},
         "22",
         {"1|SB|6", "2|TR|5"},
         {"2|TR|22|5|~|~"}},
        {"replaced, lire charge on a euro document",
         {"+", cliente, "RB3", "Euro"},
         {"+", cliente, "RB2L", "Euro"},
         "22",
         {"1|SB|6", "2|TR|5"},
         {"2|TR|22|5|~|~", "3|SL|22|6|10|1"}},
        {"credit note", {"-", cliente, "RD", "Euro"}, {"-", cliente, "RB3", "Euro"}, "22", {}, {}},
        {"becomes a credit note", {"+", cliente, "RB3", "Euro"}, {"-", cliente, "RB3", "Euro"}, "22", {"1|SB|6"}, {}},
        {"account without bank charges",
         {"+", "06-01-000002", "RD", "Euro"},
         {"+", "06-01-000002", "RB3", "Euro"},
         "22",
         {},
         {}},
        {"account not on file",
         {"+", "06-01-000009", "RD", "Euro"},
         {"+", "06-01-000009", "RB3", "Euro"},
         "22",
         {},
         {}},
        {"charge of another type", {"+", cliente, "RD", "Euro"}, {"+", cliente, "RBF", "Euro"}, "22", {}, {}},
        {"no instalments", {"+", cliente, "RD", "Euro"}, {"+", cliente, "RB0", "Euro"}, "22", {}, {}},
        {"dollar charge on a euro document", {"+", cliente, "RD", "Euro"}, {"+", cliente, "RBU", "Euro"}, "22", {}, {}},
        {"dollar charge on a dollar document",
         {"+", cliente, "RD", "USD"},
         {"+", cliente, "RBU", "USD"},
         "22",
         {},
         {"1|SU|22|5|10|1"}},
        {"document in lire",
         {"+", cliente, "RD", "L."},
         {"+", cliente, "RB3", "L."},
         "22",
         {},
         {"1|SB|22|12000|20000|2000"}},
        {"blank VAT code takes the charge's",
         {"+", cliente, "RD", "Euro"},
         {"+", cliente, "RB3", "Euro"},
         "  ",
         {},
         {"1|SB|10|6|10|1"}},
    };
    // Each case gets its own document number, so rows left by one do not show up in the next.
    int numRif = 1;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        for (const QString& riga : caso.prima) {
            const QStringList v = riga.split(u'|');
            // Seeded rows have a null TipoAddebito, yet "refreshed" and "deleted" expect the SB
            // row to be recognised.
            RigaSpesa(numRif, v[0].toInt(), v[1], {{"Importo", v[2].toDouble()}, {"TipoAddebito", QVariant()}});
        }
        // These start at values a successful call must overwrite, so outputs left untouched would
        // fail the checks.
        long numErrore = -1;
        QString errore = QStringLiteral("x");
        bool cambiata = false;
        SpeseBanca spese(Contesto());
        EXPECT_EQ(spese.AggSpeseBanca("FatSpese", 2024, numRif, caso.vecchio, caso.nuovo, caso.iva, numErrore, errore,
                                      &cambiata),
                  0);
        EXPECT_EQ(numErrore, 0);
        EXPECT_EQ(errore, "");
        // Row numbers matter: "refreshed" keeps number 2, where removing and adding again would
        // give 1, and "replaced" leaves a gap at 1 because the new row goes after TR's 2.
        EXPECT_EQ(Righe(QStringLiteral("SELECT Riga, Spesa, Iva, Importo, ImportoMax, ImportoMin FROM FatSpese "
                                       "WHERE Anno = 2024 AND NumRif = %1 ORDER BY Riga")
                            .arg(numRif)),
                  caso.dopo);
        // A change is expected whenever rows existed before or exist after, even for a mere
        // refresh; it is false where both lists are empty.
        EXPECT_EQ(cambiata, !(caso.prima.isEmpty() && caso.dopo.isEmpty()));
        ++numRif;
    }
}

TEST_P(SpeseBancaTest, UnaSostituzioneFallitaTieneLaVecchiaRigaESegnalaLErrore)
{
    // SB gets code 10 so that the index can be built over both rows; the new row, with code 22, is
    // then expected to clash with TR's.
    RigaSpesa(1, 1, "SB", {{"Importo", 6.0}, {"Iva", "10"}});
    RigaSpesa(1, 2, "TR", {{"Importo", 5.0}});
    // The new charge's row is refused: one row per VAT code.
    Esegui("CREATE UNIQUE INDEX SpesaUnica ON FatSpese (Anno, NumRif, Iva)");
    long numErrore = 0;
    QString errore;
    SpeseBanca spese(Contesto());
    const long esito = spese.AggSpeseBanca("FatSpese", 2024, 1, {"+", "06-01-000001", "RB3", "Euro"},
                                           {"+", "06-01-000001", "RB2L", "Euro"}, "22", numErrore, errore);
    // The same error number must come back both as the result and in numErrore.
    EXPECT_EQ(esito, 3022);
    EXPECT_EQ(numErrore, 3022);
    EXPECT_FALSE(errore.isEmpty());
    // Replacing means removing SB and adding SL: when the second step fails, the first must not
    // remain, so SB is still there with its number and amount.
    EXPECT_EQ(Righe("SELECT Riga, Spesa, Importo FROM FatSpese ORDER BY Riga"), QStringList({"1|SB|6", "2|TR|5"}));
}

// Tests written with TEST_P run only once their suite is instantiated, so both tests above depend
// on this line.
ISTANZIA_SU_MOTORE(SpeseBancaTest);

}  // namespace
