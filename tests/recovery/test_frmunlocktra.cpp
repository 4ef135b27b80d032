// The ledger recovery dialog offscreen: its controls, its list of postings,
// un-postings and transit loads with their phase texts, and its OK handler
// (the step chosen, the list read again, the closing notice, the error
// path).

#include "frame/core/famigliadocumento.h"
#include "jobs/recovery/dialogs/frmunlocktra.h"
#include "tests/recovery/dialogoripristino.h"

#include <QLabel>

namespace {

using FrmUnLockTraTest = SuDialogoRipristino;

TEST_P(FrmUnLockTraTest, SiApreConISuoiTestiEAnnunciaLaGestioneFatture)
{
    menu.registra = true;
    Blocca({.tipo = "F", .numReg = 37, .stato = "2", .gestione = "4"});
    FrmUnLockTra& form = ApriDialogo<FrmUnLockTra>();
    EXPECT_EQ(form.oiLoadOk(), 1);
    EXPECT_EQ(form.HelpContextID, 31455);
    EXPECT_TRUE(
        form.windowTitle().startsWith(QStringLiteral("Ripristino da interruzione in contabilizzazione fatture")));
    EXPECT_EQ(Controllo<QPushButton>(QStringLiteral("comOk"))->text(), QStringLiteral("&Elabora FAttura"));
    EXPECT_EQ(Controllo<QLabel>(QStringLiteral("Label1(0)"))->text(),
              QStringLiteral("Prima di sbloccare una fattura accertarsi che non sia in uso."));
    EXPECT_EQ(FamigliaDocumento::Corrente(), FamigliaDocumento::Fatture());
    QStringList titoli;
    for (int c = 0; c < 12; ++c) titoli << Cella(0, c);
    EXPECT_EQ(titoli, QStringList({"Utente", "Anno", "Fatt./Ddt", "Data e Ora", "Stato Fattura", "FlagStatoDoc",
                                   "Stato Mov.", "FlagStatoMOV", "abs", "Gestione", "AnnoMov", "Mov"}));
    form.PassaA();
    EXPECT_EQ(menu.Chiamate(QStringLiteral("AnnunciaForm")),
              QStringList({"AnnunciaForm|Gestioni Fatture Interrotti|frmUnLockTra|K1"}));
}

TEST_P(FrmUnLockTraTest, ElencaPostingDecontabilizzazioniECarichiConIlTestoDellaFase)
{
    // Codes as other programs write them: lower case, padded; kinds of
    // other dialogs and Tipo that do not match are not listed.
    Blocca({.tipo = "F", .numReg = 1, .stato = "0", .gestione = "4"});
    Blocca({.tipo = "F", .numReg = 2, .stato = "3", .gestione = "4"});
    Blocca({.tipo = "F", .numReg = 3, .stato = "F", .gestione = "4"});
    Blocca({.tipo = "f", .numReg = 4, .stato = "a", .gestione = " 7"});
    Blocca({.tipo = "F", .numReg = 5, .stato = "0", .gestione = "7"});
    for (long mov : {11, 12, 13})
        Blocca({.tipo = "C", .numReg = mov, .stato = "0", .gestione = "7", .padre = "F/2024/5"});
    Blocca({.tipo = "T", .numReg = 6, .stato = "0", .gestione = "A"});
    Blocca({.tipo = "T", .numReg = 7, .stato = "4", .gestione = "a"});
    Blocca({.tipo = "T", .numReg = 8, .stato = "0", .gestione = "4"});
    Blocca({.tipo = "F", .numReg = 9, .stato = "0", .gestione = "F"});
    Blocca({.tipo = "F", .numReg = 10, .stato = "9", .gestione = "7"});
    ApriDialogo<FrmUnLockTra>();
    Apri();
    QStringList righe;
    for (int r = 1; r <= RigheDati(); ++r) {
        QStringList celle;
        for (int c : {2, 4, 5, 6, 7, 8, 9, 10, 11}) celle << (c == 8 ? QString() : Cella(r, c));
        righe << celle.join(u'|');
    }
    EXPECT_EQ(righe, QStringList({
                         "1|Contab.: Lock iniziale della testata fattura|0||||4||",
                         "2|Contab.:  Inizio della contab. mov di appoggio|3||||4||",
                         "3||F||||4||",
                         "4|Ripristino da Contab.:  Fine della decontabilizzazione|a||||7||",
                         "5|Ripristino da Contab.: Lock iniziale della testata fattura|0||||7||",
                         "10|Ripristino da Contab.:  Inizio della decontabilizazzione|9||||7||",
                         "6|Ripristino da Contab. da archivio di transito|0||||A||",
                         "7||4||||a||",
                     }))
        << righe.join(u'\n').toStdString();
    EXPECT_EQ(Cella(2, 4).toUtf8(), QByteArray("Contab.:  Inizio della contab. mov di appoggio"));
}

TEST_P(FrmUnLockTraTest, UnPostingEUnCaricoConLoStessoNumeroSiFondonoSoloSeVicini)
{
    // The posting and the load of one user with the same year and number
    // meet where the job codes "4" and "A" join: one row, the posting's.
    Blocca({.tipo = "F", .numReg = 5, .stato = "2", .gestione = "4"});
    Blocca({.tipo = "T", .numReg = 5, .stato = "0", .gestione = "A"});
    Blocca({.tipo = "F", .anno = 2023, .numReg = 5, .stato = "2", .gestione = "4", .utente = "LUCIA"});
    ApriDialogo<FrmUnLockTra>();
    Apri();
    ASSERT_EQ(RigheDati(), 2);
    EXPECT_EQ(Cella(1, 0) + u'|' + Cella(1, 9), QStringLiteral("LUCIA|4"));
    EXPECT_EQ(Cella(2, 0) + u'|' + Cella(2, 9), QStringLiteral("MARIO|4"));
    ChiudiDialogo();

    // An un-posting of that user between them keeps them apart.
    Blocca({.tipo = "F", .numReg = 1, .stato = "9", .gestione = "7"});
    ApriDialogo<FrmUnLockTra>();
    Apri();
    QStringList lavori;
    for (int r = 1; r <= RigheDati(); ++r) lavori << Cella(r, 0) + u'/' + Cella(r, 9) + u'/' + Cella(r, 2);
    EXPECT_EQ(lavori, QStringList({"LUCIA/4/5", "MARIO/4/5", "MARIO/7/1", "MARIO/A/5"}));
}

TEST_P(FrmUnLockTraTest, OkEseguePassoRicostruisceElencoEMostraElaborazioneTerminata)
{
    Blocca({.tipo = "T", .numReg = 6, .stato = "0", .gestione = "A"});
    Blocca({.tipo = "T", .numReg = 7, .stato = "X", .gestione = "A"});
    Blocca({.tipo = "F", .numReg = 8, .stato = "0", .gestione = "4"});
    ApriDialogo<FrmUnLockTra>();
    Apri();
    ASSERT_EQ(RigheDati(), 3);

    // "&Annulla": nothing changes and nothing is said done.
    Seleziona(2);
    msg->Rispondi(3);
    Ok();
    EXPECT_EQ(RigheDati(), 3);
    EXPECT_EQ(msg->Testi(), QStringList({"Continuo con la contabilizzazione della fattura?"}));
    EXPECT_EQ(msg->Mostrati().first().pulsanti, QStringList({"&Esegui", "Sblocco trasferimento", "&Annulla"}));

    // "Sblocco trasferimento" at any phase of a load: the row goes, no notice of the step.
    Seleziona(3);
    msg->Rispondi(2);
    Ok();
    EXPECT_EQ(Giornale(), QStringList({"F|2024|8|0", "T|2024|6|0"}));
    EXPECT_EQ(RigheDati(), 2);
    EXPECT_EQ(msg->Testi().mid(1),
              QStringList({"Continuo con la contabilizzazione della fattura?", "Elaborazione terminata"}));
    EXPECT_EQ(msg->Ultimo().richiesta.pvFontSize, 24);

    // A posting at phase "0": its row goes; one job left, and the closing notice.
    Seleziona(1);
    ASSERT_EQ(Cella(1, 9), QStringLiteral("4"));
    msg->Rispondi(1);
    Ok();
    EXPECT_EQ(Giornale(), QStringList({"T|2024|6|0"}));
    EXPECT_EQ(msg->Testi().mid(3), QStringList({"Annullo il ripristino dalla stampa della fattura",
                                                "Controllare lo stato di evasione della fattura riferimento n°8 2024",
                                                "Elaborazione terminata"}));
    EXPECT_EQ(RigheDati(), 1);
}

TEST_P(FrmUnLockTraTest, UnLavoroGiaSbloccatoNonSiEsegueELElencoSiRilegge)
{
    Blocca({.tipo = "F", .numReg = 8, .stato = "0", .gestione = "4"});
    ApriDialogo<FrmUnLockTra>();
    Apri();
    Esegui(QStringLiteral("DELETE FROM LockGest"));
    Ok();
    EXPECT_EQ(msg->Testi(), QStringList({"La Fattura è già stata sbloccata"}));
    EXPECT_FALSE(Lista()->isVisible());
    EXPECT_TRUE(Controllo<QLabel>(QStringLiteral("LabNessuno"))->isVisible());
}

TEST_P(FrmUnLockTraTest, UnaRigaColTipoSpaziatoSiTrovaLoStesso)
{
    // The job's row is read by its key; one whose Tipo another program
    // stored padded is found all the same, and only that row goes.
    Blocca({.tipo = "F ", .numReg = 8, .stato = "0", .gestione = "4"});
    Blocca({.tipo = "F", .numReg = 9, .stato = "0", .gestione = "4"});
    ApriDialogo<FrmUnLockTra>();
    Apri();
    ASSERT_EQ(RigheDati(), 2);
    Seleziona(1);
    ASSERT_EQ(Cella(1, 2), QStringLiteral("8"));
    msg->Rispondi(1);
    Ok();
    EXPECT_EQ(msg->Testi().first(), QStringLiteral("Annullo il ripristino dalla stampa della fattura"));
    EXPECT_EQ(Giornale(), QStringList({"F|2024|9|0"}));
}

TEST_P(FrmUnLockTraTest, UnErroreDelPassoSiMostraEdElencoNonSiRicostruisce)
{
    Blocca({.tipo = "F", .numReg = 8, .stato = "2", .gestione = "4"});
    Blocca({.tipo = "F", .numReg = 9, .stato = "2", .gestione = "4"});
    ApriDialogo<FrmUnLockTra>();
    Apri();
    Esegui(QStringLiteral("DROP TABLE MovPnIvaFatt"));
    msg->Rispondi(2);
    Ok();
    ASSERT_EQ(msg->Testi().size(), 2);
    EXPECT_EQ(msg->Testi().first(), QStringLiteral("Continuo con la contabilizzazione della fattura?"));
    EXPECT_TRUE(msg->Testi().last().contains(QStringLiteral("MovPnIvaFatt"))) << msg->Testi().last().toStdString();
    EXPECT_EQ(RigheDati(), 2);
    EXPECT_EQ(Giornale().size(), 2);
}

ISTANZIA_SU_MOTORE(FrmUnLockTraTest);

}  // namespace
