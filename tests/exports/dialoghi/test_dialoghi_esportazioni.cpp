/*
 * Drives the export dialogs as a user would: fields are written, the OK button is clicked, and the
 * message, the focus, the files and the closing of the job are checked. The fixture keeps one open
 * form at a time, reached through its base class and the object names of its controls, inside a
 * test environment with its own settings file and a fixed work date. Messages go to a scripted
 * recorder, so no box waits for an answer. Some tests also change global state, the file chooser
 * and the menu database path, which has to be put back before the next test.
 */
#include "frame/config/configurazione.h"
#include "frame/core/globali.h"
#include "frame/files/nomifile.h"
#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/frminelab.h"
#include "frame/forms/impostazioni_form.h"
#include "jobs/exports/generico/dialogs/frmscamofat.h"
#include "jobs/exports/pragma/dialogs/frmscamofapragma.h"
#include "jobs/exports/teamsystem/dialogs/frmscamofateams.h"
#include "jobs/exports/trasffat/dialogs/frmtrasffat.h"
#include "jobs/exports/zucchetti/dialogs/frmzucchetti.h"
#include "tests/exports/support/aziendaesportazioni.h"
#include "tests/support/ambientedialogo.h"
#include "tests/support/messaggi_scriptati.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// Both the work date and the folder given to the environment come back in the tests as initial
// values: 31/03/2024 in field 10 and the test's folder at the start of field 50.
class DialoghiEsportazioniTest : public SuEsportazioni {
protected:
    void SetUp() override
    {
        SuEsportazioni::SetUp();
        ambiente.emplace(Percorso(QStringLiteral("velmar.ini")),
                         QStringLiteral("[Connessioni]\r\nDriveDB=%1\r\n[Base]\r\nDirCarica=/\r\nDirDB=/\r\n")
                             .arg(m_cartella.path()),
                         QDate(2024, 3, 31));
    }
    // Takes things down in the reverse order of their making: the form goes while its environment
    // still exists. The file chooser is held statically and may refer to locals of a finished
    // test, so it is cleared each time.
    void TearDown() override
    {
        form.reset();
        FrmEsportazione::ImpostaSceltaFile(nullptr);
        ambiente.reset();
        SuEsportazioni::TearDown();
    }

