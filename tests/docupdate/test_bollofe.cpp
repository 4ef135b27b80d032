/*
 * Checks the stamp-duty marker and amount that AggBolloFe writes on the e-invoice row of an
 * invoice: set, cleared, or put on a row created for the purpose. Each case is read back from
 * FatTestFe as text, and the message service shows whether the user was told of a failure.
 */
#include "engines/docupdate/aggbollofe.h"
#include "tests/docupdate/fixturedocupdate.h"

namespace {

using BolloFe = SuAggiornamento;

TEST_P(BolloFe, IndicatoreScrittoOCancellatoERigaAggiuntaConLaSolaChiave)
{
    // Invoices 2, 3 and 4 already have a row, 1 and 5 do not. The CIG on invoice 2 shows whether
    // an update spoils other columns.
    Inserisci(
        "FatTestFe",
        {{"Anno", 2024}, {"NumRif", 2}, {"FENumeroBollo", "SI"}, {"FEImportoBollo", 2.0}, {"FEOrdAcqCIG", "CIG2"}});
    Inserisci("FatTestFe", {{"Anno", 2024}, {"NumRif", 3}, {"FENumeroBollo", "SI"}, {"FEImportoBollo", 2.0}});
    Inserisci("FatTestFe", {{"Anno", 2024}, {"NumRif", 4}, {"FENumeroBollo", "SI"}, {"FEImportoBollo", 2.0}});
    // In the expected text a cleared marker is an empty string, while a cleared amount is Null,
    // "~". Case 5 shows that the row is added even when there is no duty to write.
    const struct {
        int numRif;
        const char* flag;
        double importo;
        const char* atteso;
    } casi[] = {
        {1, "S", 2.0, "1|SI|2|~"},        // no row yet: key and marker only
        {2, "s", -2.5, "2|SI|2.5|CIG2"},  // amount without its sign, the other columns kept
        {3, "S", 0.000000001, "3||~|~"},  // zero at eight decimals
        {4, "N", 2.0, "4||~|~"},          // no stamp duty on the invoice
        {5, "S", 0.0, "5||~|~"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.numRif);
        EXPECT_TRUE(AggBolloFe(Contesto(), 2024, caso.numRif, caso.flag, caso.importo));
        EXPECT_EQ(Valore(QStringLiteral("SELECT NumRif, FENumeroBollo, FEImportoBollo, FEOrdAcqCIG FROM FatTestFe "
                                        "WHERE Anno = 2024 AND NumRif = %1")
                             .arg(caso.numRif)),
                  caso.atteso);
    }
    EXPECT_TRUE(m_messaggi.Mostrati().isEmpty());
}

TEST_P(BolloFe, UnFallimentoVieneMostratoESegnalato)
{
    // With the table gone the write must fail: the error is shown once and comes back as false,
    // not as an exception.
    Esegui("DROP TABLE FatTestFe");
    EXPECT_FALSE(AggBolloFe(Contesto(), 2024, 1, "S", 2.0));
    ASSERT_EQ(m_messaggi.Mostrati().size(), 1);
    EXPECT_EQ(m_messaggi.Ultimo().pulsanti, QStringList({"&Ok"}));
}

ISTANZIA_SU_MOTORE(BolloFe);

}  // namespace
