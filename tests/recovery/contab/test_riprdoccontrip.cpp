// The un-posting steps of the ledger recovery on a generated company: an
// un-posting stopped after the phase that locks its movements is finished
// by "&Esegui" as the uninterrupted run finishes it; one stopped at "0" on
// its contended path leaves no child lock of the user behind; a refusal of
// the engine is shown before the closing notice.

#include "tests/recovery/contab/aziendaripresacontab.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/sumotore.h"

#include <gtest/gtest.h>

namespace {

constexpr int kAnnoDocContRip = AziendaRipresaContab::kAnno;

// Every test builds its own AziendaRipresaContab inside its body, so the fixture holds no state
// and the tests do not depend on the order they run in.
class PassoRiprDocContRip : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        // A skip raised in SetUp keeps the test body from running, so no company is generated when
        // the engine cannot be reached.
        if (!DatabaseProva::Disponibile(GetParam())) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    }

    // A company whose printed invoices are posted in `modo`; the first of them.
    static long Contabilizzata(AziendaRipresaContab& a, const QString& modo)
    {
        a.Modo(modo, QStringLiteral("S"));
        // Read before the posting, from the list of what is still to be posted; the caller needs
        // the number to address the same invoice afterwards.
        const long numRif = a.DaContabilizzare().value(0);
        // Takes the messages of the posting and ends with this function, so the MessaggiScriptati
        // a test creates later starts without them.
        MessaggiScriptati msg;
        // False stands for a run that went to its end; the calls to Decontabilizza that name a
        // phase expect true, because they are stopped there.
        EXPECT_FALSE(a.Contabilizza());
        return numRif;
    }
    // Joined into one string, so comparing it with a single text also proves that no other message
    // was shown.
    static QString Testi(const MessaggiScriptati& msg) { return msg.Testi().join(u'|'); }
    static QString Notifica(long numRif)
    {
        return QStringLiteral("Controllare lo stato di evasione della fattura riferimento n°%1 %2")
            .arg(numRif)
            .arg(kAnnoDocContRip);
    }
};

TEST_P(PassoRiprDocContRip, EseguiDopoIlBloccoDeiMovimentiFinisceComeIlRunIntero)
{
    // Each mode is stopped at its own phase: mode "A" at "7" and mode "D" at "9".
    for (const auto& [modo, fase] : {std::pair{"A", "7"}, std::pair{"D", "9"}}) {
        SCOPED_TRACE(modo);
        Istantanea atteso;
        {
            // The company of the uninterrupted run ends with this scope, before the second one is
            // built; only its snapshot `atteso` is kept.
            AziendaRipresaContab intero(GetParam());
            const long numRif = Contabilizzata(intero, QString::fromLatin1(modo));
            MessaggiScriptati msg;
            EXPECT_FALSE(intero.Decontabilizza(numRif));
            atteso = intero.Foto();
        }
        // A second company generated and posted in the same way, not a copy of the first: the
        // comparison below holds only as long as generation and posting give the same rows both
        // times.
        AziendaRipresaContab a(GetParam());
        const long numRif = Contabilizzata(a, QString::fromLatin1(modo));
        {
            MessaggiScriptati msg;
            ASSERT_TRUE(a.Decontabilizza(numRif, QString::fromLatin1(fase)));
        }
        // The job must stand at the phase where it was stopped, or the recovery below would be
        // tried from another point than the one meant.
        EXPECT_EQ(a.Fase(numRif, QStringLiteral("7")).toStdString(), fase);
        MessaggiScriptati msg;
        msg.Rispondi(1);
        EXPECT_EQ(a.Recupera(QStringLiteral("7"), QString::fromLatin1(fase), kAnnoDocContRip, numRif), 0);
        EXPECT_EQ(msg.Testi().first(), QStringLiteral("Continuo con la decontabilizzazione della fattura?"));
        EXPECT_EQ(msg.Ultimo().testo, Notifica(numRif));
        const Istantanea ottenuto = a.Foto();
        QStringList cambiate = TabelleCambiate(atteso, ottenuto);
        // A difference in parametrimenu is tolerated; in the other tables a single difference from
        // the uninterrupted run fails the test.
        cambiate.removeAll(QStringLiteral("parametrimenu"));
        EXPECT_TRUE(cambiate.isEmpty()) << cambiate.join(u',').toStdString();
        // "S" shows that the un-posting was completed; the tests where it does not go through
        // expect "C" here.
        EXPECT_EQ(a.Valore(QStringLiteral("SELECT Stato FROM FatTest WHERE Anno = %1 AND NumRif = %2")
                               .arg(kAnnoDocContRip)
                               .arg(numRif))
                      .toString(),
                  QStringLiteral("S"));
    }
}

