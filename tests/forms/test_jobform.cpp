/*
 * Takes a job form through load, unload, keyboard input and field checks, and asserts what the
 * user would see. A test builds its FormProva locally, calls Carica, and where the focus matters
 * calls Apri with the control that should hold it before sending keys through QTest. A
 * MessaggiScriptati object answers prompts and keeps the messages, so it has to exist before the
 * step that shows one. The forms also read global settings shared by the whole process, which is
 * why the fixture and single tests set them explicitly.
 */
#include "frame/core/globali.h"
#include "frame/forms/aiuto_html.h"
#include "frame/forms/colori.h"
#include "frame/forms/forms.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/tastiera.h"
#include "frame/forms/utilform.h"
#include "tests/forms/form_prova.h"
#include "tests/support/messaggi_scriptati.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class JobFormTest : public ::testing::Test {
protected:
    // These globals outlive a test: a failed load, for instance, leaves gbChiusuraInCorso true.
    // The value -1 for gdRisVidGenerale keeps windows at their designed size.
    void SetUp() override
    {
        gsDescAzie = QStringLiteral("Ditta Srl");
        gdRisVidGenerale = -1;
        gbChiusuraInCorso = false;
    }
};

TEST_F(JobFormTest, CaricamentoImpostaTitoloEStatoDelCaricamento)
{
    FormProva form;
    form.Carica();
    EXPECT_EQ(form.oiLoadOk(), 1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Prova - Ditta Srl"));
    EXPECT_TRUE(form.KeyPreview());
    EXPECT_TRUE(FormCaricata(QStringLiteral("FRMPROVA")));
    // The form name is matched without regard to case. The second argument narrows the search by
    // title: "ditta" matches "Prova - Ditta Srl", while "altro" gives -1. Index 0 also requires
    // that no earlier form is still in the list.
    EXPECT_EQ(IndiceForm(QStringLiteral("frmprova"), QStringLiteral("ditta")), 0);
    EXPECT_EQ(IndiceForm(QStringLiteral("frmprova"), QStringLiteral("altro")), -1);
}

TEST_F(JobFormTest, CaricamentoFallitoSiSegnalaEChiudeIlProgramma)
{
    MessaggiScriptati msg;
    FormProva form;
    // Has to be set before Carica, which runs the load that is meant to fail. The load state then
    // ends at -1 instead of 1.
    form.fallisci = true;
    form.Carica();
    EXPECT_EQ(form.oiLoadOk(), -1);
    EXPECT_TRUE(gbChiusuraInCorso);
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Prova - Ditta Srl\r\nErrore(3078): Tabella inesistente - DDTTest"));
}

TEST_F(JobFormTest, ScaricamentoTerminaIlLavoroSoloDopoUnCaricamentoCompleto)
{
    QList<bool> chiamate;
    // The callback is held by the class, not by one form, and refers to the local list. It must be
    // removed before the test returns, or a later unload would write to a list that no longer
    // exists.
    JobForm::ImpostaFineMaschera([&chiamate](JobForm&, bool ritorna) { chiamate.append(ritorna); });
    {
        MessaggiScriptati msg;
        FormProva fallita;
        fallita.fallisci = true;
        fallita.Carica();
        // A form whose load failed can still be unloaded, but the callback stays silent because no
        // job was ever started. The inner block destroys this form before the complete one is
        // built.
        EXPECT_TRUE(fallita.Scarica());
    }
    EXPECT_TRUE(chiamate.isEmpty());
    FormProva form;
    form.Carica();
    EXPECT_TRUE(form.Scarica());
    EXPECT_EQ(chiamate, QList<bool>({true}));
    EXPECT_FALSE(FormCaricata(QStringLiteral("frmProva")));
    JobForm::ImpostaFineMaschera(nullptr);
}

TEST_F(JobFormTest, InvioSegueLOrdineDiTabulazioneENonArrivaMaiAllaCasella)
{
    FormProva form;
    form.Carica();
    form.Apri(form.Casella(0));
    // Return moves the focus one step along the tab order, and with Shift one step back, so the
    // two keys bring it from box 0 to box 1 and home again.
    QTest::keyClick(form.Casella(0), Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.Casella(1));
    QTest::keyClick(form.Casella(1), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(form.focusWidget(), form.Casella(0));
    // From the notes the disabled box is skipped; from the last control it wraps.
    form.Note()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.Note(), Qt::Key_Return);
    QWidget* ok = form.findChild<QWidget*>(QStringLiteral("comOk"));
    EXPECT_EQ(form.focusWidget(), ok);
    // Going back from the first box wraps to comOk, the same control that going forward from the
    // notes reaches.
    form.Casella(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.Casella(0), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(form.focusWidget(), ok);
    // The empty text and the visible window show that Return did nothing but move the focus: it
    // typed nothing and closed nothing.
    EXPECT_TRUE(form.Casella(0)->text().isEmpty());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(JobFormTest, InvioInUnaCasellaMultiriga)
{
    FormProva form;
    form.Carica();
    form.Apri(form.Note());
    form.Note()->setPlainText(QStringLiteral("ab"));
    QTextCursor c = form.Note()->textCursor();
    // Position 1 lies between "a" and "b", so Return has to split the text there into "a\nb" and
    // keep the focus in the box.
    c.setPosition(1);
    form.Note()->setTextCursor(c);
    QTest::keyClick(form.Note(), Qt::Key_Return);
    EXPECT_EQ(form.Note()->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(form.focusWidget(), form.Note());
    // With the whole text selected, a plain Return would replace it with a line break. Here it
    // must leave the text alone and move on to another control.
    form.Note()->selectAll();
    QTest::keyClick(form.Note(), Qt::Key_Return);
    EXPECT_EQ(form.Note()->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_NE(form.focusWidget(), form.Note());
}

TEST_F(JobFormTest, EscEVirgolaDelTastierino)
{
    gsTastierinoVirgola = QStringLiteral("s");
    FormProva form;
    form.Carica();
    form.Apri(form.Casella(0));
    QTest::keyClick(form.Casella(0), Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    // With the setting at "s" the keypad point types a comma and the point of the main keyboard
    // stays a point, giving ",.". Once the setting is cleared, the keypad types a point too,
    // giving ",..".
    QTest::keyClick(form.Casella(0), Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(form.Casella(0), Qt::Key_Period);
    EXPECT_EQ(form.Casella(0)->text(), QStringLiteral(",."));
    gsTastierinoVirgola.clear();
    QTest::keyClick(form.Casella(0), Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(form.Casella(0)->text(), QStringLiteral(",.."));
    gsTastierinoVirgola.clear();
}

TEST_F(JobFormTest, ColoriDeiCampiEControlloDellaData)
{
    gsDataMinima = QStringLiteral("01/01/2000");
    FormProva form;
    form.Carica();
    form.Apri(form.Casella(1));
    EXPECT_TRUE(StessoColore(ColoreSfondo(form.Casella(1)), glColBackGotFocus));

    // One day before the minimum date, so the check that runs when the focus leaves the box must
    // turn it red.
    form.Casella(1)->setText(QStringLiteral("31/12/1999"));
    form.Casella(0)->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(StessoColore(ColoreSfondo(form.Casella(1)), glColErrore));
    EXPECT_TRUE(StessoColore(ColoreSfondo(form.Casella(0)), glColBackGotFocus));
    QString nome;
    // Starts at a value that is no index, so the 1 expected below can only have been written by
    // the call. Name and index come back separately: box 1 of the array "txt".
    int indice = -2;
    EXPECT_TRUE(UtilForm::CampoErrato(&form, glColErrore, nome, indice));
    EXPECT_EQ(nome, QStringLiteral("txt"));
    EXPECT_EQ(indice, 1);

    // A red box stays red while it gets and loses the focus; only a new check clears it.
    form.Casella(1)->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(StessoColore(ColoreSfondo(form.Casella(1)), glColErrore));
    form.Casella(1)->setText(QStringLiteral("not a date"));
    form.Casella(0)->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(StessoColore(ColoreSfondo(form.Casella(1)), glColErrore));
    form.Casella(1)->setFocus(Qt::TabFocusReason);
    // Equal to the minimum date, which is still allowed: the limit itself belongs to the valid
    // range.
    form.Casella(1)->setText(QStringLiteral("01/01/2000"));
    form.Casella(0)->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(StessoColore(ColoreSfondo(form.Casella(1)), glColSfondo));
    EXPECT_FALSE(UtilForm::CampoErrato(&form, glColErrore, nome, indice));
    // An empty date is no error: the check returns 0 and leaves the normal background.
    form.Casella(1)->clear();
    EXPECT_EQ(ControllaData(form.Casella(1)), 0);
    EXPECT_TRUE(StessoColore(ColoreSfondo(form.Casella(1)), glColSfondo));
    // The minimum is global, so a wide limit is set again for the tests that follow.
    gsDataMinima = QStringLiteral("01/01/1900");
}

TEST_F(JobFormTest, ControlloDeiNumeri)
{
    FormProva form;
    // Each case holds text, type and expected result. Type 2 has the smaller range: 40000 fails
    // there and passes as type 3. Empty text and a minus sign are accepted; letters, a decimal
    // comma and a thousands point are not.
    const QList<std::tuple<QString, int, bool>> casi = {
        {"2024", 2, true},   {"", 2, true},      {"-5", 3, true},   {"12a", 3, false},
        {"40000", 2, false}, {"40000", 3, true}, {"1,5", 3, false}, {"1.000", 3, false},
    };
    for (const auto& [testo, tipo, valido] : casi) {
        SCOPED_TRACE(testo.toStdString());
        // One box serves all the cases, so a valid text must also clear the red left by the case
        // before it, as when 40000 is tried as type 2 and then as type 3.
        form.Casella(0)->setText(testo);
        EXPECT_EQ(UtilForm::ControllaNumero(form.Casella(0), tipo), valido);
        EXPECT_TRUE(StessoColore(ColoreSfondo(form.Casella(0)), valido ? glColSfondo : glColErrore));
    }
}

TEST_F(JobFormTest, CercaESostituisci)
{
    MessaggiScriptati msg;
    FormProva form;
    form.Carica();
    form.Apri(form.Casella(0));
    QLineEdit* box = form.Casella(0);
    box->setText(QStringLiteral("uno due UNO tre uno"));
    const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;

    // No replacement was ever entered: replacing now would delete; nothing happens.
    msg.RispondiTesto(QStringLiteral("uno"));
    // Asks for the text to find and selects the first match, here at position 0.
    QTest::keyClick(box, Qt::Key_F, ctrlAlt);
    EXPECT_EQ(box->selectionStart(), 0);
    QTest::keyClick(box, Qt::Key_PageDown, ctrlAlt | Qt::ShiftModifier);
    EXPECT_EQ(box->text(), QStringLiteral("uno due UNO tre uno"));

    // Moves to the next match. The search ignores case, so it stops at "UNO", which begins at
    // position 8.
    QTest::keyClick(box, Qt::Key_PageDown, ctrlAlt);
    EXPECT_EQ(box->selectionStart(), 8);
    msg.RispondiTesto(QString());
    QTest::keyClick(box, Qt::Key_F, ctrlAlt | Qt::ShiftModifier);
    // The prompt offers the last search text as its default, and the blank answer leaves the
    // selection where it was.
    EXPECT_EQ(msg.Ultimo().predefinito, QStringLiteral("uno"));
    EXPECT_EQ(box->selectionStart(), 8);

    msg.RispondiTesto(QStringLiteral("uno")).RispondiTesto(QStringLiteral("1"));
    // Puts the selection back on the first "uno", away from the match at 8, so that the
    // replacement starts there. The two queued answers are the text to find and its replacement.
    box->setSelection(0, 3);
    QTest::keyClick(box, Qt::Key_S, ctrlAlt);
    EXPECT_EQ(box->text(), QStringLiteral("1 due UNO tre uno"));
    EXPECT_EQ(box->selectedText(), QStringLiteral("UNO"));
    // Replaces the selected "UNO" and nothing beyond it: the last "uno" stays, so one key press
    // changes one match.
    QTest::keyClick(box, Qt::Key_PageDown, ctrlAlt | Qt::ShiftModifier);
    EXPECT_EQ(box->text(), QStringLiteral("1 due 1 tre uno"));

    msg.RispondiTesto(QStringLiteral("assente"));
    QTest::keyClick(box, Qt::Key_F, ctrlAlt);
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Testo non trovato"));
    EXPECT_EQ(box->text(), QStringLiteral("1 due 1 tre uno"));
}

TEST_F(JobFormTest, GuidaConF1SoloDoveEsisteUnaPagina)
{
    QTemporaryDir cartella;
    // The setting names a .chm file, but what counts is an .html page of the same base name beside
    // it. F1 opens no window until that page exists.
    gsFileHelp = cartella.filePath(QStringLiteral("guida.chm"));
    FormProva form;
    form.Carica();
    form.Apri(form.Casella(0));
    QTest::keyClick(form.Casella(0), Qt::Key_F1);
    EXPECT_EQ(FinestraAiuto(), nullptr);

    QFile pagina(cartella.filePath(QStringLiteral("guida.html")));
    ASSERT_TRUE(pagina.open(QIODevice::WriteOnly));
    pagina.write("<html><body><a name=\"31100\">Cancellazione DDT</a></body></html>");
    // Closing writes the buffered text to disk, so the page is complete before the help is asked
    // for.
    pagina.close();
    // Passed by reference: MostraHelp sets it to 0 once it has used the key.
    int tasto = 112;
    EXPECT_TRUE(MostraHelp(tasto, 0, &form, -1));
    EXPECT_EQ(tasto, 0);
    ASSERT_NE(FinestraAiuto(), nullptr);
    EXPECT_TRUE(FinestraAiuto()->isVisible());
    EXPECT_EQ(ContestoForm(&form), 31100);
    // The window is only hidden, not destroyed, so FinestraAiuto can still be used on the next
    // line.
    NascondiAiuto();
    EXPECT_FALSE(FinestraAiuto()->isVisible());
    // The temporary folder is deleted at the end of the test, so the setting must not go on
    // pointing into it.
    gsFileHelp.clear();
}

TEST_F(JobFormTest, TastoInoltratoArrivaAlGestoreDellaCasella)
{
    FormProva form;
    form.Carica();
    form.Apri(form.Casella(1));
    // The focus starts on box 1. The forwarded key must move it to box 0 and reach the release
    // handler exactly once.
    form.InoltraTasto(0, 113);
    EXPECT_EQ(form.focusWidget(), form.Casella(0));
    EXPECT_EQ(form.tastiRilasciati, QList<int>({113}));
}

}  // namespace
