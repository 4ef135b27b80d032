/*
 * Checks what the recovery does with a document that was interrupted while being edited, phase by
 * phase. The fixture fills the live and staging tables and keeps their content as text; a test
 * then writes a lock row at some phase, scripts the answers to the questions and runs a single
 * recovery step. The outcome is read from three sides: the rows of the tables, the messages shown
 * and what is left in the journal. The lock and the answers must be in place before the step runs,
 * since it reads both while running.
 */
#include "frame/locks/fasi.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "platform/util/errore.h"
#include "tests/recovery/fixturerecupero.h"

namespace {

// Invoice 2024/37 interrupted while being edited: live rows 1 and 2 with a
// level row, a serial number, a lot and an e-invoice row; staged rows 1, 3
// and 4 (a row was deleted in the edit) with their own level row, serial
// number, lot and e-invoice row. Invoice 2024/38 has a staged row of its own.
class ModificaTest : public SuRecupero {
protected:
    void SetUp() override
    {
        SuRecupero::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here before the tables are touched.
        if (IsSkipped()) return;
        Documento(QStringLiteral("Fat"), QStringLiteral("Fatt"));
        Inserisci("FatDetFe", {{"Anno", 2024}, {"NumRif", 37}, {"RigLiv", 1}});
        Inserisci("FatDetFeApp", {{"Anno", 2024}, {"NumRif", 37}, {"RigLiv", 3}});
        // Taken last, once every row is in place: the tests compare against this text, so a row
        // inserted after it would look like a change made by the step.
        iniziale = Stato(QStringLiteral("Fat"), QStringLiteral("Fatt"));
    }

    // The document 2024/37 of a family ("Fat"/"Fatt" or "Ddt"/"Ddt"), live and staged.
    void Documento(const QString& f, const QString& lotti)
    {
        Inserisci(f + "Test", {{"Anno", 2024}, {"NumRif", 37}});
        for (int r : {1, 2}) Inserisci(f + "Dett", {{"Anno", 2024}, {"NumRif", 37}, {"RigDet", r}, {"RigLiv", r}});
        // RigDet and RigLiv start equal, with a gap at 2. A later renumbering moves RigDet only,
        // so the two columns tell whether it took place.
        for (int r : {1, 3, 4})
            Inserisci(f + "DettApp", {{"Anno", 2024}, {"NumRif", 37}, {"RigDet", r}, {"RigLiv", r}});
        // A clean-up that forgot to filter by document number would delete this row too, and the
        // expected states would no longer match.
        Inserisci(f + "DettApp", {{"Anno", 2024}, {"NumRif", 38}, {"RigDet", 1}, {"RigLiv", 1}});
        Inserisci(f + "Liv", {{"Anno", 2024}, {"NumRif", 37}, {"RigLiv", 1}, {"Livello1", "S"}, {"Livello2", "BLU"}});
        Inserisci(f + "LivApp",
                  {{"Anno", 2024}, {"NumRif", 37}, {"RigLiv", 3}, {"Livello1", "M"}, {"Livello2", "ROSSO"}});
        Inserisci(f + "Matr", {{"Anno", 2024}, {"NumRif", 37}, {"RigLiv", 1}, {"Matricola", "VECCHIA"}});
        Inserisci(f + "MatrApp", {{"Anno", 2024}, {"NumRif", 37}, {"RigLiv", 3}, {"Matricola", "NUOVA"}});
        Inserisci(lotti + "Rintraccia", Lotto(1, "L1"));
        Inserisci(lotti + "RintracciaApp", Lotto(3, "L2"));
    }
    // The lot tables are keyed by NumReg where the others use NumRif, which is why Stato takes the
    // name of the number column for each table.
    static Valori Lotto(int rigLiv, const char* lotto)
    {
        return {{"Anno", 2024},
                {"NumReg", 37},
                {"RigLiv", rigLiv},
                {"Articolo", "ART"},
                {"GruppoCliFor", "06"},
                {"MastroCliFor", "01"},
                {"ContoCliFor", "000001"},
                {"Lotto", lotto},
                {"NrProgLotto", 1},
                {"Qta", 1.0}};
    }