TEST_P(PassoRiprDocContRip, AllaFaseZeroVannoIBlocchiFigliDellUtenteTransitoEContabili)
{
    AziendaRipresaContab a(GetParam());
    // The apostrophe is deliberate: a recovery that pasted the user's name unescaped into its SQL
    // would fail on it or miss his rows. It is set before the posting, so the whole job runs under
    // this user.
    a.Menu().utente = QStringLiteral("D'Amico");
    const long numRif = Contabilizzata(a, QStringLiteral("D"));
    const QList<QVariant> movimenti =
        a.Colonna(QStringLiteral("SELECT NumReg FROM MovPnTes WHERE AnnoFat = %1 AND NumRifFat = %2 ORDER BY NumReg")
                      .arg(kAnnoDocContRip)
                      .arg(numRif));
    // first() is called on this list below, and on an empty list its behaviour is undefined.
    ASSERT_FALSE(movimenti.isEmpty());
    // Someone else holds the ledger registration: the un-posting takes the
    // invoice's row alone, at "0", and stops there.
    const QString figlio = QStringLiteral(
        "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, PadreTipo, PadreAnno, PadreNumReg) "
        "VALUES ('%1', %2, %3, '%4', '0', '7', 'F', %2, %5)");
    // Each arg() fills the lowest marker left wherever it occurs, so the year given once goes to
    // both Anno and PadreAnno, and the last value, the invoice number, becomes PadreNumReg.
    a.Esegui(figlio.arg(QStringLiteral("C"))
                 .arg(kAnnoDocContRip)
                 .arg(movimenti.first().toLongLong())
                 .arg("LUCIA")
                 .arg(numRif));
    {
        MessaggiScriptati msg;
        ASSERT_TRUE(a.Decontabilizza(numRif, QStringLiteral("0")));
    }
    // What the contended path had taken for this user before the kill.
    a.Esegui(figlio.arg(QStringLiteral("C")).arg(kAnnoDocContRip).arg(9001).arg("D''Amico").arg(numRif));
    // With the row above, 9001 (C) and 9002 (T) belong to D'Amico and must go, while 9003 (T) is
    // LUCIA's under the same invoice and must stay. The apostrophe is doubled because the value is
    // pasted between SQL quotes; it is stored as a single one.
    a.Esegui(figlio.arg(QStringLiteral("T")).arg(kAnnoDocContRip).arg(9002).arg("D''Amico").arg(numRif));
    a.Esegui(figlio.arg(QStringLiteral("T")).arg(kAnnoDocContRip).arg(9003).arg("LUCIA").arg(numRif));
    EXPECT_EQ(a.Fase(numRif, QStringLiteral("7")).toStdString(), "0");
    MessaggiScriptati msg;
    // No answer is scripted, since at "0" the recovery asks nothing: the check on the texts below
    // allows the closing notice alone.
    EXPECT_EQ(a.Recupera(QStringLiteral("7"), QStringLiteral("0"), kAnnoDocContRip, numRif), 0);
    EXPECT_EQ(Testi(msg), Notifica(numRif));
    QStringList rimasti;
    for (const QVariant& r : a.Colonna(QStringLiteral("SELECT Tipo || '/' || NumReg || '/' || Utente FROM LockGest "
                                                      "ORDER BY Tipo, NumReg")))
        rimasti << r.toString();
    // The query has no filter, so this list also proves that the invoice's own row of type F has
    // left the journal.
    EXPECT_EQ(rimasti, QStringList({QStringLiteral("C/%1/LUCIA").arg(movimenti.first().toLongLong()),
                                    QStringLiteral("T/9003/LUCIA")}));
    // Still "C": from "0" the recovery gives back the locks and does not un-post the invoice.
    EXPECT_EQ(a.Valore(QStringLiteral("SELECT Stato FROM FatTest WHERE Anno = %1 AND NumRif = %2")
                           .arg(kAnnoDocContRip)
                           .arg(numRif))
                  .toString(),
              QStringLiteral("C"));
}

