// The load step of the ledger recovery on a generated company: a transit
// movement under an interrupted load is transferred as the ledger transfer
// transfers it; a second run finds it in the ledger and only frees the row;
// a transfer that fails keeps the row and shows why; "Sblocco
// trasferimento" frees the row and leaves the movement in transit.

#include "jobs/recovery/run/motoricontab.h"
#include "tests/recovery/contab/aziendaripresacontab.h"
#include "tests/support/guastoiniettato.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/sumotore.h"

#include <gtest/gtest.h>

namespace {

constexpr int kAnnoMovConFat = AziendaRipresaContab::kAnno;

// Each test gets its own generated company whose invoices are already posted to transit. m_numReg
// is the registration that the tests lock with Blocca, recover with Recupera and then compare
// through whole-company snapshots.
class PassoRiprContabMovConFat : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        // The skip returns before m_a is filled; a skipped SetUp keeps the test body from running,
        // so no test dereferences the null pointer.
        if (!DatabaseProva::Disponibile(GetParam())) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
        m_a = std::make_unique<AziendaRipresaContab>(GetParam());
        m_numReg = Transito(*m_a);
    }

    // Posts the invoices in mode "A" and gives the number of the first one's
    // main transit registration.
    static long Transito(AziendaRipresaContab& a)
    {
        a.Modo(QStringLiteral("A"), QStringLiteral("N"));
        // Read before the posting, while the invoice is still in the list of those to post.
        const long numRif = a.DaContabilizzare().value(0);
        MessaggiScriptati msg;
        EXPECT_FALSE(a.Contabilizza());
        // An invoice can have several transit registrations; the IvaPerCassa condition picks the
        // main one. A null result converts to 0, which the first test rejects before using the
        // number.
        return a
            .Valore(QStringLiteral("SELECT NumReg FROM MovPnTesFatt WHERE AnnoFat = %1 AND NumRifFat = %2 AND "
                                   "IvaPerCassa IS NOT NULL")
                        .arg(kAnnoMovConFat)
                        .arg(numRif))
            .toLongLong();
    }
    void Blocca()
    {
        // The row carries the transit registration's number, not the invoice's, and job 'A', the
        // code the tests then hand to Recupera.
        m_a->Esegui(QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) VALUES ('T', "
                                   "%1, %2, 'prova', '0', 'A')")
                        .arg(kAnnoMovConFat)
                        .arg(m_numReg));
    }
    long Righe(const char* tabella)
    {
        // m_numReg is a transit number, so the count has meaning for the transit tables only: in
        // the ledger the movement may have another number.
        return m_a
            ->Valore(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Anno = %2 AND NumReg = %3")
                         .arg(QLatin1String(tabella))
                         .arg(kAnnoMovConFat)
                         .arg(m_numReg))
            .toLongLong();
    }
    static void Uguali(const Istantanea& atteso, const Istantanea& ottenuto)
    {
        QStringList cambiate = TabelleCambiate(atteso, ottenuto);
        // This table names the company's own file, so it differs between two companies even when
        // their ledgers agree.
        cambiate.removeAll(QStringLiteral("parametrimenu"));
        EXPECT_TRUE(cambiate.isEmpty()) << cambiate.join(u',').toStdString();
    }

    std::unique_ptr<AziendaRipresaContab> m_a;
    long m_numReg = 0;
};

