/*
 * Checks how an interrupted print, or an interrupted undo of one, is resumed for invoices, summary
 * invoices and DDTs. A test usually prints a document for real, sets its header or commissions
 * back to where the job is meant to have stopped, writes the matching lock rows and then runs the
 * recovery with scripted answers. Job code "F" or "D" on a lock resumes the print, while "2" for
 * an invoice and "1" for a DDT resume the undo. Results are read from the header, the commissions,
 * the journal and, where nothing else may change, from snapshots of the tables.
 */
#include "jobs/recovery/run/elencogiornale.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"
#include "tests/recovery/corsaripristino.h"
#include "tests/recovery/fixturestampa.h"
#include "tests/recovery/programmastampa.h"
#include "tests/support/guastoiniettato.h"

namespace {

// The company of fixturestampa.h: invoice 1 with its own movement, summary
// invoice 2 made from DDTs 1 and 2 (movements 1 and 2), DDT 3 with its own
// movement; agent T1 on every invoice.
class PassiStampa : public SuStampa {
protected:
    // A journal row; `padre` "F/2" or "D/3" names its parent.
    void Lock(const QString& tipo, long numero, const QString& stato, const QString& gestione,
              const QString& padre = QString(), const QString& utente = QStringLiteral("DEMO"))
    {
        // An empty parent splits into a single empty element, so p[1] exists only when a parent is
        // given; the conditions below read it in that case alone.
        const QStringList p = padre.split(u'/');
        // The template already has the quotes, so the outer pair is cut from the escaped user name
        // and the inner doubling stays: D'Angelo is escaped as 'D''Angelo' and goes in as
        // D''Angelo.
        Esegui(QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, PadreTipo, "
                              "PadreAnno, PadreNumReg) VALUES ('%1', 2024, %2, '%3', '%4', '%5', %6, %7, %8)")
                   .arg(tipo)
                   .arg(numero)
                   .arg(UtilComuni::ValoreSql(utente, TipoTesto).mid(1).chopped(1), stato, gestione)
                   .arg(padre.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(p[0]))
                   .arg(padre.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("2024"))
                   .arg(padre.isEmpty() ? QStringLiteral("NULL") : p[1]));
    }
    // A return of 0 does not prove that the job was completed: failed commissions and a movement
    // held by another user also give 0, with the lock still there. Check the journal and the
    // header too.
    int Ripristina(DialogoRipristino dialogo, const QString& tipo, long numero)
    {
        return EseguiRipristino(Contesto(), dialogo, tipo, 2024, numero);
    }
    int Fattura(long numero) { return Ripristina(DialogoRipristino::Fatture, QStringLiteral("F"), numero); }
    int Ddt(long numero) { return Ripristina(DialogoRipristino::Ddt, QStringLiteral("D"), numero); }
    QStringList Giornale() { return Righe("SELECT Tipo, NumReg, Stato, Gestione FROM LockGest ORDER BY Tipo, NumReg"); }
    // Gives "Stato|AnnoMovim|NumMovim", with "~" for a null. A printed header starts with "S|";
    // one that is not printed and has no movement reads "~|0|0".
    QString StatoTestata(const QString& tabella, long numero)
    {
        return Valore(
            QStringLiteral("SELECT Stato, AnnoMovim, NumMovim FROM %1 WHERE NumRif = %2").arg(tabella).arg(numero));
    }
    QStringList Provvigioni() { return Righe("SELECT Agente, NumDoc FROM FattProvTes ORDER BY Agente, NumDoc"); }
    // Invoice `numero` printed, then taken back to the journal at `fase`: not
    // printed, its commissions gone unless `conProvvigioni`.
    void StampataFinoA(long numero, const QString& fase, bool conProvvigioni)
    {
        // The real print also posts the movement, and the lines below leave that posting in place;
        // only the header state, and if asked the commissions, are taken back.
        StampaFattura(Contesto(), 2024, int32_t(numero));
        Esegui(QStringLiteral("UPDATE FatTest SET Stato = NULL WHERE NumRif = %1").arg(numero));
        if (!conProvvigioni) {
            // Empties the commissions of all invoices, not just those of `numero`.
            Esegui("DELETE FROM FattProvDett");
            Esegui("DELETE FROM FattProvTes");
        }
        Lock("F", numero, fase, "F");
    }
    // The table name starts with a digit, so it is written through the dialect and not bare.
    QString RigheDdt() { return SqlDialetto::NomeSql(DialettoDb(), QStringLiteral("0_RigheDdt")); }
};

