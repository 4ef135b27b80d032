#include "jobs/recovery/dialogs/frmunlockddt.h"
#include "jobs/recovery/dialogs/frmunlockfat.h"
#include "tests/recovery/dialogoripristino.h"

#include <QLabel>

namespace {

using FrmUnLockTest = SuDialogoRipristino;

TEST_P(FrmUnLockTest, IlDialogoFattureSiApreConISuoiControlliELaSuaLista)
{
    menu.registra = true;
    Blocca({.tipo = "F", .numReg = 37, .stato = "4", .gestione = "F"});
    FrmUnLockFat& form = ApriDialogo<FrmUnLockFat>();
    EXPECT_EQ(form.oiLoadOk(), 1);
    EXPECT_EQ(form.HelpContextID, 31450);
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Ripristino da interruzione in elaborazione Fatture ")));
    EXPECT_EQ(Controllo<QPushButton>(QStringLiteral("comOk"))->text(), QStringLiteral("&Elabora FAttura"));
    EXPECT_EQ(Controllo<QLabel>(QStringLiteral("Label1(0)"))->text(),
              QStringLiteral("Prima di sbloccare una fattura accertarsi che non sia in uso."));
    EXPECT_EQ(RigheDati(), 1);
    EXPECT_EQ(Cella(0, 4), QStringLiteral("Stato Fattura"));
    EXPECT_EQ(Cella(1, 4), QStringLiteral("Tolgo il flag di stampato nella testata"));
    EXPECT_EQ(FamigliaDocumento::Corrente(), FamigliaDocumento::Fatture());

    form.odRisVidVal = 1.5;
    form.MostraLock();
    QList<int> larghezze;
    for (int c = 0; c < 12; ++c) larghezze << Lista()->LarghezzaColonna(c);
    EXPECT_EQ(larghezze, QList<int>({2700, 750, 1200, 2400, 8025, 0, 8025, 0, 0, 0, 0, 0}));

    form.PassaA();
    EXPECT_EQ(menu.Chiamate(QStringLiteral("AnnunciaForm")),
              QStringList({"AnnunciaForm|Gestioni Fatture Interrotti|frmUnLockFat|K1"}));
}

TEST_P(FrmUnLockTest, SenzaLavoriInterrottiIlDialogoMostraSoloLAvvisoEChiude)
{
    menu.registra = true;
    ApriDialogo<FrmUnLockDdt>();
    Apri();
    EXPECT_FALSE(Lista()->isVisible());
    EXPECT_FALSE(Controllo<QWidget>(QStringLiteral("comOk"))->isVisible());
    EXPECT_FALSE(Controllo<QWidget>(QStringLiteral("Label1(0)"))->isVisible());
    EXPECT_TRUE(Controllo<QLabel>(QStringLiteral("LabNessuno"))->isVisible());
    EXPECT_EQ(Controllo<QLabel>(QStringLiteral("LabNessuno"))->text(),
              QStringLiteral("Nessun Movimento è stato Interrotto"));
    Premi(QStringLiteral("ComAnnulla(1)"));
    EXPECT_EQ(chiuse, QStringList({"frmUnLockDdt"}));
}

TEST_P(FrmUnLockTest, IlLockDdtSenzaPadreSiEliminaSoloSeConfermato)
{
    Blocca({.tipo = "D", .numReg = 15, .stato = "5", .gestione = "0", .padre = "F/2024/15"});
    Blocca({.tipo = "D", .numReg = 9, .stato = "4", .gestione = "D"});
    ApriDialogo<FrmUnLockDdt>();
    Apri();
    ASSERT_EQ(RigheDati(), 2);
    EXPECT_EQ(Cella(2, 4), QStringLiteral("DDT senza record padre"));

    Seleziona(2);
    msg->Rispondi(2);
    Ok();
    EXPECT_EQ(msg->Testi(), QStringList({"Elimino lock senza padre", "Elaborazione terminata"}));
    EXPECT_EQ(RigheDati(), 2);
    EXPECT_EQ(Giornale().size(), 2);

    Seleziona(2);
    msg->Rispondi(1);
    Ok();
    EXPECT_EQ(Giornale(), QStringList({"D|2024|9|4"}));
    EXPECT_EQ(RigheDati(), 1);
    EXPECT_EQ(Cella(1, 2), QStringLiteral("9"));
    EXPECT_TRUE(chiuse.isEmpty());

    // The last row: no step for phase "4", the row leaves the list and the job ends.
    Ok();
    EXPECT_EQ(chiuse, QStringList({"frmUnLockDdt"}));
    EXPECT_EQ(Giornale(), QStringList({"D|2024|9|4"}));
}

TEST_P(FrmUnLockTest, ElaborazioneTerminataSoloConAlmenoDueLavoriInElenco)
{
    Blocca({.tipo = "F", .numReg = 1, .stato = "4", .gestione = "F"});
    ApriDialogo<FrmUnLockFat>();
    Apri();
    Ok();
    EXPECT_TRUE(msg->Testi().isEmpty());

    Blocca({.tipo = "F", .numReg = 2, .stato = "4", .gestione = "F"});
    Ok();
    EXPECT_EQ(RigheDati(), 2);
    EXPECT_EQ(msg->Testi(), QStringList({"Elaborazione terminata"}));
    EXPECT_EQ(msg->Ultimo().richiesta.pvFontSize, 24);
}

ISTANZIA_SU_MOTORE(FrmUnLockTest);

}  // namespace
