/*
 * Drives the price recalculation dialog as a user would, typing into its fields and pressing its
 * buttons, and checks its controls, messages, focus and the rows left in the database. SetUp
 * builds on the company of SuRicalcolo, sets globals, installs a lookup decoder and then loads and
 * shows the form; TearDown undoes the form, the hook and the decoder in reverse order. Answers to
 * message boxes must be queued in m_msg before the click, because the whole handling,
 * recalculation included, runs inside the click.
 */
#include "frame/core/globali.h"
#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/startup/globaliavvio.h"
#include "jobs/repricing/dialogs/frmricalcprezddtfat.h"
#include "platform/decoder/velaiutodecoddb.h"
#include "tests/repricing/aziendaricalcolo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The dialog on the test company, driven by control name.
class FrmRicalcolo : public SuRicalcolo {
protected:
    void SetUp() override
    {
        SuRicalcolo::SetUp();
        if (IsSkipped()) return;
        // The company name becomes the end of the window title, which the first test compares in
        // full.
        gsDescAzie = QStringLiteral("Ditta Prova Srl");
        gdRisVidGenerale = -1;
        gbChiusuraInCorso = false;
        // Makes the menu keep the calls it receives, so that Chiamate can return them to the first
        // test.
        m_menu.registra = true;
        decoder.Inizializza(nullptr, &m_menu, Db().Database(Conn()), DialettoDb(), 0x80000005, 255, QStringLiteral("p"),
                            QStringLiteral("dd/mm/yyyy"));
        // The global holds the address of a member of this fixture, so TearDown must clear it
        // before the fixture is destroyed.
        ggAiutoDecod = &decoder;
        // The function is set for JobForm as a whole, not for this one form, so it stays in force
        // until TearDown replaces it.
        JobForm::ImpostaFineMaschera([](JobForm&, bool) {});
        form = std::make_unique<FrmRicalcPrezDdtFat>();
        form->osKeySec = QStringLiteral("K1");
        form->Carica();
        form->show();
        form->activateWindow();
        // QApplication::focusWidget reports a widget only while its window is active. A window
        // that does not activate therefore fails here, and the test body is not run, instead of
        // failing later on a focus comparison.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        // The form goes first, while the decoder and the connection are still there. GoogleTest
        // calls TearDown after a skipped or failed SetUp too; form is then possibly null and reset
        // does nothing.
        form.reset();
        JobForm::ImpostaFineMaschera(nullptr);
        ggAiutoDecod = nullptr;
        SuRicalcolo::TearDown();
    }

    // The two blocks number their fields alike: n for DDTs and 200 + n for invoices, so the year
    // is 5 in one and 205 in the other.
    QLineEdit* Txt(int indice) { return Elemento<QLineEdit>(form.get(), QStringLiteral("txt"), indice); }
    template <class T = QWidget>
    T* Controllo(const QString& nome)
    {
        return form->findChild<T*>(nome);
    }
    // Types into a field and leaves it by Tab, as the user does.
    void Scrivi(int indice, const QString& testo)
    {
        QLineEdit* casella = Txt(indice);
        casella->setFocus(Qt::TabFocusReason);
        casella->selectAll();
        // Typed text replaces the selection, but an empty string would send no key and leave the
        // old content, so Delete clears it.
        if (testo.isEmpty())
            QTest::keyClick(casella, Qt::Key_Delete);
        else
            QTest::keyClicks(casella, testo);
        QTest::keyClick(casella, Qt::Key_Tab);
    }
    void Ok() { QTest::mouseClick(Controllo<QPushButton>(QStringLiteral("comOk")), Qt::LeftButton); }
    // setChecked emits toggled but not clicked, unlike a press with the mouse.
    void Spunta(const QString& nome, bool spunta) { Controllo<QCheckBox>(nome)->setChecked(spunta); }

    VelAiutoDecodDb decoder;
    std::unique_ptr<FrmRicalcPrezDdtFat> form;
};