    // Opening a second form in the same test replaces the first, which is destroyed only after the
    // new one has been built. Pointers taken from the old form are dead from then on.
    template <class Form>
    void Apri()
    {
        form = std::make_unique<Form>();
        ASSERT_TRUE(ApriForm(*form));
    }
    // Gives a null pointer when the form has no field of that index; the tests use this to check
    // that a field is absent.
    QLineEdit* Txt(int indice) { return Elemento<QLineEdit>(form.get(), QStringLiteral("txt"), indice); }
    template <class T = QWidget>
    T* Controllo(const QString& nome)
    {
        return form->findChild<T*>(nome);
    }
    void Scrivi(int indice, const QString& testo) { ScriviCampo(Txt(indice), testo); }
    void Ok() { QTest::mouseClick(Controllo<QPushButton>(QStringLiteral("comOk")), Qt::LeftButton); }
    // Index 0 is the first extraction, index 1 the re-extraction of data already transferred.
    void Tipo(int indice) { Controllo<QComboBox>(QStringLiteral("cobTipoEstra"))->setCurrentIndex(indice); }
    // An empty string stands for no focused widget, so a comparison fails with a readable text
    // instead of dereferencing null.
    QString Focus() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // What the Zucchetti runs read beyond the company of the export tests:
    // protocol prefix "A" and the sales VAT register of 2024, and an empty
    // towns table in the menu database file the program names.
    void PreparaZucchetti()
    {
        // Taking the protocol number from the registration number gives the movements distinct
        // numbers under the one prefix.
        SuEsportazioni::Esegui(QStringLiteral("Update MovPnTesFatt Set PreProt = 'A', NumProt = NumReg"));
        Inserisci(QStringLiteral("LibriIva"), {{"Anno", 2024}, {"TipoReg", "V"}, {"Pref", "A"}, {"Attivita", "1"}});
        // This path is global and outlives the fixture, so each test that calls this method
        // empties it again at its end.
        gsPathDbMenu = Percorso(QStringLiteral("menu.mdb"));
        {
            QSqlDatabase menu = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("menudialogo"));
            menu.setDatabaseName(gsPathDbMenu);
            ASSERT_TRUE(menu.open());
            // The query is a temporary that dies with this statement, and the handle dies with the
            // block, so nothing uses the connection when it is removed.
            QSqlQuery(menu).exec(QStringLiteral(
                "CREATE TABLE Comuni (Comune VARCHAR(40), SiglaProv VARCHAR(2), CodErariale VARCHAR(4))"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("menudialogo"));
    }

    std::optional<AmbienteDialogo> ambiente;
    // Held by the base class so that the helpers work alike on each dialog; the concrete type is
    // known only to Apri.
    std::unique_ptr<FrmEsportazione> form;
};

// Checks the state of two dialogs before the user touches them, and that changing the extraction
// type swaps the two panels.
TEST_P(DialoghiEsportazioniTest, ControlliEValoriIniziali)
{
    Apri<FrmScaMoFat>();
    EXPECT_EQ(form->oiLoadOk(), 1);
    EXPECT_EQ(form->HelpContextID, 31860);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Scarico movimenti contabili generati da fatture - Ditta Prova Srl"));
    auto* tipo = Controllo<QComboBox>(QStringLiteral("cobTipoEstra"));
    EXPECT_EQ(tipo->currentIndex(), 0);
    EXPECT_EQ(tipo->itemText(1), QStringLiteral("Riestrazione dati già scaricati"));
    EXPECT_EQ(Controllo<QComboBox>(QStringLiteral("cobAccoda"))->currentText(),
              QStringLiteral("NON accodare alla precedente estrazione"));
    EXPECT_TRUE(Controllo(QStringLiteral("PicEstrae"))->isVisible());
    EXPECT_FALSE(Controllo(QStringLiteral("PicRiestrai"))->isVisible());
    EXPECT_EQ(Txt(10)->text(), QStringLiteral("31/03/2024"));
    EXPECT_EQ(Txt(20)->text(), QStringLiteral("A"));
    EXPECT_EQ(Txt(50)->text(), m_cartella.path() + QStringLiteral("/MovPN1.txt"));
    EXPECT_EQ(Controllo<QPushButton>(QStringLiteral("ComOpz"))->text(), QStringLiteral("Cambia"));
    Tipo(1);
    EXPECT_FALSE(Controllo(QStringLiteral("PicEstrae"))->isVisible());
    EXPECT_TRUE(Controllo(QStringLiteral("PicRiestrai"))->isVisible());
    // The transfer has no file field and no date range.
    Apri<FrmTrasfFat>();
    EXPECT_EQ(form->HelpContextID, 31850);
    EXPECT_EQ(Txt(50), nullptr);
    EXPECT_EQ(Txt(60), nullptr);
}

// Walks through the refusals of one dialog in the order in which its checks are made, one click on
// OK for each.
TEST_P(DialoghiEsportazioniTest, ControlliDeiCampiNelLoroOrdine)
{
    MessaggiScriptati msg;
    Apri<FrmScaMoFat>();
    Scrivi(10, QString());
    Ok();
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("La data è obbligatoria"));
    EXPECT_EQ(Focus(), QStringLiteral("txt(10)"));
    Tipo(1);
    // The steps add up: each writes one field and keeps the earlier ones. Numbers 50 to 40 are
    // already reversed at the fourth step, yet the missing date is reported first, because order
    // is checked only once all fields are filled. With both dates in, the numbers are refused; 40
    // becoming 60 cures that and uncovers the dates, 01/03 to 01/02.
    const struct {
        int indice;
        const char* testo;
        const char* messaggio;
        const char* fuoco;
    } passi[] = {
        {20, "", "Il prefisso è obbligatorio", "txt(20)"},
        {20, "A", "Numero Documento obbligatorio", "txt(30)"},
        {30, "50", "Numero Documento obbligatorio", "txt(40)"},
        {40, "40", "La data è obbligatoria", "txt(60)"},
        {60, "01/03/2024", "La data è obbligatoria", "txt(70)"},
        {70, "01/02/2024", "Si prega di inserire i numeri documento in ordine crescente", ""},
        {40, "60", "Si prega di inserire le date documento in ordine crescente", ""},
        {70, "31/13/2024", "La data 31/13/2024 non esiste: il mese va da 1 a 12", "txt(70)"},
    };
    for (const auto& p : passi) {
        Scrivi(p.indice, QString::fromUtf8(p.testo));
        Ok();
        EXPECT_EQ(msg.Ultimo().testo, QString::fromUtf8(p.messaggio)) << p.indice;
        // An empty expected focus means that the step leaves the focus unchecked, as for the two
        // messages about the order of a range.
        if (*p.fuoco) {
            EXPECT_EQ(Focus(), QLatin1String(p.fuoco)) << p.messaggio;
        }
    }
    EXPECT_EQ(msg.Ultimo().richiesta.pvFontSize, 12);
    // The refused field is also shown in the error colour, and no file has been created by all
    // these attempts.
    EXPECT_TRUE(StessoColore(ColoreSfondo(Txt(70)), glColErrore));
    EXPECT_FALSE(QFile::exists(Txt(50)->text()));
}