TEST_P(PassiStampa, AnnullaAllaDomandaNonCambiaNulla)
{
    Lock("F", 1, "5", "F");
    // Taken after the lock is written, so the comparison also proves that the lock is still there,
    // unchanged.
    const Istantanea prima = Foto();
    m_messaggi->Rispondi(2);
    EXPECT_EQ(Fattura(1), 1);
    EXPECT_EQ(m_messaggi->Testi(), QStringList({"Annullo l'aggiornamento della Fattura"}));
    EXPECT_EQ(m_messaggi->Mostrati().first().pulsanti, QStringList({"&Esegui", "&Annulla"}));
    EXPECT_EQ(Foto(), prima);
}

// At "F" only the header is left to do, so nothing is asked. The child lock on movement 9 is
// released with the parent's, and the commissions already made are not created twice.
TEST_P(PassiStampa, FaseFNonChiedeNullaStampaLaTestataELiberaIFigliRimasti)
{
    StampataFinoA(1, "F", true);
    Lock("M", 9, "3", "F", "F/1");
    EXPECT_EQ(Fattura(1), 0);
    EXPECT_TRUE(m_messaggi->Testi().isEmpty());
    EXPECT_TRUE(Giornale().isEmpty());
    EXPECT_TRUE(StatoTestata("FatTest", 1).startsWith("S|"));
    EXPECT_EQ(Provvigioni(), QStringList({"T1|1"}));
}

// Stopped at "3" after the posting, which released the movement's lock, and
// before the commissions: the movement is not posted again, the commissions
// and the header are done.
TEST_P(PassiStampa, Fase3ConMovimentoGiaRegistratoESenzaIlSuoLockFinisceSenzaRegistrareDiNuovo)
{
    // Both documents are prepared before the snapshot and recovered one after the other, so a
    // single comparison at the end covers the two.
    StampataFinoA(1, "3", false);
    StampaDdt(Contesto(), 2024, 3);
    Esegui("UPDATE DdtTest SET Stato = NULL WHERE NumRif = 3");
    Lock("D", 3, "3", "D");
    const Istantanea prima = Foto();
    for (const bool fattura : {true, false}) {
        SCOPED_TRACE(fattura);
        m_messaggi->Rispondi(1);
        EXPECT_EQ(fattura ? Fattura(1) : Ddt(3), 0);
        EXPECT_EQ(m_messaggi->Ultimo().testo, fattura ? "Completo l'aggiornamento dei dettagli della Fattura? "
                                                      : "Completo l'aggiornamento dei dettagli del DDT? ");
        EXPECT_TRUE(StatoTestata(fattura ? "FatTest" : "DdtTest", fattura ? 1 : 3).startsWith("S|"));
    }
    EXPECT_TRUE(Giornale().isEmpty());
    EXPECT_EQ(Provvigioni(), QStringList({"T1|1"}));
    // No movement table is in the list: this is what proves that nothing was posted a second time.
    EXPECT_EQ(TabelleCambiate(prima, Foto()),
              QStringList({"ddttest", "fattest", "fattprovdett", "fattprovtes", "lockgest"}));
}

TEST_P(PassiStampa, ProvvigioniFalliteAvvisanoETengonoLock)
{
    StampataFinoA(1, "E", false);
    // Set up after StampataFinoA, whose print has to insert commissions itself. The condition 1 =
    // 1 makes the fault hit every insert.
    GuastoIniettato guasto(Db(), Conn(), QStringLiteral("FattProvTes"), QStringLiteral("INSERT"),
                           QStringLiteral("1 = 1"));
    m_messaggi->Rispondi(1);
    EXPECT_EQ(Fattura(1), 0);
    EXPECT_EQ(m_messaggi->Testi().first(), "Completo la creazione delle provvigioni? ");
    EXPECT_TRUE(m_messaggi->Ultimo().testo.startsWith("Errore nella creazione delle provvigioni\r\n"));
    // The failure is only reported: the lock stays at "E" and the header stays unprinted, so the
    // job can be resumed from the same point.
    EXPECT_EQ(Giornale(), QStringList({"F|1|E|F"}));
    EXPECT_TRUE(StatoTestata("FatTest", 1).startsWith("~|"));
    EXPECT_TRUE(Provvigioni().isEmpty());
}

TEST_P(PassiStampa, RiepilogativaConDdtCancellatoOSenzaDdtAvvisaENonCambiaNulla)
{
    for (const bool restauro : {false, true}) {
        SCOPED_TRACE(restauro);
        // Each case ends with its locks still in place, so they are cleared before the next one.
        Esegui("DELETE FROM LockGest");
        Lock("F", 2, "C", restauro ? "2" : "F");
        Lock("M", 1, "0", restauro ? "2" : "F", "F/2");
        Lock("M", 7, "3", restauro ? "2" : "F", "F/2");  // a movement of a DDT no longer linked
        const Istantanea prima = Foto();
        // The run stops with 1 before writing anything. The table named in the message depends on
        // the direction: MovTesta when resuming the print, DdtTest when undoing it.
        EXPECT_EQ(Fattura(2), 1);
        EXPECT_EQ(m_messaggi->Ultimo().testo, restauro ? "Non trovo DdtTest in elaborazione. In RiprDocAggMovCol"
                                                       : "Non trovo MovTesta in elaborazione. In RiprDocAggMovCol");
        EXPECT_EQ(Foto(), prima);
    }
}

