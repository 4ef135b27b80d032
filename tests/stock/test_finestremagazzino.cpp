/*
 * Drives the real warehouse windows while a posting and an explosion run, and checks what they
 * show. The fixture installs its own window object, which the engines reach during the run. The
 * error window is modal and holds up the posting, so a timer reads and closes it from inside; the
 * wait display is read by an override at the moment an article is announced.
 */
#include "app/finestremagazzino/finestremagazzinoreali.h"
#include "app/finestremagazzino/frmcreadiba.h"
#include "engines/stock/aggmovmagdaapp.h"
#include "engines/stock/creamovdiba.h"
#include "frame/locks/comlock.h"
#include "tests/stock/aziendamag.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The wait display as the explosion shows it, article by article.
class FinestreOsservate : public FinestreMagazzinoReali {
public:
    QStringList visti;
    void ArticoloCreaDiba(const QString& articolo, const QString& descrizione) override
    {
        // The base call comes first because it puts the article on the form that is read next.
        FinestreMagazzinoReali::ArticoloCreaDiba(articolo, descrizione);
        FrmCreaDiba* form = CreaDiba();
        visti << QStringList{form->windowTitle(), form->isVisible() ? "visibile" : "nascosta",
                             form->findChild<QLineEdit*>("txt(10)")->text(),
                             form->findChild<QLabel*>("lab(10)")->text()}
                     .join('|');
    }
};

class FinestreMag : public SuMagazzino {
protected:
    void SetUp() override
    {
        SuMagazzino::SetUp();
        if (IsSkipped()) return;
        // Must follow the base SetUp. The tests still pass m_finestre to the engines, but what
        // appears on screen comes from m_reali.
        ImpostaFinestreMagazzino(&m_reali);
    }
    FinestreOsservate m_reali;
};

// A failing row shows frmErrAggMov with the movement's data; "Prosegui" lets the run go on.
TEST_P(FinestreMag, FinestraDErroreMostraLaRiga)
{
    Esegui("UPDATE MagCausali SET QualeProgrQta = 9 WHERE MagCausale = 'CNT'");
    Testata(1, "CNT", QDate(2024, 3, 15), {{"Listino", "L1"}, {"Cambio", 1936.27}});
    RigaApp(1, 1, "ART1", 1234.5, 4.25);
    QString lock = Blocca(1);
    QStringList letti;
    // The error window is awaited rather than assumed at the first turn of the loop.
    QTimer attesa;
    // The posting call does not return while the window is open, but its event loop still fires
    // this timer.
    attesa.setInterval(10);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        QWidget* form = QApplication::activeModalWidget();
        if (!form || form->objectName() != QLatin1String("frmErrAggMov")) return;
        // Stopped before the click, so that no later tick reads the labels a second time.
        attesa.stop();
        letti << form->objectName() << form->windowTitle() << form->findChild<QLabel*>("labErrore")->text();
        for (int i = 10; i <= 150; i += 10) letti << form->findChild<QLabel*>(QStringLiteral("Lab(%1)").arg(i))->text();
        // Only the fixed start of the message is compared, leaving out the error number.
        letti << form->findChild<QLabel*>("LabMsgErr")->text().left(8);
        form->findChild<QPushButton*>("comPresegui")->click();
    });
    attesa.start();
    EXPECT_NE(AggMovMagDaApp(Contesto(), m_finestre, 2024, 1, true, false, lock, false), 0);
    // If no window ever came up, the timer is still running and has to be stopped here.
    attesa.stop();
    SbloccaDocumento(lock, true);
    // 1234.5 × 4.25 = 5246.625 is rounded to 5246.63 before the exchange rate applies: × 1936.27
    // gives 10.158.892, while the unrounded value would give 10.158.883.
    EXPECT_EQ(letti, (QStringList{"frmErrAggMov", "Errore durante l'Aggiornamento", "Errore durante l'Aggiornamento",
                                  "1", "15/03/2024", "CNT", "01", "01", "L1", "Euro", "1.936,27", "ART1", "1.234,5",
                                  "4,25", "5.246,63", "1.234,5", "10.158.892", "5.246,63", "Errore ("}));
}

TEST_P(FinestreMag, FinestraDAttesaMostraLArticoloEsploso)
{
    Inserisci("Articoli", {{"Articolo", "KIT"},
                           {"Descrizione", "Kit di montaggio"},
                           {"ArtUM", "PZ"},
                           {"ArtMag", "S"},
                           {"DistBase", "1"}});
    Inserisci(
        "ArtLegami",
        {{"ArticoloPadre", "KIT"}, {"ArticoloFiglio", "ART1"}, {"Qta", 2.0}, {"UM", "PZ"}, {"QualeImporto", "M"}});
    Testata(1, "SCA", QDate(2024, 3, 15));
    RigaApp(1, 1, "KIT", 1, 0);
    int annoProd = 0, annoComp = 0;
    long numProd = 0, numComp = 0;
    EXPECT_TRUE(CreaMovDiBa(Contesto(), m_finestre, "PRO", "01", 2024, 1, "15/03/2024", annoProd, numProd, annoComp,
                            numComp, "", "S"));
    // A single entry: the exploded KIT is announced, its component ART1 is not.
    EXPECT_EQ(m_reali.visti, QStringList{"Creazione Movimenti di Produzione|visibile|KIT|Kit di montaggio"});
    // The wait display must be gone once the call returns, which is why its texts are collected
    // during the run.
    EXPECT_EQ(m_reali.CreaDiba(), nullptr);
}

ISTANZIA_SU_MOTORE(FinestreMag);

}  // namespace
