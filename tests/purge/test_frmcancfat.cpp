/*
 * Drives the invoice purge dialog by control name against a fixture company and judges the outcome
 * by the messages shown, the forms closed and the fingerprint of the company's data. The fixture
 * points the program's globals at its own menu and decoder before the dialog is created, and
 * clears them after the dialog is closed. The tests go from the opening values through a purge,
 * field decoding, wrong input and cancelling. The last one opens the purge dialogs through the job
 * registry instead of building them directly.
 */
#include "frame/core/globali.h"
#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/launch/registromaschere.h"
#include "jobs/purge/dialogs/frmcancfat.h"
#include "jobs/purge/registracancellazioni.h"
#include "platform/decoder/velaiutodecoddb.h"
#include "tests/purge/casiprova.h"
#include "tests/support/dialogoprova.h"
#include "tests/support/menuprova.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kIgnora = 3;

// The invoice purge dialog on the fixture company, driven by control name.
class FrmCancFatTest : public CasoCancellazione, protected DialogoProva {
protected:
    // The order matters: the base fixture comes first because the company is used below, and the
    // globals are set before the dialog is created because its opening values come from them.
    void SetUp() override
    {
        CasoCancellazione::SetUp();
        // A working date in 2024 makes both year fields open on 2023, the year before.
        gtDataLavoro = QDate(2024, 3, 15);
        menu.utente = QStringLiteral("PROVA");
        menu.registra = true;
        // This menu parameter is where the "FV" proposed in field 5 comes from.
        menu.parametri.insert(QStringLiteral("Fat.DocFatt"), QStringLiteral("FV"));
        ggMenuClient = &menu;
        // The document types decode through the program's decoder over the company.
        azienda->Esegui(
            QStringLiteral("UPDATE FattDocumenti SET Tipo = 'F', Descrizione = 'Fattura di vendita' "
                           "WHERE FattDocumento IN ('FV', 'NC')"));
        DatabaseProva& prova = azienda->Prova();
        decoder.Inizializza(nullptr, &menu, prova.Db().Database(prova.Conn()), prova.Db().DialettoConn(prova.Conn()),
                            0x80000005, 255, QStringLiteral("p"), QStringLiteral("dd/mm/yyyy"));
        ggAiutoDecod = &decoder;
        form = &CreaDialogo<FrmCancFat>();
    }
    // Undoes SetUp in reverse. The dialog closes while the menu and the decoder are still
    // reachable, then the globals are cleared because they point at members of this fixture, which
    // end with the test.
    void TearDown() override
    {
        ChiudiDialogo();
        ggAiutoDecod = nullptr;
        ggMenuClient = nullptr;
        CasoCancellazione::TearDown();
    }

    // Compares the field's actual background with the program's error colour, so a test sees the
    // state the user would see.
    bool Rosso(int indice) { return StessoColore(ColoreSfondo(Txt(indice)), glColErrore); }

    MenuProva menu;
    VelAiutoDecodDb decoder;
    // Set by SetUp to the dialog that CreaDialogo returns by reference; the fixture does not
    // delete it through this pointer.
    FrmCancFat* form = nullptr;
};