// The invoice is at "C" but no movement has a lock any more, so the movements count as done and
// the run goes straight on to commissions and header.
TEST_P(PassiStampa, RiepilogativaConTuttiIMovimentiFinitiFaSoloProvvigioniETestata)
{
    StampaFattura(Contesto(), 2024, 2);
    Esegui("UPDATE FatTest SET Stato = NULL WHERE NumRif = 2");
    Esegui("DELETE FROM FattProvDett");
    Esegui("DELETE FROM FattProvTes");
    const Istantanea movimenti = Foto();
    Lock("F", 2, "C", "F");
    m_messaggi->Rispondi(1);
    EXPECT_EQ(Fattura(2), 0);
    EXPECT_EQ(Provvigioni(), QStringList({"T1|2"}));
    EXPECT_TRUE(StatoTestata("FatTest", 2).startsWith("S|"));
    // The movement rows must match those of the complete print, or a posting was repeated.
    EXPECT_EQ(Foto().value("movmagdett"), movimenti.value("movmagdett"));
    EXPECT_TRUE(Giornale().isEmpty());
}

TEST_P(PassiStampa, MovimentoBloccatoDaUnAltroUtenteFermaLaRipresa)
{
    // Movement 1 belongs to another user and movement 2 could be resumed, yet neither lock moves
    // and the invoice is not marked as printed.
    Lock("F", 2, "C", "F");
    Lock("M", 1, "3", "F", "F/2", QStringLiteral("D'Angelo"));
    Lock("M", 2, "0", "F", "F/2");
    m_messaggi->Rispondi(1);
    const QStringList giornale = Giornale();
    EXPECT_EQ(Fattura(2), 0);
    EXPECT_TRUE(m_messaggi->Testi().join(u'\n').contains("in uso da D'Angelo"));
    EXPECT_EQ(Giornale(), giornale);
    EXPECT_TRUE(StatoTestata("FatTest", 2).startsWith("~|"));
}

TEST_P(PassiStampa, LockCancellatoNelFrattempoDettoDalLettore)
{
    Lock("F", 1, "F", "F");
    // The steps are called by hand here, because the lock has to vanish between the reading of the
    // list and the step.
    const QList<RigaGiornale> righe = LeggiElenco(Contesto(), ElencoFatture(Contesto()));
    ASSERT_EQ(righe.size(), 1);
    AvanzamentoNullo avanzamento;
    RecDat gestRs;
    StatoRipristino stato(DialogoRipristino::Fatture, Contesto(), avanzamento, gestRs);
    PreparaCorsa(stato, righe[0]);
    Esegui("DELETE FROM LockGest");  // another workstation finished the job
    EseguiPasso(stato);
    // Called even though the step ended with 1: closing must not mark the header as printed in
    // that case.
    ChiudiTestata(stato);
    EXPECT_EQ(stato.miEsitoPasso, 1);
    EXPECT_EQ(m_messaggi->Ultimo().testo, "La Fattura è già stata sbloccata");
    EXPECT_TRUE(StatoTestata("FatTest", 1).startsWith("~|"));
}

TEST_P(PassiStampa, RipristinoFaseGCancellaLeProvvigioniDelSoloAgenteConLaSuaTestataELaTestataGiaSparitaNonFerma)
{
    // Both invoices carry commissions of agent T1, so a deletion by agent alone would also take
    // those of invoice 2.
    StampaFattura(Contesto(), 2024, 1);
    StampaFattura(Contesto(), 2024, 2);
    // The commission header of invoice 1 carries a lock row of its own.
    const QString idTest = Valore("SELECT IdTest FROM FattProvTes WHERE NumDoc = 1");
    // This lock is keyed by the IdTest of the commission header with year 0, not by the invoice;
    // it must disappear along with that header.
    Esegui(QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) VALUES ('V', 0, %1, "
                          "'DEMO', '6', '2')")
               .arg(idTest));
    Lock("F", 1, "G", "2");
    m_messaggi->Rispondi(1);
    EXPECT_EQ(Fattura(1), 0);
    EXPECT_EQ(m_messaggi->Testi(),
              QStringList({"Completo il ripristino dalla stampa della Fattura (Cancellazione provvigioni)"}));
    EXPECT_EQ(Provvigioni(), QStringList({"T1|2"}));
    EXPECT_TRUE(Giornale().isEmpty()) << Giornale().join(u' ').toStdString()
                                      << m_messaggi->Testi().join(u' ').toStdString();
    EXPECT_EQ(StatoTestata("FatTest", 1), "~|0|0");
    // Run again at "G" with the headers already gone: nothing stops it.
    Lock("F", 1, "G", "2");
    m_messaggi->Rispondi(1);
    EXPECT_EQ(Fattura(1), 0);
    EXPECT_TRUE(Giornale().isEmpty());
}