// An empty file name is asked for before the run, in every export dialog with
// a file field; nothing is written and the dialog stays.
TEST_P(DialoghiEsportazioniTest, NomeFileVuotoRichiestoPrimaDellEsecuzione)
{
    const QStringList segnati = Trasferiti();
    // Each call makes its own recorder, so the whole list of messages must be this single one; a
    // second message after the refusal would fail the test.
    const auto prova = [&](const char* nome) {
        SCOPED_TRACE(nome);
        MessaggiScriptati msg;
        // Blanks alone count as an empty name.
        Scrivi(50, QStringLiteral("   "));
        Ok();
        EXPECT_EQ(msg.Testi(), QStringList({"Si prega di inserire il nome del file"}));
        EXPECT_EQ(Focus(), QStringLiteral("txt(50)"));
        EXPECT_TRUE(ambiente->chiuse.isEmpty());
        EXPECT_EQ(Trasferiti(), segnati);
    };
    Apri<FrmScaMoFat>();
    prova("frmScaMoFat");
    Apri<FrmScaMoFaPragma>();
    prova("frmScaMoFaPragma");
    Apri<FrmScaMoFaTeamS>();
    prova("frmScaMoFaTeamS");
    PreparaZucchetti();
    Apri<FrmScaMoFaZucchetti>();
    // The shipping number and date are asked for by this dialog too; they are filled so that the
    // file name is the only thing left to refuse.
    Scrivi(80, QStringLiteral("3"));
    Scrivi(90, QStringLiteral("03/03/2024"));
    prova("frmScaMoFaZucchetti");
    gsPathDbMenu.clear();
}