TEST_P(FrmRicalcolo, SiApreConISuoiControlliEILoroTesti)
{
    EXPECT_EQ(form->oiLoadOk(), 1);
    EXPECT_EQ(form->HelpContextID, 36272);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ricalcolo Prezzi DDT - Fatture - Ditta Prova Srl"));
    EXPECT_EQ(Controllo<QCheckBox>("CheDdt")->text(), "DDT");
    EXPECT_EQ(Controllo<QCheckBox>("CheFatture")->text(), "Fatture");
    EXPECT_EQ(Controllo<QCheckBox>("CheSoloDetVuoti")->text(),
              "Aggiornare prezzo e sconto solo nelle righe di dettaglio con importo totale a 0");
    EXPECT_EQ(Controllo<QCheckBox>("CheAggListino")->text(), "Aggiorna listino");
    for (int base : {0, 200}) {
        for (int n : {5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}) EXPECT_NE(Txt(base + n), nullptr) << base + n;
        EXPECT_EQ(Controllo<QPushButton>(QStringLiteral("ComHlp(%1)").arg(base + 100))->text(), "...");
        EXPECT_NE(Controllo<QLabel>(QStringLiteral("lab(%1)").arg(base + 100)), nullptr);
    }
    EXPECT_TRUE(Controllo<QLabel>("LabAvviso")->isVisible());
    EXPECT_EQ(Controllo<QLabel>("LabAvviso")->text(),
              "ATTENZIONE: PRIMA DI ESEGUIRE IL PROGRAMMA VERIFICARE CHE NESSUNO STIA ESEGUENDO DDT O FATTURE");
    EXPECT_FALSE(Controllo("PicInElab")->isVisible());
    form->PassaA();
    EXPECT_EQ(m_menu.Chiamate("AnnunciaForm"),
              QStringList({"AnnunciaForm|Ricalcolo Prezzi di Ddt-Fatture|FrmRicalcPrezDdtFat|K1"}));
}

// The checks run on both blocks, in order, before anything is asked or changed.
TEST_P(FrmRicalcolo, ControlliFermanoIlClicConIlLoroMessaggioEFuoco)
{
    Prezzo("ART", "BASE", QDate(2024, 1, 1), 10);
    Documento("FatTest", 1);
    RigaArticolo("FatDett", 1, 1, "ART", 1);
    struct Caso {
        const char* nome;
        QList<QPair<int, QString>> campi;
        const char* messaggio;
        // Index of the field that must have the focus after the click; -1 leaves the focus
        // unchecked.
        int fuoco;
    };
    // Each case has to reach its own check. The reversed entry numbers 5 and 2 come with the year
    // 2024, and the reversed document numbers 9 and 2 with the prefix "A", because a number
    // without its year or prefix has a message of its own.
    const QList<Caso> casi{
        {"year not a number", {{5, "20x"}}, "Errore nel campo 'Anno'", 5},
        {"entry dates reversed",
         {{10, "10/03/2024"}, {20, "01/03/2024"}},
         "Si prega di inserire le date di inserimento in ordine crescente",
         -1},
        {"entry numbers reversed",
         {{5, "2024"}, {30, "5"}, {40, "2"}},
         "Si prega di inserire i numeri di inserimento in ordine crescente",
         -1},
        {"numbers without year", {{40, "3"}}, "Inserire anche l'anno di riferimento", 5},
        {"document dates reversed",
         {{70, "A"}, {50, "10/03/2024"}, {60, "01/03/2024"}},
         "Si prega di inserire le date di ddt in ordine crescente",
         -1},
        {"document numbers reversed",
         {{70, "A"}, {80, "9"}, {90, "2"}},
         "Si prega di inserire i numeri documento in ordine crescente",
         -1},
        {"document numbers without prefix", {{80, "1"}}, "Inserire anche il prefisso del documento", 70},
        {"wrong date", {{10, "32/13/2024"}}, "Errore in un campo", 10},
        {"invoice block checked with DDTs only",
         {{205, "2024"}, {230, "5"}, {240, "2"}},
         "Si prega di inserire i numeri di inserimento in ordine crescente",
         -1},
        // The DDT block's last check already finds any field of the dialog in error.
        {"invoice year wrong", {{205, "x"}}, "Errore in un campo", 205},
    };
    Spunta("CheDdt", true);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Fields keep what the previous case typed: the "20x" of the first case would otherwise
        // raise the 'Anno' error in the cases after it.
        for (int base : {0, 200}) {
            for (int n : {5, 10, 20, 30, 40, 50, 60, 70, 80, 90}) Scrivi(base + n, QString());
        }
        for (const auto& [indice, testo] : c.campi) Scrivi(indice, testo);
        const qsizetype mostrati = m_msg.Mostrati().size();
        Ok();
        // Exactly one more message: a failed check must end the click without going on to the
        // confirmation.
        ASSERT_EQ(m_msg.Mostrati().size(), mostrati + 1);
        EXPECT_EQ(m_msg.Ultimo().testo, c.messaggio);
        if (c.fuoco >= 0) {
            EXPECT_EQ(QApplication::focusWidget(), Txt(c.fuoco));
        }
    }
    EXPECT_DOUBLE_EQ(Numero("FatDett", "NumRif = 1", "ValTotale"), 1);
}