    // Every row of the document's live and staging tables, by table.
    QStringList Stato(const QString& f, const QString& lotti)
    {
        QStringList righe;
        // Gives one line per row, such as "FatDett: 37|1|1". Sorting by all the selected columns
        // makes the text independent of the order in which the engine returns the rows.
        const auto tabella = [&](const QString& nome, const QString& colonne, const QString& numero) {
            for (const QString& riga :
                 Righe(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (37, 38) ORDER BY %1").arg(colonne, nome, numero)))
                righe << nome + QStringLiteral(": ") + riga;
        };
        // The order is live tables, staging tables, header. Lists written by hand, as in Salvato,
        // must follow it, because they are compared element by element.
        for (const QString& suffisso : {QString(), QStringLiteral("App")}) {
            tabella(f + "Dett" + suffisso, "NumRif, RigDet, RigLiv", "NumRif");
            tabella(f + "Liv" + suffisso, "NumRif, RigLiv, Livello1", "NumRif");
            tabella(f + "Matr" + suffisso, "NumRif, RigLiv, Matricola", "NumRif");
            tabella(lotti + "Rintraccia" + suffisso, "NumReg, RigLiv, Lotto", "NumReg");
            // Only the invoice family gets e-invoice rows in this fixture, so they are not read
            // for a DDT.
            if (f == QLatin1String("Fat")) tabella("FatDetFe" + suffisso, "NumRif, RigLiv", "NumRif");
        }
        tabella(f + "Test", "NumRif", "NumRif");
        return righe;
    }
    QStringList StatoFattura() { return Stato(QStringLiteral("Fat"), QStringLiteral("Fatt")); }

    // The state after the staged edit went live, its staging set emptied;
    // rows renumbered 1, 2, 3 when `rinumerato`.
    QStringList Salvato(bool rinumerato)
    {
        // The staged rows 1, 3 and 4 replace the live 1 and 2. Renumbering turns RigDet 3 and 4
        // into 2 and 3 but leaves RigLiv alone, so the level, serial number, lot and e-invoice
        // rows with RigLiv 3 still belong to their row. Those of the old row 1 are gone, and the
        // staged row of invoice 38 stays.
        return {"FatDett: 37|1|1",
                rinumerato ? "FatDett: 37|2|3" : "FatDett: 37|3|3",
                rinumerato ? "FatDett: 37|3|4" : "FatDett: 37|4|4",
                "FatLiv: 37|3|M",
                "FatMatr: 37|3|NUOVA",
                "FattRintraccia: 37|3|L2",
                "FatDetFe: 37|3",
                "FatDettApp: 38|1|1",
                "FatTest: 37"};
    }

    // For the tests that need only the effects; those that look at the outcome of the step call
    // Corsa themselves and keep the state.
    void Ripristina(DialogoRipristino dialogo = DialogoRipristino::Fatture, const QString& tipo = QStringLiteral("F"))
    {
        EseguiPasso(Corsa(dialogo, tipo, 37));
    }

    QStringList iniziale;
};

// In these phases the live document is kept as it was and only the staging rows of 2024/37 go,
// together with the lock.
TEST_P(ModificaTest, LeFasiDiCreazioneSvuotanoLAppoggioELascianoIlDocumento)
{
    struct Caso {
        const char* fase;
        int risposte;  // "&Esegui" answers scripted
    };
    for (const Caso& caso : {Caso{"0", 1}, Caso{"9", 1}, Caso{"u", 0}}) {
        SCOPED_TRACE(caso.fase);
        // A failed EXPECT does not end the loop, so a lock left by one case is removed before the
        // next.
        Esegui("DELETE FROM LockGest");
        Blocca({.tipo = "F", .numReg = 37, .stato = caso.fase, .gestione = "F"});
        // A new message recorder for each case, so that Testi() holds the messages of this case
        // alone.
        msg.emplace();
        if (caso.risposte) msg->Rispondi(1);
        Ripristina();
        EXPECT_TRUE(Giornale().isEmpty());
        QStringList atteso = iniziale;
        // "App: 37" matches "FatDettApp: 37|1|1" but neither "FatDettApp: 38|1|1" nor the live
        // "FatDett: 37|1|1".
        atteso.removeIf([](const QString& r) { return r.contains(QLatin1String("App: 37")); });
        EXPECT_EQ(StatoFattura(), atteso);
        if (caso.risposte)
            EXPECT_EQ(msg->Testi(), QStringList({"Azzero i file d'appoggio"}));
        else
            EXPECT_EQ(msg->Testi(), QStringList({"Cancellare la testata fattura creata dalla duplicazione\r\n"
                                                 "Anno 2024 Numero 37"}));
        // Put the staged rows back for the next case.
        Esegui("DELETE FROM FatDettApp WHERE NumRif = 37");
        for (int r : {1, 3, 4}) Inserisci("FatDettApp", {{"Anno", 2024}, {"NumRif", 37}, {"RigDet", r}, {"RigLiv", r}});
        Inserisci("FatLivApp",
                  {{"Anno", 2024}, {"NumRif", 37}, {"RigLiv", 3}, {"Livello1", "M"}, {"Livello2", "ROSSO"}});
        Inserisci("FatMatrApp", {{"Anno", 2024}, {"NumRif", 37}, {"RigLiv", 3}, {"Matricola", "NUOVA"}});
        Inserisci("FattRintracciaApp", Lotto(3, "L2"));
        Inserisci("FatDetFeApp", {{"Anno", 2024}, {"NumRif", 37}, {"RigLiv", 3}});
    }
    // The recorded progress is not reset between the cases, so one check after the loop is enough.
    EXPECT_TRUE(avanzamento.Passi().contains(QStringLiteral("Inizia 0 Azzero i file d'appoggio")));
}

TEST_P(ModificaTest, AnnullandoNonCambiaNulla)
{
    struct Caso {
        const char* fase;
        int risposta;
    };
    // The answer is the number of the button. Phase "7" offers "&Salva", "&Cancella" and
    // "&Annulla", so cancelling is 3 there and 2 in the others.
    for (const Caso& caso : {Caso{"0", 2}, Caso{"9", 2}, Caso{"7", 3}, Caso{"B", 2}, Caso{"8", 2}}) {
        SCOPED_TRACE(caso.fase);
        Esegui("DELETE FROM LockGest");
        Blocca({.tipo = "F", .numReg = 37, .stato = caso.fase, .gestione = "F"});
        msg->Rispondi(caso.risposta);
        StatoRipristino& stato = Corsa(DialogoRipristino::Fatture, QStringLiteral("F"), 37);
        EseguiPasso(stato);
        // Cancelling is told by outcome 1 and by the state no longer being in progress. The lock
        // keeps its phase, so the same question can be put again later.
        EXPECT_EQ(stato.miEsitoPasso, 1);
        EXPECT_FALSE(stato.mbInElab);
        EXPECT_EQ(StatoFattura(), iniziale);
        EXPECT_EQ(Giornale(), QStringList({QStringLiteral("F|2024|37|%1").arg(QLatin1String(caso.fase))}));
    }
}

// Button 1 at phase "7" renumbers the staged rows, moves them into the document, empties the
// staging set and releases the lock.
TEST_P(ModificaTest, SalvaRinumeraEPortaLaModificaNelDocumento)
{
    Blocca({.tipo = "F", .numReg = 37, .stato = "7", .gestione = "F"});
    msg->Rispondi(1);
    Ripristina();
    EXPECT_EQ(msg->Testi().value(0), QStringLiteral("Fattura in gestione\r\nTerminare l'elaborazione del dettagli "
                                                    "(Salva)\r\no Cancellare i dettagli"));
    EXPECT_EQ(msg->Mostrati().value(0).pulsanti, QStringList({"&Salva", "&Cancella", "&Annulla"}));
    EXPECT_EQ(StatoFattura(), Salvato(true));
    EXPECT_TRUE(Giornale().isEmpty());
}

// Button 2 drops the edit: the live rows stay as they were before it and the staged ones are
// discarded.
TEST_P(ModificaTest, CancellaLasciaIlDocumentoESvuotaLAppoggio)
{
    Blocca({.tipo = "F", .numReg = 37, .stato = "p", .gestione = "F"});
    msg->Rispondi(2);
    Ripristina();
    QStringList atteso = iniziale;
    atteso.removeIf([](const QString& r) { return r.contains(QLatin1String("App: 37")); });
    EXPECT_EQ(StatoFattura(), atteso);
    EXPECT_TRUE(Giornale().isEmpty());
    // The step's window follows the check of the claim.
    EXPECT_EQ(avanzamento.Righe().value(1), QStringLiteral("Ripristino dettaglio in gestione"));
}

// The tables are not refilled between the two cases. "8" therefore starts from what "B" left, with
// the staging rows of 2024/37 already gone, and must still keep the live rows.
TEST_P(ModificaTest, LeFasiBE8CompletanoLaCopiaESvuotanoLAppoggio)
{
    for (const char* fase : {"B", "8"}) {
        SCOPED_TRACE(fase);
        Esegui("DELETE FROM LockGest");
        Blocca({.tipo = "F", .numReg = 37, .stato = fase, .gestione = "F"});
        msg->Rispondi(1);
        QStringList fasi;
        // Records each phase as it is written: "B" goes on through "8", while a job stopped at "8"
        // writes only that one.
        OsservatoreFasi = [&](const QString&, int, long, const QString& f) { fasi << f; };
        Ripristina();
        // The observer is global and holds a reference to a list that dies with this iteration, so
        // it must be removed before then.
        OsservatoreFasi = nullptr;
        EXPECT_EQ(fasi, *fase == 'B' ? QStringList({"B", "8"}) : QStringList({"8"}));
        // No renumbering here: RigDet stays 1, 3, 4, unlike after "&Salva".
        EXPECT_EQ(StatoFattura(), Salvato(false));
        EXPECT_TRUE(Giornale().isEmpty());
    }
    EXPECT_EQ(msg->Testi(), QStringList({"Dettaglio in Disaggiornamento per Modifica Testata\r\nCompletare il "
                                         "Disaggiornamento ed eseguire l'Aggiornamento",
                                         "Dettaglio in Aggiornamento\r\nCompletare l'Aggiornamento"}));
}

TEST_P(ModificaTest, LeSpeseTolgonoSoloIlLock)
{
    Blocca({.tipo = "F", .numReg = 37, .stato = "S", .gestione = "F"});
    Ripristina();
    EXPECT_EQ(StatoFattura(), iniziale);
    EXPECT_TRUE(Giornale().isEmpty());
    EXPECT_TRUE(msg->Testi().isEmpty());
}

// A step whose lock recordset is not open (here one never opened under the
// name the run holds) cannot tell whether it released the row: it ends on
// its error path (3420), the row left in the journal, instead of ending as
// if the job were done.
TEST_P(ModificaTest, UnLockSuUnRecordsetNonApertoFinisceInErroreELasciaLaRiga)
{
    Blocca({.tipo = "F", .numReg = 37, .stato = "S", .gestione = "F"});
    StatoRipristino& stato = Corsa(DialogoRipristino::Fatture, QStringLiteral("F"), 37);
    // Changed after Corsa has prepared the run, so that only the name of the lock recordset is
    // wrong.
    stato.msRsLockDoc = QStringLiteral("rsMaiAperto");
    // Stays 0 when nothing is thrown, which makes the check below fail as well.
    long errore = 0;
    try {
        EseguiPasso(stato);
    } catch (const ErroreRuntime& e) {
        errore = e.numero();
    }
    EXPECT_EQ(errore, 3420);
    EXPECT_EQ(Giornale(), QStringList({"F|2024|37|S"}));
}

// An order's lock and a movement's child lock with the invoice's job code,
// year and number, written before it: the step releases the invoice's own row.
TEST_P(ModificaTest, IlPassoTogliePropriaRigaNonQuellaDiUnAltroDocumentoConLaStessaChiave)
{
    // All three rows share job code, year and number and differ in type, so a release that
    // searched by those three alone could hit the wrong one.
    Blocca({.tipo = "O", .numReg = 37, .stato = "0", .gestione = "F"});
    Blocca({.tipo = "M", .numReg = 37, .stato = "0", .gestione = "F", .padre = "F/2024/37"});
    Blocca({.tipo = "F", .numReg = 37, .stato = "S", .gestione = "F"});
    Ripristina();
    const QStringList giornale = Giornale();
    ASSERT_EQ(giornale.size(), 2) << giornale.join(u' ').toStdString();
    EXPECT_TRUE(giornale.value(0).startsWith(u'M')) << giornale.join(u' ').toStdString();
    EXPECT_TRUE(giornale.value(1).startsWith(u'O')) << giornale.join(u' ').toStdString();
}

TEST_P(ModificaTest, UnLockTolteDaAltriNelFrattempoFermaIlPassoSenzaToccareNulla)
{
    // The apostrophe in the user name would break any SQL text that took it in unescaped.
    Blocca({.tipo = "F", .numReg = 37, .stato = "7", .gestione = "F", .utente = "D'Angelo"});
    StatoRipristino& stato = Corsa(DialogoRipristino::Fatture, QStringLiteral("F"), 37);
    // Deleted after the run has been prepared and before the step, as if another workstation had
    // finished the job in between.
    Esegui("DELETE FROM LockGest");
    // The row is read again under the step's claim: nothing is asked about a job that is gone.
    EseguiPasso(stato);
    EXPECT_EQ(stato.miEsitoPasso, 1);
    EXPECT_EQ(msg->Testi(), QStringList{QStringLiteral("La Fattura è già stata sbloccata")});
    EXPECT_EQ(StatoFattura(), iniziale);
}

TEST_P(ModificaTest, CodiciInMinuscoloOConSpaziSonoRiconosciuti)
{
    // Type and job code are in lower case with a trailing space, the phase has a leading one.
    // Button 1 must still save and renumber, as it does at "7".
    Esegui(
        "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) "
        "VALUES ('f ', 2024, 37, 'D''Angelo', ' a', 'f ')");
    msg->Rispondi(1);
    Ripristina();
    EXPECT_EQ(StatoFattura(), Salvato(true));
    EXPECT_TRUE(Giornale().isEmpty());
}

TEST_P(ModificaTest, NelDialogoDdtIPassiUsanoLeTabelleDelDdt)
{
    Documento(QStringLiteral("Ddt"), QStringLiteral("Ddt"));
    // Both families now hold a document 2024/37, so a step that used the wrong tables would change
    // this snapshot.
    const QStringList fatture = StatoFattura();
    Blocca({.tipo = "D", .numReg = 37, .stato = "7", .gestione = "D"});
    msg->Rispondi(1);
    Ripristina(DialogoRipristino::Ddt, QStringLiteral("D"));
    // Only the first line of the question, up to the carriage return, names the kind of document.
    EXPECT_EQ(msg->Testi().value(0).section(u'\r', 0, 0), QStringLiteral("DDT in gestione"));
    EXPECT_EQ(Stato(QStringLiteral("Ddt"), QStringLiteral("Ddt")),
              QStringList({"DdtDett: 37|1|1", "DdtDett: 37|2|3", "DdtDett: 37|3|4", "DdtLiv: 37|3|M",
                           "DdtMatr: 37|3|NUOVA", "DdtRintraccia: 37|3|L2", "DdtDettApp: 38|1|1", "DdtTest: 37"}));
    EXPECT_EQ(StatoFattura(), fatture);
    EXPECT_TRUE(Giornale().isEmpty());
}

ISTANZIA_SU_MOTORE(ModificaTest);

}  // namespace
