#include "jobs/ddtexchange/run/scaricoddt.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "tests/ddtexchange/aziendaddt.h"

#include <QDir>
#include <QFile>

namespace {

using ScaricoDdtCartelleTest = SuDdt;

// A target that cannot be written (its folder missing, a file where the folder
// should be, a folder under the target's name) stops the export with an
// Italian message: no DDT is marked and nothing is left in the folder.
TEST_P(ScaricoDdtCartelleTest, DestinazioneNonScrivibileNonSegnaNulla)
{
    ASSERT_TRUE(QDir(Percorso(QString())).mkdir("cartella"));
    QFile file(Percorso("unfile"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        const char* nome;
        const char* destinazione;
    } casi[] = {{"cartella mancante", "manca/Ddt1.Ddt"},
                {"file al posto della cartella", "unfile/Ddt1.Ddt"},
                {"cartella al posto del file", "cartella"}};
    const QStringList presenti = QDir(Percorso(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        AvanzamentoNullo nullo;
        ScaricoDdt run(ContestoAzienda::Corrente(), nullo);
        try {
            run.Esegui({QDate(2024, 4, 30), 0, {}, Percorso(QString::fromLatin1(c.destinazione))});
            ADD_FAILURE() << "scarico riuscito";
        } catch (const ErroreRuntime& e) {
            EXPECT_FALSE(e.descrizione().isEmpty());
        }
        EXPECT_EQ(Righe("SELECT Anno, NumRif FROM DdtTest WHERE Trasferito = 'S'"), QStringList({"2023|9"}));
        EXPECT_EQ(QDir(Percorso(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), presenti);
        EXPECT_TRUE(QDir(Percorso("cartella")).isEmpty());
    }
}

ISTANZIA_SU_MOTORE(ScaricoDdtCartelleTest);

}  // namespace