TEST_P(PassoRiprDocContRip, IlRifiutoDelMotoreSiMostraPrimaDellAvviso)
{
    AziendaRipresaContab a(GetParam());
    const long numRif = Contabilizzata(a, QStringLiteral("D"));
    {
        MessaggiScriptati msg;
        ASSERT_TRUE(a.Decontabilizza(numRif, QStringLiteral("9")));
    }
    // The ledger registration was printed in the journal meanwhile.
    a.Esegui(QStringLiteral("UPDATE MovPnTes SET StatoGio = 'S' WHERE AnnoFat = %1 AND NumRifFat = %2")
                 .arg(kAnnoDocContRip)
                 .arg(numRif));
    MessaggiScriptati msg;
    msg.Rispondi(1);
    EXPECT_EQ(a.Recupera(QStringLiteral("7"), QStringLiteral("9"), kAnnoDocContRip, numRif), 0);
    // Question, refusal and notice, in this order. It is an ASSERT because the checks below index
    // the second and third text.
    ASSERT_EQ(msg.Testi().size(), 3) << Testi(msg).toStdString();
    EXPECT_TRUE(msg.Testi()[1].contains(
        QStringLiteral(" non è ripristinabile a causa di movimenti di prima nota o IVA stampati")))
        << msg.Testi()[1].toStdString();
    EXPECT_EQ(msg.Testi()[2], Notifica(numRif));
    // The refused un-posting leaves the invoice as it was after the posting.
    EXPECT_EQ(a.Valore(QStringLiteral("SELECT Stato FROM FatTest WHERE Anno = %1 AND NumRif = %2")
                           .arg(kAnnoDocContRip)
                           .arg(numRif))
                  .toString(),
              QStringLiteral("C"));
}

TEST_P(PassoRiprDocContRip, InAnnoContabileChiusoIlLavoroResta)
{
    AziendaRipresaContab a(GetParam());
    const long numRif = Contabilizzata(a, QStringLiteral("A"));
    {
        MessaggiScriptati msg;
        ASSERT_TRUE(a.Decontabilizza(numRif, QStringLiteral("7")));
    }
    // The accounting period moves to the year after the invoice's, with start, end and current
    // year changed together so that they agree. This comes after the stop, so the un-posting
    // itself still reached "7" under the old period.
    a.Menu().parametri.insert(QStringLiteral("CoGe.DataInizCont"), QStringLiteral("01/01/%1").arg(kAnnoDocContRip + 1));
    a.Menu().parametri.insert(QStringLiteral("CoGe.DataFineCont"), QStringLiteral("31/12/%1").arg(kAnnoDocContRip + 1));
    a.Menu().parametri.insert(QStringLiteral("CoGe.AnnoCorr"), QString::number(kAnnoDocContRip + 1));
    MessaggiScriptati msg;
    msg.Rispondi(1);
    EXPECT_EQ(a.Recupera(QStringLiteral("7"), QStringLiteral("7"), kAnnoDocContRip, numRif), 0);
    // Only the presence of the refusal is checked, not its place among the messages.
    EXPECT_TRUE(msg.Testi().contains(QStringLiteral("Fattura di anno contabile chiuso: impossibile decontabilizzare")))
        << Testi(msg).toStdString();
    // The journal row stays at "7", so the job can still be recovered later.
    EXPECT_EQ(a.Fase(numRif, QStringLiteral("7")).toStdString(), "7");
}

// One engine only, fixed when the executable is built through CARDELLO_MOTORE_PROVA.
INSTANTIATE_TEST_SUITE_P(Motore, PassoRiprDocContRip, ::testing::Values(CARDELLO_MOTORE_PROVA), NomeParametroMotore);

}  // namespace