TEST_P(PassoRiprContabMovConFat, EseguiTrasferisceComeIlTrasferimentoEUnaSecondaVoltaSoloSblocca)
{
    ASSERT_GT(m_numReg, 0);
    Istantanea atteso;
    {
        AziendaRipresaContab diretta(GetParam());
        // The expected state comes from a second company, so both must give the movement the same
        // number or the snapshots would differ for that alone.
        EXPECT_EQ(Transito(diretta), m_numReg);
        const EsitoCaricamento esito = CaricaMovimentoTransito(diretta.Contesto(), kAnnoMovConFat, m_numReg);
        EXPECT_EQ(esito.errori, 0);
        atteso = diretta.Foto();
    }
    Blocca();
    {
        MessaggiScriptati msg;
        msg.Rispondi(1);
        EXPECT_EQ(m_a->Recupera(QStringLiteral("A"), QStringLiteral("0"), kAnnoMovConFat, m_numReg), 0);
        ASSERT_EQ(msg.Testi().size(), 2);
        // Read after the recovery, when the highest ledger number of the year is that of the
        // movement just transferred.
        const long numCont =
            m_a->Valore(QStringLiteral("SELECT MAX(NumReg) FROM MovPnTes WHERE Anno = %1").arg(kAnnoMovConFat))
                .toLongLong();
        EXPECT_EQ(msg.Testi().last(), QStringLiteral("Controllare lo stato della registrazione in prima nota n°%1 %2")
                                          .arg(numCont)
                                          .arg(kAnnoMovConFat));
    }
    // Counts can't be negative, so a zero sum means that both header and details have left
    // transit.
    EXPECT_EQ(Righe("MovPnTesFatt") + Righe("MovPnDettFatt"), 0);
    EXPECT_EQ(m_a->Sbilanciate(), 0);
    Uguali(atteso, m_a->Foto());

    // Killed after the transfer's commit, before the row went: run again.
    Blocca();
    MessaggiScriptati msg;
    msg.Rispondi(1);
    // The job code is passed in lower case while the row holds 'A': both must reach the same step.
    EXPECT_EQ(m_a->Recupera(QStringLiteral("a"), QStringLiteral("0"), kAnnoMovConFat, m_numReg), 0);
    // Nothing is transferred this time, so the closing message has 0 for both number and year.
    EXPECT_EQ(msg.Testi().last(), QStringLiteral("Controllare lo stato della registrazione in prima nota n°0 0"));
    // The same snapshot as after the first run: a second ledger entry for the movement would show
    // here.
    Uguali(atteso, m_a->Foto());
}

TEST_P(PassoRiprContabMovConFat, UnTrasferimentoFallitoTieneIlBloccoEMostraLErrore)
{
    Blocca();
    // Taken after Blocca, so the lock row is part of the state that must survive the failure.
    const Istantanea prima = m_a->Foto();
    MessaggiScriptati msg;
    msg.Rispondi(1);
    {
        // The condition 1 = 1 holds for every row, so the first insert into the ledger details
        // fails. The inner block ends the fault before the company is compared.
        GuastoIniettato guasto(m_a->Prova().Db(), m_a->Prova().Conn(), QStringLiteral("MovPnDett"),
                               QStringLiteral("INSERT"), QStringLiteral("1 = 1"));
        EXPECT_EQ(m_a->Recupera(QStringLiteral("A"), QStringLiteral("0"), kAnnoMovConFat, m_numReg), 0);
    }
    ASSERT_EQ(msg.Testi().size(), 2);
    // Only the fixed start of the error is checked, as the number and text after it can vary with
    // the database engine.
    EXPECT_TRUE(msg.Testi().last().contains(QStringLiteral("(ContabMovPn) Errore n°")))
        << msg.Testi().last().toStdString();
    Uguali(prima, m_a->Foto());
}

TEST_P(PassoRiprContabMovConFat, SbloccoTrasferimentoLasciaIlMovimentoInTransito)
{
    // Taken before Blocca, unlike in the failed transfer: here the lock row has to be gone at the
    // end.
    const Istantanea prima = m_a->Foto();
    Blocca();
    MessaggiScriptati msg;
    msg.Rispondi(2);
    // The phase passed is "7" although the row holds '0'; the release must work all the same.
    EXPECT_EQ(m_a->Recupera(QStringLiteral("A"), QStringLiteral("7"), kAnnoMovConFat, m_numReg), 0);
    EXPECT_EQ(msg.Testi(), QStringList{QStringLiteral("Continuo con la contabilizzazione della fattura?")});
    Uguali(prima, m_a->Foto());
    // Equal snapshots would also pass for a movement with no details, so this shows that there
    // were rows to keep.
    EXPECT_GT(Righe("MovPnDettFatt"), 0);
}

INSTANTIATE_TEST_SUITE_P(Motore, PassoRiprContabMovConFat, ::testing::Values(CARDELLO_MOTORE_PROVA),
                         NomeParametroMotore);

}  // namespace
