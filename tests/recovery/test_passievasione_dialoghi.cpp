// The deletion and DDT-to-invoice recovery through the dialogs offscreen, driven by control name.
#include "jobs/recovery/dialogs/frmunlockddt.h"
#include "jobs/recovery/dialogs/frmunlockfat.h"
#include "tests/recovery/dialogoripristino.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QSqlDatabase>

namespace {

using PassiEvasioneDialoghi = SuDialogoRipristino;

TEST_P(PassiEvasioneDialoghi, LEvasioneInterrottaSiRecuperaDallaRigaDelDdt)
{
    QSqlDatabase db = Db().Database(Conn());
    GeneraMovimentiAggiornamento(db, DialettoDb(),
                                 {.tipo = OpzioniMovimenti::EvasioneInterrotta,
                                  .documenti = 1,
                                  .righe = 2,
                                  .anno = 2024,
                                  .fatture = 2,
                                  .chiuse = 1});
    ApriDialogo<FrmUnLockFat>();
    Apri();
    // One row per user, year and number: the DDT's row stands for the invoice of its number.
    ASSERT_EQ(RigheDati(), 2);
    // The DDT's row: number 2 at phase "5" (the invoices' rows are at "0").
    int ddt = 0;
    for (int r = 1; r <= RigheDati(); ++r)
        if (Cella(r, 2) == QLatin1String("2") && Cella(r, 5) == QLatin1String("5")) ddt = r;
    ASSERT_GT(ddt, 0);
    Seleziona(ddt);
    Ok();
    EXPECT_EQ(msg->Testi(), QStringList({"Elaborazione terminata"}));
    // The first invoice closed, the second left without rows and deleted, the DDT's movement undone.
    EXPECT_EQ(Righe("SELECT NumRif, TotMerce FROM FatTest"), QStringList({"1|58"}));
    EXPECT_EQ(Righe("SELECT NumReg FROM MovMagTes"), QStringList({"1"}));
    EXPECT_EQ(Giornale(), QStringList({"D|2024|1|5", "M|2024|1|0"}));
    EXPECT_EQ(RigheDati(), 1);
}

TEST_P(PassiEvasioneDialoghi, IlDdtInCancellazioneSiCompletaEIlDialogoSiChiude)
{
    Inserisci("DdtTest", {{"Anno", 2024}, {"NumRif", 7}, {"NumDoc", 7}});
    Inserisci("DdtDett", {{"Anno", 2024}, {"NumRif", 7}, {"RigDet", 1}, {"RigLiv", 1}, {"Descrizione", "Mele"}});
    Blocca({.tipo = "D", .numReg = 7, .stato = "6", .gestione = "D"});
    ApriDialogo<FrmUnLockDdt>();
    Apri();
    ASSERT_EQ(RigheDati(), 1);
    msg->Rispondi(1);
    Ok();
    EXPECT_EQ(msg->Testi(), QStringList({"Ddt in Cancellazione\r\nCompletare la cancellazione\r\no Riabilitare il Ddt",
                                         "Elaborazione terminata"}));
    EXPECT_EQ(msg->Mostrati().first().richiesta.pvFontSize, 12);
    EXPECT_TRUE(Righe("SELECT * FROM DdtTest").isEmpty());
    EXPECT_TRUE(Righe("SELECT * FROM DdtDett").isEmpty());
    EXPECT_TRUE(Giornale().isEmpty());
    EXPECT_EQ(chiuse, QStringList({"frmUnLockDdt"}));
}

ISTANZIA_SU_MOTORE(PassiEvasioneDialoghi);

}  // namespace