// Follows one dialog through a chosen file, a re-extraction that leaves it open and a first
// extraction that closes it.
TEST_P(DialoghiEsportazioniTest, PrimaEstrazioneChiudeRiestrazioneResta)
{
    MessaggiScriptati msg;
    Apri<FrmScaMoFat>();
    const QString scelto = Percorso(QStringLiteral("Scelto.txt"));
    // Stands in for the system's file dialog: it checks the title and filter it is called with and
    // answers with a fixed path.
    FrmEsportazione::ImpostaSceltaFile([&](const QString& titolo, const QString& filtro, const QString&) {
        EXPECT_EQ(titolo, QStringLiteral("Nome del file di estrazione"));
        EXPECT_EQ(filtro, QStringLiteral("Testo|*.txt"));
        return scelto;
    });
    QTest::mouseClick(Controllo<QPushButton>(QStringLiteral("ComOpz")), Qt::LeftButton);
    EXPECT_EQ(Txt(50)->text(), scelto);
    QString salvato;
    // The choice is read back from the settings file, which shows that it was saved at the moment
    // of choosing, before any run.
    LeggiIni(QStringLiteral("Scarico Mov Pn Fat"), QStringLiteral("NomeFile"), QString(), salvato);
    EXPECT_EQ(salvato, scelto);

    Tipo(1);
    // The bounds 1 to 9 and the whole of 2024 take in movement 7, so the run has something to
    // write.
    Scrivi(30, QStringLiteral("1"));
    Scrivi(40, QStringLiteral("9"));
    Scrivi(60, QStringLiteral("01/01/2024"));
    Scrivi(70, QStringLiteral("31/12/2024"));
    Ok();
    // Only movement 7 was transferred before: it is written again, the dialog stays set to append.
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Elaborazione terminata\r\nFile scritto: %1\r\nFile scritto: %2"
                                                 "\r\nMovimenti scritti: 1, segnati come trasferiti: 0")
                                      .arg(scelto, NomeFileTab(scelto)));
    // The progress window as the run left it.
    EXPECT_EQ(frmInElab()->windowTitle(), QStringLiteral("Trasferimento Fatture"));
    EXPECT_EQ(frmInElab()->findChild<QLabel*>(QStringLiteral("LabMsgElab"))->text(),
              QStringLiteral("Trasferimento movimenti in corso"));
    EXPECT_TRUE(QFile::exists(scelto));
    // After a re-extraction the dialog is made ready for another range: the numbers are emptied
    // and the focus goes back to the prefix.
    EXPECT_EQ(Controllo<QComboBox>(QStringLiteral("cobAccoda"))->currentIndex(), 1);
    EXPECT_TRUE(Txt(30)->text().isEmpty());
    EXPECT_TRUE(Txt(40)->text().isEmpty());
    EXPECT_EQ(Focus(), QStringLiteral("txt(20)"));
    EXPECT_TRUE(ambiente->chiuse.isEmpty());

    // The same form goes back to a first extraction. Its success closes the job, and its message
    // also has a part on the movements not transferred.
    Tipo(0);
    Ok();
    EXPECT_TRUE(msg.Ultimo().testo.startsWith(QStringLiteral("Elaborazione terminata\r\nFile scritto: ")));
    EXPECT_TRUE(msg.Ultimo().testo.contains(QStringLiteral("\r\nMovimenti non trasferiti:")));
    EXPECT_EQ(ambiente->chiuse, QStringList{QStringLiteral("frmScaMoFat")});
}

TEST_P(DialoghiEsportazioniTest, NienteDaEstrarreELimitiFacoltativi)
{
    MessaggiScriptati msg;
    Apri<FrmTrasfFat>();
    // A limit date years before the movements leaves nothing to extract; the user is told so and
    // can correct the date.
    Scrivi(10, QStringLiteral("01/01/2020"));
    Ok();
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Non ci sono dati da estrarre"));
    EXPECT_TRUE(ambiente->chiuse.isEmpty());
    // Pragma: a re-extraction with every bound left empty takes every transferred movement (its customer goes
    // out under a code of 6 characters).
    SuEsportazioni::Esegui(
        QStringLiteral("Update PianoConti Set CodTrascodifica = 'C1' Where Conto = '000001' And Gruppo = '06'"));
    Apri<FrmScaMoFaPragma>();
    EXPECT_EQ(Txt(50)->text(), m_cartella.path() + QStringLiteral("/Movimenti_1.txt"));
    Tipo(1);
    // The prefix is the one bound that starts filled, so it has to be emptied by hand to leave
    // every bound open.
    Scrivi(20, QString());
    Ok();
    EXPECT_TRUE(msg.Ultimo().testo.startsWith(QStringLiteral("Elaborazione terminata\r\nFile scritto: ")))
        << msg.Ultimo().testo.toStdString();
    // The first row is movement 7, with its date written as year, month and day: 10 March 2024
    // gives 20240310.
    EXPECT_TRUE(Leggi(Txt(50)->text()).startsWith("7\t20240310\t"));
}