TEST_P(FrmRicalcolo, ParteDopoLaConfermaEMostraDoveSiTrova)
{
    Prezzo("ART", "BASE", QDate(2024, 1, 1), 10);
    Documento("FatTest", 1, {{"DescPers1", "Z1"}});
    RigaArticolo("FatDett", 1, 1, "ART", 1);
    RigaArticolo("FatDett", 1, 2, "ART", 2);
    Spunta("CheFatture", true);

    // Answers count the buttons from 1, so 2 presses "&No" and the row must keep its old value 1.
    m_msg.Rispondi(2);
    Ok();
    EXPECT_EQ(m_msg.Ultimo().testo, "Confermare ricalcolo dei prezzi");
    EXPECT_EQ(m_msg.Ultimo().pulsanti, QStringList({"&Sì", "&No"}));
    EXPECT_DOUBLE_EQ(Numero("FatDett", "NumRif = 1 AND RigDet = 1", "ValTotale"), 1);

    m_msg.Rispondi(1);
    Ok();
    EXPECT_EQ(m_msg.Ultimo().testo, "Elaborazione terminata");
    // The zone discount 2.5 comes through the lookup decoder.
    EXPECT_DOUBLE_EQ(Numero("FatDett", "NumRif = 1 AND RigDet = 1", "ValTotale"), 7.5);
    // The list price 10 less the zone's 2.5 gives 7.5 a unit, and two units give 15. The discount
    // acts as an amount; as a percentage it would give 9.75 a unit.
    EXPECT_DOUBLE_EQ(Numero("FatDett", "NumRif = 1 AND RigDet = 2", "ValTotale"), 15);
    // The labels keep the last position reached, here the second and last row of invoice 1.
    EXPECT_EQ(Controllo<QLabel>("LabElem")->text(), "Fatture");
    EXPECT_EQ(Controllo<QLabel>("labAnno")->text(), "2024");
    EXPECT_EQ(Controllo<QLabel>("LabNum")->text(), "1");
    EXPECT_EQ(Controllo<QLabel>("LabRiga")->text(), "2");
    EXPECT_TRUE(Controllo<QPushButton>("comOk")->isEnabled());
    EXPECT_TRUE(Controllo<QPushButton>("ComAnnulla")->isEnabled());
    // Back to the state in which the dialog opened: the warning is visible and PicInElab hidden.
    EXPECT_TRUE(Controllo<QLabel>("LabAvviso")->isVisible());
    EXPECT_FALSE(Controllo("PicInElab")->isVisible());
}

ISTANZIA_SU_MOTORE(FrmRicalcolo);

}  // namespace