TEST_F(FrmCancFatTest, SiApreConISuoiControlliEValoriIniziali)
{
    EXPECT_EQ(form->oiLoadOk(), 1);
    EXPECT_EQ(form->HelpContextID, 31150);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Cancellazione Fatture - Ditta Prova Srl"));
    EXPECT_EQ(Txt(110)->text(), QStringLiteral("2023"));
    EXPECT_EQ(Txt(112)->text(), QStringLiteral("2023"));
    EXPECT_EQ(Txt(5)->text(), QStringLiteral("FV"));
    // The description comes from the row that SetUp updated, so this also proves that the decoder
    // is connected to the company.
    EXPECT_EQ(Controllo<QLabel>(QStringLiteral("lab(5)"))->text(), QStringLiteral("Fattura di vendita"));
    for (int indice : {10, 20, 30, 40, 50, 60, 70, 80, 100}) EXPECT_TRUE(Txt(indice)->text().isEmpty()) << indice;
    EXPECT_TRUE(Controllo<QRadioButton>(QStringLiteral("OptCanc(1)"))->isChecked());
    EXPECT_EQ(Controllo<QRadioButton>(QStringLiteral("OptCanc(0)"))->text(), QStringLiteral("Tutte le fatture"));
    EXPECT_EQ(Controllo<QPushButton>(QStringLiteral("comOk"))->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(Controllo<QPushButton>(QStringLiteral("ComAnnulla"))->text(), QStringLiteral("&Annulla"));
    EXPECT_EQ(Controllo<QPushButton>(QStringLiteral("ComHlp(5)"))->text(), QStringLiteral("..."));
    EXPECT_EQ(Controllo<QLabel>(QStringLiteral("Label2"))->text(),
              QStringLiteral("(Sbiancare per cancellare TUTTE le fatture)"));
    EXPECT_EQ(Controllo<QLabel>(QStringLiteral("Label1(0)"))->text(),
              QStringLiteral("Questo programma effettua la cancellazione delle Fatture"));
    // Activating the form announces it to the menu exactly once, with its caption, its name and
    // the program code; the whole list is compared, so a second announcement would fail.
    form->PassaA();
    EXPECT_EQ(menu.Chiamate(QStringLiteral("AnnunciaForm")),
              QStringList({"AnnunciaForm|Cancellazione Fatture - Ditta Prova Srl|frmCancFat|K1"}));
}

TEST_F(FrmCancFatTest, CancellaCioCheSelezionanoICampiETerminaIlLavoro)
{
    Apri();
    Scrivi(110, QStringLiteral("2023"));
    // An emptied field 112 does not stay blank: it reads 2023 again before any button is pressed.
    Scrivi(112, QString());
    EXPECT_EQ(Txt(112)->text(), QStringLiteral("2023"));
    // An empty type lifts the filter on the document type, and "OptCanc(0)" below extends the
    // purge to all the invoices. What still limits it is the year 2023 and the numbers 2 to 5 in
    // fields 30 and 40, hence the four invoices expected to disappear.
    Scrivi(5, QString());
    Scrivi(30, QStringLiteral("2"));
    Scrivi(40, QStringLiteral("5"));
    Controllo<QRadioButton>(QStringLiteral("OptCanc(0)"))->click();
    MessaggiScriptati msg;
    // Answers are queued before the button is pressed and used in the order of the messages: the 1
    // goes to the confirmation, which is checked to be the first one shown.
    msg.Rispondi(1).Rispondi(kIgnora).Rispondi(kIgnora).Rispondi(kIgnora).Rispondi(kIgnora);
    Premi(QStringLiteral("comOk"));
    EXPECT_EQ(msg.Testi().first(), QStringLiteral("Confermi cancellazione delle fatture?"));
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Elaborazione terminata"));
    // The fingerprint must equal the initial one without those four invoices, so a row lost from
    // another invoice fails the test as well as a row left behind.
    EXPECT_TRUE(
        StessaImpronta(azienda->Impronta(), Senza(QStringLiteral("Fat"), {"2023/2", "2023/3", "2023/4", "2023/5"})));
    EXPECT_EQ(chiuse, QStringList({"frmCancFat"}));
    EXPECT_FALSE(form->isVisible());
}

// Typing "nc" in lower case still finds "NC", whose description equals that of "FV" because SetUp
// writes the same text to both. A code of another type gets the same answer as a code that does
// not exist.
TEST_F(FrmCancFatTest, IlTipoDocumentoSiDecodificaSoloFraITipiFattura)
{
    Apri();
    struct Caso {
        const char* codice;
        const char* descrizione;
    };
    // "DDT" exists but is not an invoice type.
    for (const Caso& caso :
         {Caso{"nc", "Fattura di vendita"}, Caso{"DDT", "** INESISTENTE **"}, Caso{"ZZ", "** INESISTENTE **"}}) {
        Scrivi(5, QString::fromLatin1(caso.codice));
        EXPECT_EQ(Controllo<QLabel>(QStringLiteral("lab(5)"))->text(), QString::fromUtf8(caso.descrizione))
            << caso.codice;
    }
}

// All the cases run on the same dialog, so each turn must put its field right before the next one.
// The field turns red as soon as the wrong text is entered, stays red after the refused run and
// takes the focus, and loses the colour when corrected.
TEST_F(FrmCancFatTest, UnCampoErratoDiventaRossoELaCorsaSiFermaSuQuelCampo)
{
    struct Caso {
        int indice;
        const char* testo;
        const char* messaggio;
    };
    for (const Caso& caso :
         {Caso{50, "31/02/2023", "Data Errata"}, Caso{30, "12a", "Numero Errato: inserire un numero intero"},
          Caso{112, "abc", "Numero Errato: inserire un numero intero"},
          Caso{110, "20 23", "Numero Errato: inserire un numero intero"}}) {
        SCOPED_TRACE(caso.indice);
        Apri();
        Scrivi(caso.indice, QString::fromLatin1(caso.testo));
        EXPECT_TRUE(Rosso(caso.indice));
        // A wrong year stops the run before its confirmation; the other fields after it.
        MessaggiScriptati msg;
        if (caso.indice < 110) msg.Rispondi(1);
        Premi(QStringLiteral("comOk"));
        EXPECT_EQ(msg.Ultimo().testo, QString::fromUtf8(caso.messaggio));
        EXPECT_EQ(form->focusWidget(), Txt(caso.indice));
        EXPECT_TRUE(Rosso(caso.indice));
        // Year fields go back to 2023 and the others to empty. Without this the wrong 112 would
        // still be there when the case of field 110 runs, and the run could stop on the wrong
        // field.
        Scrivi(caso.indice, caso.indice >= 110 ? QStringLiteral("2023") : QString());
        EXPECT_FALSE(Rosso(caso.indice));
        if (caso.indice >= 110) {
            EXPECT_EQ(msg.Mostrati().size(), 1) << "nessuna domanda dopo un anno errato";
        }
    }
    // Checked after all the refused runs: none of them may have deleted a row or closed the
    // dialog.
    EXPECT_TRUE(StessaImpronta(azienda->Impronta(), iniziale));
    EXPECT_TRUE(chiuse.isEmpty());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FrmCancFatTest, AnnullaTerminaIlLavoroSenzaEseguirlo)
{
    Apri();
    MessaggiScriptati msg;
    Premi(QStringLiteral("ComAnnulla"));
    EXPECT_TRUE(msg.Mostrati().isEmpty());
    EXPECT_EQ(chiuse, QStringList({"frmCancFat"}));
    EXPECT_TRUE(StessaImpronta(azienda->Impronta(), iniziale));
}

// The job names are written in different cases on purpose of the check: "FRMCANCDDT" and
// "frmcancfatpass" must both find their creator, and the form's own name is compared in lower
// case.
TEST_F(FrmCancFatTest, LoSmistatoreApreOgniDialogoDiCancellazioneDalNomeDelLavoro)
{
    struct Caso {
        const char* lavoro;
        const char* caption;
        long aiuto;
        QStringList scelte;  // the options and check boxes ticked when the dialog opens
        QStringList libere;  // those not ticked
    };
    const QList<Caso> casi{
        {"frmCancFat", "Cancellazione Fatture", 31150, {"OptCanc(1)"}, {"OptCanc(0)"}},
        {"FRMCANCDDT", "Cancellazione DDT", 31100, {}, {"CheTutti", "CheAncheQuelli"}},
        {"frmcancfatpass",
         "Cancellazione Fatture Passive",
         31155,
         {"OptCanc(3)"},
         {"OptCanc(0)", "OptCanc(1)", "OptCanc(2)"}},
    };
    RegistraCancellazioni();
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.lavoro);
        const CreaMaschera crea = CreatoreMaschera(QString::fromLatin1(caso.lavoro));
        ASSERT_TRUE(crea);
        // The test owns each dialog made by the creator, so it is destroyed at the end of its
        // turn, while the globals set by SetUp are still valid.
        std::unique_ptr<JobForm> dialogo(crea());
        dialogo->Carica();
        EXPECT_EQ(dialogo->oiLoadOk(), 1);
        EXPECT_EQ(dialogo->NomeForm().toLower(), QString::fromLatin1(caso.lavoro).toLower());
        EXPECT_EQ(dialogo->windowTitle(), QString::fromUtf8(caso.caption) + QStringLiteral(" - Ditta Prova Srl"));
        EXPECT_EQ(dialogo->HelpContextID, caso.aiuto);
        for (int anno : {110, 112})
            EXPECT_EQ(Elemento<QLineEdit>(dialogo.get(), QStringLiteral("txt"), anno)->text(), QStringLiteral("2023"));
        for (const QString& nome : caso.scelte)
            EXPECT_TRUE(dialogo->findChild<QAbstractButton*>(nome)->isChecked()) << nome.toStdString();
        for (const QString& nome : caso.libere)
            EXPECT_FALSE(dialogo->findChild<QAbstractButton*>(nome)->isChecked()) << nome.toStdString();
    }
}

}  // namespace
