#include "engines/footer/sccalcpiedefat.h"
#include "frame/core/famigliadocumento.h"
#include "jobs/purge/run/cancfat.h"
#include "tests/purge/casiprova.h"
#include "tests/support/avanzamentoregistrato.h"
#include "tests/support/menuprova.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

// These tests run in a program that links no windowing or network module:
// the build refuses to make it otherwise. They prove that the engines and the
// job runs do their work with a Core application alone.

namespace {

// The Qt modules whose libraries the process has loaded ("Core", "Sql" ...),
// from its memory map.
QSet<QString> ModuliQtCaricati()
{
    QFile mappa(QStringLiteral("/proc/self/maps"));
    if (!mappa.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    static const QRegularExpression libreria(QStringLiteral("/libQt6([A-Za-z]+)\\.so"));
    QSet<QString> moduli;
    for (auto trovata = libreria.globalMatch(QString::fromUtf8(mappa.readAll())); trovata.hasNext();)
        moduli.insert(trovata.next().captured(1));
    return moduli;
}

using SenzaFinestre = CasoCancellazione;

TEST_F(SenzaFinestre, IlProgrammaNonHaUnApplicazioneAFinestre)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(QCoreApplication::instance()->metaObject()->className(), QByteArray("QCoreApplication"));
}

TEST_F(SenzaFinestre, IlPiedeLeggeLaDittaESegnalaUnaTestataMancante)
{
    MenuProva menu;
    scCalcPiedeFat piede(azienda->Prova().Contesto(&menu));
    piede.ImpostaTabelle(FamigliaDocumento::Fatture());
    piede.CalcPiedeFat(2030, 1, false, -1);
    EXPECT_EQ(piede.oiNumErrori, 1);
    EXPECT_EQ(piede.osErrori, QStringLiteral("Errore n°0 : Non è stata trovata la testata del doc. 1 2030 in  "
                                             "CalcPiedeFat (Lettura testata) \r\n"));
}

TEST_F(SenzaFinestre, UnaCancellazioneFattureCancellaLeSueFattureERiportaIlSuoAvanzamento)
{
    MessaggiScriptati msg;
    msg.Rispondi(1).Rispondi(3).Rispondi(3).Rispondi(3).Rispondi(3);
    AvanzamentoRegistrato avanzamento;
    CancFat::Selezione selezione;
    static_cast<SelezioneCancellazione&>(selezione) = Campi({{110, "2023"}, {112, "2023"}});
    EXPECT_EQ(CancFat(Contesto(), avanzamento, {}).Esegui(selezione), EsitoCancellazione::Terminata);
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Elaborazione terminata"));
    EXPECT_TRUE(avanzamento.Coerente());
    EXPECT_TRUE(
        StessaImpronta(azienda->Impronta(), Senza(QStringLiteral("Fat"), {"2023/1", "2023/3", "2023/4", "2023/6"})));
}

// What the links bring in at run time, whatever the configuration could see of them.
TEST_F(SenzaFinestre, IlProcessoNonCaricaLibrerieDiFinestreNeDiRete)
{
    const QSet<QString> caricati = ModuliQtCaricati();
    ASSERT_TRUE(caricati.contains(QStringLiteral("Core")));
    for (const char* vietato : {"Gui", "Widgets", "PrintSupport", "OpenGL", "OpenGLWidgets", "Network"})
        EXPECT_FALSE(caricati.contains(QLatin1String(vietato))) << vietato;
}

}  // namespace