TEST_P(DialoghiEsportazioniTest, ZucchettiValoriInizialiEControlli)
{
    MessaggiScriptati msg;
    // Set before the form is opened, since the initial file name already holds it, padded to six
    // digits: 42 gives IM000042.D, and 12 further down gives AGO000012.TXT.
    m_menu.parametri.insert(QStringLiteral("IdAzienda"), QStringLiteral("42"));
    Apri<FrmScaMoFaZucchetti>();
    EXPECT_EQ(form->oiLoadOk(), 1);
    EXPECT_EQ(Txt(50)->text(), m_cartella.path() + QStringLiteral("/IM000042.D"));
    EXPECT_TRUE(Controllo<QRadioButton>(QStringLiteral("OptAnaTrasf(1)"))->isChecked());
    EXPECT_EQ(Controllo<QRadioButton>(QStringLiteral("OptAnaTrasf(0)"))->text(), QStringLiteral("Tutti i clienti"));
    // The field for the registered application code is absent here; the 2016 dialog below has it
    // and requires it.
    EXPECT_EQ(Txt(95), nullptr);
    // The steps build on each other here too. Number 100 is out of range from the third step, but
    // the range is looked at only when the shipping date is present and valid, so its message
    // comes last.
    const struct {
        int indice;
        const char* testo;
        const char* messaggio;
        const char* fuoco;
    } passi[] = {
        {10, "", "La data è obbligatoria", "txt(10)"},
        {10, "31/03/2024", "Numero spedizione obbligatorio", "txt(80)"},
        {80, "100", "Data spedizione obbligatoria", "txt(90)"},
        {90, "32/03/2024", "La data 32/03/2024 non esiste: marzo 2024 ha 31 giorni", "txt(90)"},
        {90, "03/03/2024", "Il numero spedizione deve essere compreso fra 1 e 99", "txt(80)"},
    };
    for (const auto& p : passi) {
        Scrivi(p.indice, QString::fromUtf8(p.testo));
        Ok();
        EXPECT_EQ(msg.Ultimo().testo, QString::fromUtf8(p.messaggio)) << p.indice;
        EXPECT_EQ(Focus(), QLatin1String(p.fuoco)) << p.messaggio;
    }
    EXPECT_FALSE(QFile::exists(Txt(50)->text()));

    m_menu.parametri.insert(QStringLiteral("IdAzienda"), QStringLiteral("12"));
    Apri<FrmScaMoFaZucc2016>();
    EXPECT_EQ(form->HelpContextID, 31870);
    EXPECT_EQ(Txt(50)->text(), m_cartella.path() + QStringLiteral("/AGO000012.TXT"));
    // Eleven digits, one more than this format takes. The missing application code is reported
    // first, and the length only after that code is filled.
    Scrivi(80, QStringLiteral("12345678901"));
    Scrivi(90, QStringLiteral("03/03/2024"));
    Ok();
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Codice applicazione registrata obbligatorio"));
    EXPECT_EQ(Focus(), QStringLiteral("txt(95)"));
    Scrivi(95, QStringLiteral("ABCDEFG"));
    // The field itself cuts the text: seven letters written, five kept.
    EXPECT_EQ(Txt(95)->text(), QStringLiteral("ABCDE"));
    Ok();
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Il numero spedizione deve avere al massimo 10 cifre"));
}

