#include "tests/ddtexchange/fileddtprova.h"
#include "tests/support/messaggi_scriptati.h"

#include <QFile>

namespace {

// Runs a statement on the company when the run reports its step `passo`.
class AvanzamentoGuasto : public AvanzamentoProva {
public:
    std::function<void()> guasto;
    int passo = 0;
    int passiFatti = 0;
    void Avanza(long valore, const std::optional<QString>& testo = std::nullopt) override
    {
        if (++passiFatti == passo) guasto();
        AvanzamentoProva::Avanza(valore, testo);
    }
};

using CaricamentoDdtRigheTest = SuFileDdt;

// A statement of the load pass that fails while a DDT's records are being
// written takes the whole DDT back with it (header, lock, rows), whatever
// the engine; the DDTs committed before stay, and the file keeps its name.
TEST_P(CaricamentoDdtRigheTest, GuastoNelleRigheAnnullaIlDdtIntero)
{
    ScaricaESvuota();
    AvanzamentoGuasto avanzamento;
    // The check pass reports its 10 records, the load pass each record before
    // writing it: step 20 is the detail row of the second DDT.
    avanzamento.passo = 20;
    avanzamento.guasto = [&] { Esegui("ALTER TABLE DdtDettApp RENAME TO DdtDettAppAltrove"); };
    CaricamentoDdt run(ContestoAzienda::Corrente(), avanzamento);
    run.stato = [] { return StatoCaricamento::LettoDaFile; };
    MessaggiScriptati msg;
    EXPECT_FALSE(run.Elabora(File()));
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Caricamento interrotto\r\nUltimo movimento in elaborazione cancellato"
                                                 "\r\nPrimo movimento inserito: Anno 2024 Numero 1"));
    EXPECT_EQ(Righe("SELECT Anno, NumRif FROM DdtTest"), QStringList({"2024|1"}));
    EXPECT_EQ(Righe("SELECT NumRif, RigDet FROM DdtDett ORDER BY NumRif, RigDet"), QStringList({"1|1", "1|2"}));
    EXPECT_EQ(Righe("SELECT Count(*) FROM DdtLiv"), QStringList({"3"}));
    EXPECT_TRUE(Righe("SELECT * FROM LockGest").isEmpty());
    EXPECT_TRUE(QFile::exists(File()));
}

ISTANZIA_SU_MOTORE(CaricamentoDdtRigheTest);

}  // namespace