TEST_P(PassiStampa, RipristinoDdtConDueMovimentiTieneStampatoEAzzeraIlRientro)
{
    StampaDdt(Contesto(), 2024, 3);
    // The number is assigned by the print, so it is read back here to write its lock.
    const QString mov = Valore("SELECT NumMovim FROM DdtTest WHERE NumRif = 3");
    // A return movement besides the DDT's own, both locked by the restore.
    Esegui(QStringLiteral("INSERT INTO MovMagTes (Anno, NumReg, MagCausale) VALUES (2024, 50, 'SCA')"));
    Esegui("UPDATE DdtTest SET AnnoMovimRientro = 2024, NumMovimRientro = 50 WHERE NumRif = 3");
    Lock("D", 3, "1", "1");
    Lock("M", mov.toLong(), "0", "1", "D/3");
    Lock("M", 50, "0", "1", "D/3");
    m_messaggi->Rispondi(1);
    EXPECT_EQ(Ddt(3), 0);
    // With a return movement the DDT stays "S" and only the return reference is zeroed. An undo
    // with the DDT's own movement alone ends instead at "~|0|0", as in the last test.
    EXPECT_EQ(Valore("SELECT Stato, NumMovimRientro, AnnoMovimRientro FROM DdtTest WHERE NumRif = 3"), "S|0|0");
    EXPECT_TRUE(Giornale().isEmpty());
    // Both movements are deleted, the DDT's own and the return one.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM MovMagTes WHERE NumReg IN (50, " + mov + ")"), "0");
    // Resumed at "4", with the locks gone, the header's return movement decides.
    Esegui("UPDATE DdtTest SET AnnoMovimRientro = 2024, NumMovimRientro = 51 WHERE NumRif = 3");
    // No movement lock is written this time: the return number 51 in the header is enough to keep
    // "S" and to have the reference zeroed.
    Lock("D", 3, "4", "1");
    m_messaggi->Rispondi(1);
    EXPECT_EQ(Ddt(3), 0);
    EXPECT_EQ(Valore("SELECT Stato, NumMovimRientro FROM DdtTest WHERE NumRif = 3"), "S|0");
}

TEST_P(PassiStampa, RipristinoDdtSenzaTabellaDeiLottiSiFermaColLock)
{
    m_menu.parametri.insert(QStringLiteral("Personal.DDT.§RicPartLotti"), QStringLiteral("S"));
    StampaDdt(Contesto(), 2024, 3);
    // Dropped after the print, so that only the undo meets the missing table.
    Esegui(QStringLiteral("DROP TABLE %1").arg(RigheDdt()));
    const QString mov = Valore("SELECT NumMovim FROM DdtTest WHERE NumRif = 3");
    Lock("D", 3, "1", "1");
    Lock("M", mov.toLong(), "0", "1", "D/3");
    const Istantanea prima = Foto();
    m_messaggi->Rispondi(1);
    EXPECT_EQ(Ddt(3), 1);
    EXPECT_TRUE(m_messaggi->Ultimo().testo.startsWith("La tabella 0_RigheDdt non esiste"));
    // The table is checked before the first write: movement, header and locks are all as they
    // were, and the undo can be run again later.
    EXPECT_EQ(Foto(), prima);
}

// Without the RicPartLotti parameter the undo completes and the exported row of the DDT stays
// where it is.
TEST_P(PassiStampa, RipristinoDdtSenzaRicPartLottiNonToccaLeRigheEsportate)
{
    StampaDdt(Contesto(), 2024, 3);
    Esegui(QStringLiteral("INSERT INTO %1 (NUM_DDT, DATA, Partita, Lotto) VALUES ('B3', '2024-03-10', 'P1', 'L1')")
               .arg(RigheDdt()));
    const QString mov = Valore("SELECT NumMovim FROM DdtTest WHERE NumRif = 3");
    Lock("D", 3, "1", "1");
    Lock("M", mov.toLong(), "0", "1", "D/3");
    m_messaggi->Rispondi(1);
    EXPECT_EQ(Ddt(3), 0);
    EXPECT_EQ(Righe(QStringLiteral("SELECT Partita FROM %1").arg(RigheDdt())), QStringList({"P1"}));
    EXPECT_EQ(StatoTestata("DdtTest", 3), "~|0|0");
}

// TEST_P bodies run only for the parameters they are instantiated with, so a new fixture needs its
// own line like this one.
ISTANZIA_SU_MOTORE(PassiStampa);

}  // namespace