// Runs the 2016 dialog to the end and looks into the file it leaves.
TEST_P(DialoghiEsportazioniTest, ZucchettiEsecuzioneDalDialogo)
{
    MessaggiScriptati msg;
    PreparaZucchetti();
    Apri<FrmScaMoFaZucc2016>();
    Tipo(1);
    Scrivi(80, QStringLiteral("3"));
    Scrivi(90, QStringLiteral("03/03/2024"));
    Scrivi(95, QStringLiteral("AB"));
    Ok();
    // A re-extraction that wrote its file closes the job too.
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Elaborazione terminata\r\nFile scritto: %1"
                                                 "\r\nMovimenti scritti: 1, segnati come trasferiti: 0")
                                      .arg(Txt(50)->text()));
    EXPECT_EQ(ambiente->chiuse, QStringList{QStringLiteral("frmScaMoFaZucc_2016")});
    const QByteArray file = Leggi(Txt(50)->text());
    // The file is 1500 bytes long, five records of 300. The ten bytes from offset 23 hold the
    // shipping number 3, filled with zeros on the left.
    EXPECT_EQ(file.size(), 300 * 5);
    EXPECT_EQ(file.mid(23, 10).toStdString(), "0000000003");
    gsPathDbMenu.clear();
}

// Makes three attempts in the same dialog, each stopped at a later point: no rows, a failure while
// reading, and a file that cannot be created.
TEST_P(DialoghiEsportazioniTest, ZucchettiFallimentoPrimaODuranteLaScritturaDelFile)
{
    MessaggiScriptati msg;
    PreparaZucchetti();
    const QStringList segnati = Trasferiti();
    Apri<FrmScaMoFaZucchetti>();
    Scrivi(80, QStringLiteral("3"));
    Scrivi(90, QStringLiteral("03/03/2024"));
    // Nothing to extract: both messages, and the dialog stays.
    Scrivi(10, QStringLiteral("01/01/2024"));
    Ok();
    // Only the last two messages are compared, and their order counts: the reason comes first,
    // then the usual closing message.
    EXPECT_EQ(msg.Testi().mid(msg.Testi().size() - 2),
              (QStringList{QStringLiteral("Non ci sono dati da estrarre"), QStringLiteral("Elaborazione terminata")}));
    EXPECT_TRUE(ambiente->chiuse.isEmpty());

    // A failure while the steps read the movements (the menu database is
    // missing): the message, and the dialog stays for another try.
    gsPathDbMenu = Percorso(QStringLiteral("assente.mdb"));
    Scrivi(10, QStringLiteral("31/03/2024"));
    Ok();
    // The previous attempt ended with this very text, so a different last message also proves that
    // a new one was shown. Its wording is left open.
    EXPECT_NE(msg.Ultimo().testo, QStringLiteral("Elaborazione terminata"));
    EXPECT_TRUE(ambiente->chiuse.isEmpty());
    EXPECT_TRUE(form->isVisible());

    // A file that cannot be created once every step went through: the
    // message, the job ends, nothing is marked.
    gsPathDbMenu = Percorso(QStringLiteral("menu.mdb"));
    // The folder "manca" does not exist, so creating the file fails; the message has to name the
    // path for the user to understand it.
    const QString file = Percorso(QStringLiteral("manca/IM000000.D"));
    Scrivi(50, file);
    Ok();
    EXPECT_TRUE(msg.Ultimo().testo.contains(QStringLiteral("manca"))) << msg.Ultimo().testo.toStdString();
    EXPECT_EQ(ambiente->chiuse, QStringList{QStringLiteral("frmScaMoFaZucchetti")});
    EXPECT_FALSE(QFile::exists(file));
    // Compared with the marks taken before the first attempt, so this covers all three: none of
    // them marked a movement as transferred.
    EXPECT_EQ(Trasferiti(), segnati);
    gsPathDbMenu.clear();
}

// These tests are run on SQLite alone, unlike a suite whose engines are chosen by a shared macro.
INSTANTIATE_TEST_SUITE_P(Motore, DialoghiEsportazioniTest, ::testing::Values(Motore::Sqlite), NomeParametroMotore);

}  // namespace
