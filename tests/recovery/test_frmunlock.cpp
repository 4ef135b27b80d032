#include "frame/core/globali.h"
#include "jobs/recovery/dialogs/frmunlockddt.h"
#include "jobs/recovery/dialogs/frmunlockfat.h"
#include "jobs/recovery/dialogs/frmunlocktra.h"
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

// The causal list of the lots, read by the two dialogs that resume edits:
// without its blanks and ending in one comma (the lot engine takes a code as
// listed only when a comma follows it); the ledger dialog does not read it.
TEST_P(FrmUnLockTest, LeCausaliDeiLottiSiLeggonoSoloNeiDialoghiDelleModifiche)
{
    const QString chiave = QStringLiteral("Personal.Rintraccia.§LottiCausaliNoMovCar");
    const struct {
        QVariant impostazione;
        QString letta;
    } casi[] = {
        {QStringLiteral("  CNM, RES  "), QStringLiteral("CNM, RES,")},
        {QStringLiteral("CNM,RES,"), QStringLiteral("CNM,RES,")},
        {QStringLiteral("CNM"), QStringLiteral("CNM,")},
        {QStringLiteral("   "), QString()},
        {QVariant(), QString()},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.impostazione.toString().toStdString());
        menu.parametri.remove(chiave);
        if (caso.impostazione.isValid()) menu.parametri.insert(chiave, caso.impostazione);
        EXPECT_EQ(ApriDialogo<FrmUnLockFat>().Stato().msLottiCausaliNoMovCar, caso.letta);
        ChiudiDialogo();
        EXPECT_EQ(ApriDialogo<FrmUnLockDdt>().Stato().msLottiCausaliNoMovCar, caso.letta);
        ChiudiDialogo();
    }

    menu.parametri.insert(chiave, QStringLiteral("CNM"));
    menu.registra = true;
    FrmUnLockTra& contabilita = ApriDialogo<FrmUnLockTra>();
    EXPECT_EQ(contabilita.oiLoadOk(), 1);
    EXPECT_TRUE(contabilita.Stato().msLottiCausaliNoMovCar.isEmpty());
    EXPECT_FALSE(menu.Chiamate(QStringLiteral("LeggiPar")).join(u' ').contains(QStringLiteral("LottiCausali")));
}

// A list that cannot be read fails the load: the menu shows the error after
// the dialog's caption and a line break, the program is told to close, and
// the dialog unloads without ending a job it never started.
TEST_P(FrmUnLockTest, UnCaricamentoFallitoSiSegnalaAlMenuEChiudeIlProgramma)
{
    for (const bool fatture : {true, false}) {
        SCOPED_TRACE(fatture ? "fatture" : "ddt");
        Esegui(QStringLiteral("ALTER TABLE LockGest RENAME TO LockGestAltrove"));
        gbChiusuraInCorso = false;
        menu.chiamate.clear();
        menu.registra = true;
        FrmUnLock& form = fatture ? static_cast<FrmUnLock&>(ApriDialogo<FrmUnLockFat>())
                                  : static_cast<FrmUnLock&>(ApriDialogo<FrmUnLockDdt>());
        EXPECT_EQ(form.oiLoadOk(), -1);
        EXPECT_TRUE(gbChiusuraInCorso);
        const QStringList segnalazioni = menu.Chiamate(QStringLiteral("EseguiFunzione"));
        ASSERT_EQ(segnalazioni.size(), 1);
        const QString prefisso = QStringLiteral("EseguiFunzione|MsgBox|Tutti|") + form.windowTitle() + "\r\n";
        EXPECT_TRUE(form.windowTitle().startsWith(fatture ? "Ripristino da interruzione in elaborazione Fatture "
                                                          : "Ripristino da interruzioni in elaborazione Ddt"));
        EXPECT_TRUE(segnalazioni.first().startsWith(prefisso)) << segnalazioni.first().toStdString();
        EXPECT_TRUE(segnalazioni.first().contains(QStringLiteral("LockGest"), Qt::CaseInsensitive))
            << segnalazioni.first().toStdString();
        EXPECT_TRUE(form.Scarica());
        EXPECT_TRUE(chiuse.isEmpty());
        ChiudiDialogo();
        Esegui(QStringLiteral("ALTER TABLE LockGestAltrove RENAME TO LockGest"));
    }
}

ISTANZIA_SU_MOTORE(FrmUnLockTest);

}  // namespace
