#include "frame/config/configurazione.h"
#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/frminelab.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/startup/globaliavvio.h"
#include "jobs/ddtexchange/dialogs/frmcaricddt.h"
#include "jobs/ddtexchange/dialogs/frmscarddt.h"
#include "jobs/ddtexchange/dialogs/pannelloddt.h"
#include "jobs/ddtexchange/dialogs/sceltafileddt.h"
#include "jobs/ddtexchange/run/scaricoddt.h"
#include "platform/progress/avanzamento.h"
#include "tests/ddtexchange/aziendaddt.h"
#include "tests/support/ambientedialogo.h"
#include "tests/support/messaggi_scriptati.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// The DDT company of the run tests with the two dialogs, driven by control
// name; working date 31/03/2024.
class DialoghiDdtTest : public SuDdt {
protected:
    void SetUp() override
    {
        SuDdt::SetUp();
        ambiente.emplace(Percorso(QStringLiteral("velmar.ini")),
                         QStringLiteral("[Connessioni]\r\nDriveDB=%1\r\n[Base]\r\nDriveDB=%1\r\nDirCarica=/in\r\n")
                             .arg(m_cartella.path()),
                         QDate(2024, 3, 31));
        QDir(m_cartella.path()).mkdir(QStringLiteral("in"));
    }
    void TearDown() override
    {
        form.reset();
        ImpostaSceltaFileDdt(nullptr);
        ambiente.reset();
        SuDdt::TearDown();
    }

    template <class Form>
    void Apri()
    {
        form = std::make_unique<Form>();
        ASSERT_TRUE(ApriForm(*form));
    }
    QLineEdit* Txt(int indice) { return Elemento<QLineEdit>(form.get(), QStringLiteral("txt"), indice); }
    template <class T = QWidget>
    T* Controllo(const QString& nome)
    {
        return form->findChild<T*>(nome);
    }
    QString Testo(const QString& etichetta) { return Controllo<QLabel>(etichetta)->text(); }
    void Clic(const QString& pulsante) { QTest::mouseClick(Controllo<QPushButton>(pulsante), Qt::LeftButton); }
    QString Focus() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    void Personale(const QString& chiave, const QString& valore)
    {
        m_menu.parametri.insert(QStringLiteral("Personal.DDT.§") + chiave, valore);
    }
    QStringList Trasferiti() { return SuEsportazioni::Trasferiti(QStringLiteral("DdtTest"), QStringLiteral("NumRif")); }
    // Types into a field without leaving it, then presses Alt+O as the user
    // does to press "&Ok", and waits for the button's click.
    void ScriviEOkDaTastiera(QWidget* campo, const QString& testo)
    {
        campo->setFocus(Qt::TabFocusReason);
        QMetaObject::invokeMethod(campo, "selectAll");
        QTest::keyClicks(campo, testo);
        QTest::keyClick(campo, Qt::Key_O, Qt::AltModifier);
        QTest::qWait(250);
    }

    std::optional<AmbienteDialogo> ambiente;
    std::unique_ptr<JobForm> form;
};

// ---- Export ----

TEST_P(DialoghiDdtTest, ScaricoControlliEValoriIniziali)
{
    Personale(QStringLiteral("ScarStatoDdt"), QStringLiteral("2"));
    Personale(QStringLiteral("ScarTipoDoc"), QStringLiteral("ft,ZZ"));
    Apri<FrmScarDdt>();
    EXPECT_EQ(form->oiLoadOk(), 1);
    EXPECT_EQ(form->HelpContextID, 36200);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Scarico DDT su file - Ditta Prova Srl"));
    EXPECT_EQ(Testo(QStringLiteral("Label1(0)")),
              QStringLiteral("Questo programma effettua lo SCARICO dei DDT su file"));
    const struct {
        const char* label;
        const char* testo;
    } etichette[] = {{"Label1(1)", "Tipi Documento:"},
                     {"Label1(3)", "Fino alla data:"},
                     {"Label1(5)", "Scarico sul file:"},
                     {"Label1(2)", "Stato DDT:"}};
    for (const auto& e : etichette) EXPECT_EQ(Testo(QLatin1String(e.label)), QLatin1String(e.testo));
    auto* stato = Controllo<QComboBox>(QStringLiteral("CobStatoDDT"));
    ASSERT_EQ(stato->count(), 3);
    EXPECT_EQ(stato->currentIndex(), 2);
    EXPECT_EQ(stato->itemText(1), QStringLiteral("Solo Stampati"));
    EXPECT_EQ(stato->itemData(2).toInt(), 2);
    // The setting's types are checked at load: "ZZ" is no document type.
    EXPECT_EQ(Txt(10)->text(), QStringLiteral("ft,ZZ"));
    EXPECT_TRUE(StessoColore(ColoreSfondo(Txt(10)), glColErrore));
    EXPECT_TRUE(Txt(20)->text().isEmpty());
    EXPECT_EQ(Txt(30)->text(), m_cartella.path() + QStringLiteral("/in/Ddt1.Ddt"));
    EXPECT_EQ(Controllo<QPushButton>(QStringLiteral("ComOpz(2)"))->text(), QStringLiteral("Cambia"));
    m_menu.registra = true;
    form->PassaA();
    EXPECT_EQ(m_menu.Chiamate(QStringLiteral("AnnunciaForm")),
              QStringList({"AnnunciaForm|Scaricamento DDT|frmScar|K1"}));

    // A name in the INI wins over the default, blanks trimmed.
    ScriviIni(QStringLiteral("Scarico ddt"), QStringLiteral("NomeFile"), QStringLiteral("  /tmp/altro.Ddt "));
    Apri<FrmScarDdt>();
    EXPECT_EQ(Txt(30)->text(), QStringLiteral("/tmp/altro.Ddt"));
}

// The checks in their order, each with its text, its focus and nothing written.
TEST_P(DialoghiDdtTest, ScaricoControlliNelLoroOrdine)
{
    Apri<FrmScarDdt>();
    MessaggiScriptati msg;
    const struct {
        int indice;
        const char* testo;
        const char* messaggio;
        const char* fuoco;
    } passi[] = {
        {20, "", "Data Obbligatoria", "txt(20)"},
        {20, "31/02/2024", "La data 31/02/2024 non esiste: febbraio 2024 ha 29 giorni", "txt(20)"},
        {20, "01/04/2024", "Data superiore a quella odierna", ""},
        {10, "FT, zz", "Tipi di Documento Errati", "txt(10)"},
        {10, " ft ,NC", "Data superiore a quella odierna", ""},
        // 2024/3 is held by a DDT job of 2024.
        {20, "31/03/2024", "Ci sono dei DDT in elaborazione\r\nImpossibile lanciare lo scaricamento", ""},
    };
    for (const auto& p : passi) {
        ScriviCampo(Txt(p.indice), QString::fromUtf8(p.testo));
        if (p.indice == 10) {
            // The type list is checked as the field is left.
            EXPECT_EQ(StessoColore(ColoreSfondo(Txt(10)), glColErrore), QByteArray(p.testo).contains("zz")) << p.testo;
        }
        Clic(QStringLiteral("comOk"));
        EXPECT_EQ(msg.Ultimo().testo, QString::fromUtf8(p.messaggio)) << p.testo;
        if (*p.fuoco) {
            EXPECT_EQ(Focus(), QLatin1String(p.fuoco)) << p.messaggio;
        }
    }
    EXPECT_EQ(msg.Mostrati().first().richiesta.pvFontSize, 12);
    // The lock of another year does not stop it: the confirmation comes, and "&Annulla" stops.
    Esegui("UPDATE LockGest SET Anno = 2023");
    msg.Rispondi(2);
    Clic(QStringLiteral("comOk"));
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Confermi lo scaricamento dei DDT?"));
    EXPECT_EQ(msg.Ultimo().pulsanti, QStringList({"&Ok", "&Annulla"}));
    EXPECT_FALSE(QFile::exists(Txt(30)->text()));
    EXPECT_EQ(Trasferiti(), QStringList({"9"}));
}

// A run writes and marks, ends naming the file and the DDTs written and
// marked, and the dialog stays;
// writing over the file it made asks first ("&Annulla" by default); with
// nothing left to write no file is touched.
TEST_P(DialoghiDdtTest, ScaricoScriveSegnaEChiedePrimaDiSovrascrivere)
{
    Esegui("DELETE FROM LockGest");
    Apri<FrmScarDdt>();
    const QString file = Txt(30)->text();
    ScriviCampo(Txt(20), QStringLiteral("31/03/2024"));
    Controllo<QComboBox>(QStringLiteral("CobStatoDDT"))->setCurrentIndex(1);
    MessaggiScriptati msg;
    msg.Rispondi(1);
    Clic(QStringLiteral("comOk"));
    EXPECT_EQ(msg.Testi(), QStringList({"Confermi lo scaricamento dei DDT?",
                                        QStringLiteral("Elaborazione terminata\r\nFile scritto: %1\r\n"
                                                       "DDT scritti: 2, segnati come trasferiti: 2")
                                            .arg(file)}));
    // The progress window as the run left it: its caption, its message line, the DDTs gone through.
    EXPECT_EQ(frmInElab()->windowTitle(), QStringLiteral("Scaricamento DDT"));
    const auto avanzamento = [](const char* etichetta) {
        return frmInElab()->findChild<QLabel*>(QLatin1String(etichetta))->text();
    };
    EXPECT_EQ(avanzamento("LabMsgElab"), QStringLiteral("Scaricamento movimenti magazzino"));
    EXPECT_EQ(avanzamento("LabFatti") + " di " + avanzamento("labDaFare"), QStringLiteral("2 di 2"));
    const QByteArray scritto = Leggi(file);
    EXPECT_TRUE(scritto.startsWith("CampiAgg:"));
    // The receiving company's users read it too.
    EXPECT_TRUE(QFileInfo(file).permissions().testFlag(QFile::ReadOther));
    EXPECT_EQ(Trasferiti(), QStringList({"1", "3", "9"}));
    EXPECT_TRUE(ambiente->chiuse.isEmpty());
    EXPECT_TRUE(Controllo<QPushButton>(QStringLiteral("comOk"))->isEnabled());
    EXPECT_TRUE(Controllo<QPushButton>(QStringLiteral("ComAnnulla"))->isEnabled());

    const QString domanda =
        QStringLiteral("Il file ") + file
        + QStringLiteral(" esiste già: i DDT che contiene sono già segnati come trasferiti. Sovrascriverlo?");
    msg.Rispondi(1).Rispondi(2);
    Clic(QStringLiteral("comOk"));
    EXPECT_EQ(msg.Ultimo().testo, domanda);
    EXPECT_EQ(msg.Ultimo().pulsanti, QStringList({"&Ok", "&Annulla"}));
    EXPECT_EQ(msg.Ultimo().richiesta.piComDefault, 2);
    EXPECT_EQ(Leggi(file), scritto);

    msg.Rispondi(1).Rispondi(1);
    Clic(QStringLiteral("comOk"));
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Non sono presenti elementi in questo archivio"));
    EXPECT_EQ(Leggi(file), scritto);
}

// "Cambia": the save dialog, the name kept in the INI (not for a change of
// case only), and no second question about overwriting.
TEST_P(DialoghiDdtTest, ScaricoCambiaNomeFile)
{
    Esegui("DELETE FROM LockGest");
    Apri<FrmScarDdt>();
    const QString scelto = Percorso(QStringLiteral("Scelto.Ddt"));
    QFile(scelto).open(QIODevice::WriteOnly);
    QList<RichiestaFileDdt> richieste;
    QStringList risposta{scelto};
    ImpostaSceltaFileDdt([&](const RichiestaFileDdt& r) {
        richieste << r;
        return risposta;
    });
    Clic(QStringLiteral("ComOpz(2)"));
    ASSERT_EQ(richieste.size(), 1);
    EXPECT_EQ(richieste[0].titolo, QStringLiteral("Nome del file su cui scrivere"));
    EXPECT_EQ(richieste[0].filtro, QStringLiteral("*.Ddt|*.Ddt"));
    EXPECT_EQ(richieste[0].percorso, m_cartella.path() + QStringLiteral("/in/Ddt1.Ddt"));
    EXPECT_TRUE(richieste[0].salva);
    EXPECT_EQ(Txt(30)->text(), scelto);
    QString salvato;
    LeggiIni(QStringLiteral("Scarico DDT"), QStringLiteral("NomeFile"), QString(), salvato);
    EXPECT_EQ(salvato, scelto);
    // Cancelled: the field keeps its name.
    risposta.clear();
    Clic(QStringLiteral("ComOpz(2)"));
    EXPECT_EQ(Txt(30)->text(), scelto);

    ScriviCampo(Txt(20), QStringLiteral("31/03/2024"));
    MessaggiScriptati msg;
    msg.Rispondi(1);
    Clic(QStringLiteral("comOk"));
    ASSERT_EQ(msg.Testi().size(), 2);
    EXPECT_EQ(msg.Testi().first(), QStringLiteral("Confermi lo scaricamento dei DDT?"));
    EXPECT_TRUE(msg.Ultimo().testo.startsWith(QStringLiteral("Elaborazione terminata\r\nFile scritto: ") + scelto))
        << msg.Ultimo().testo.toStdString();
    EXPECT_TRUE(Leggi(scelto).startsWith("CampiAgg:"));

    ScriviCampo(Txt(30), scelto.toUpper());
    LeggiIni(QStringLiteral("Scarico DDT"), QStringLiteral("NomeFile"), QString(), salvato);
    EXPECT_EQ(salvato, scelto);
}

// Impossible dates typed into the date field, and a type that is no
// document type into the types field, with "&Ok" pressed by keyboard while
// the field still has the focus: the check of the field answers, and nothing
// is written or marked.
TEST_P(DialoghiDdtTest, ScaricoDateImpossibiliConOkDaTastiera)
{
    Esegui("DELETE FROM LockGest");
    Apri<FrmScarDdt>();
    const QString file = Txt(30)->text();
    // Each told what is wrong with it, as the user wrote it.
    const struct {
        const char* testo;
        const char* messaggio;
    } casi[] = {
        {"31/02/2025", "La data 31/02/2025 non esiste: febbraio 2025 ha 28 giorni"},
        {"29/02/2023", "La data 29/02/2023 non esiste: febbraio 2023 ha 28 giorni"},
        {"32/01/2024", "La data 32/01/2024 non esiste: gennaio 2024 ha 31 giorni"},
        {"31/04/24", "La data 31/04/24 non esiste"},
        {"31/13/2024", "La data 31/13/2024 non esiste: il mese va da 1 a 12"},
        {"00/00/0000", "La data 00/00/0000 non esiste: il mese va da 1 a 12"},
        {"abc", "La data abc non è valida: scriverla come gg/mm/aaaa"},
        {"1/2/3/4", "La data 1/2/3/4 non è valida: scriverla come gg/mm/aaaa"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.testo);
        MessaggiScriptati msg;
        ScriviEOkDaTastiera(Txt(20), QString::fromLatin1(caso.testo));
        EXPECT_EQ(msg.Testi(), QStringList({QString::fromUtf8(caso.messaggio)}));
        EXPECT_EQ(Focus(), QStringLiteral("txt(20)"));
    }
    ScriviCampo(Txt(20), QStringLiteral("31/03/2024"));
    MessaggiScriptati msg;
    ScriviEOkDaTastiera(Txt(10), QStringLiteral("FT,ZZ"));
    EXPECT_EQ(msg.Testi(), QStringList({"Tipi di Documento Errati"}));
    EXPECT_EQ(Focus(), QStringLiteral("txt(10)"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(Trasferiti(), QStringList({"9"}));
}

// ---- Import ----

class CaricamentoDialogoTest : public DialoghiDdtTest {
protected:
    // DDTs 2024/1 (two rows, three levels) and 2024/4 written to Ddt1.Ddt, then the DDT tables emptied.
    QString Prepara()
    {
        const QString file = Percorso(QStringLiteral("Ddt1.Ddt"));
        AvanzamentoNullo nullo;
        ScaricoDdt(ContestoAzienda::Corrente(), nullo).Esegui({QDate(2024, 4, 30), 0, {}, file});
        SvuotaDdt();
        return file;
    }
    QPlainTextEdit* File() { return Elemento<QPlainTextEdit>(form.get(), QStringLiteral("txt"), 10); }
    QString Pannello()
    {
        QStringList testi;
        for (const char* nome : {"LabTSDL", "LabTit1", "labDet1", "LabTit2", "LabDet2"})
            testi << Testo(QLatin1String(nome));
        return testi.join(u'|');
    }
};

TEST_P(CaricamentoDialogoTest, ControlliEStatoDalleImpostazioni)
{
    const struct {
        const char* impostazione;
        int indice;
    } casi[] = {{nullptr, 0}, {"F", 1}, {"s", 2}, {"E", 3}, {"X", 0}};
    for (const auto& c : casi) {
        if (c.impostazione) Personale(QStringLiteral("StatoCaricamento"), QLatin1String(c.impostazione));
        Apri<FrmCaricDdt>();
        EXPECT_EQ(Controllo<QComboBox>(QStringLiteral("CobStatoDDT"))->currentIndex(), c.indice) << c.indice;
    }
    EXPECT_EQ(form->oiLoadOk(), 1);
    EXPECT_EQ(form->HelpContextID, 36250);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Caricamento DDT - Ditta Prova Srl"));
    EXPECT_EQ(Testo(QStringLiteral("Label2")),
              QStringLiteral("Questo programma effettua il CARICAMENTO dei DDT da File:"));
    EXPECT_EQ(Testo(QStringLiteral("Label1(0)")), QStringLiteral("File da caricare:"));
    EXPECT_EQ(Testo(QStringLiteral("Label1(1)")), QStringLiteral("Stato da mettere sui DDT caricati:"));
    auto* stato = Controllo<QComboBox>(QStringLiteral("CobStatoDDT"));
    EXPECT_EQ(stato->itemText(0), QStringLiteral("Bianco"));
    EXPECT_EQ(stato->itemText(1), QStringLiteral("Letto Da File"));
    EXPECT_EQ(Controllo<QPushButton>(QStringLiteral("comSfoglia"))->text(), QStringLiteral("&Sfoglia"));
    EXPECT_EQ(Controllo<QPushButton>(QStringLiteral("comStop"))->text(), QStringLiteral("&Interrompi"));
    EXPECT_FALSE(Controllo(QStringLiteral("comStop"))->isVisible());
    EXPECT_FALSE(Controllo(QStringLiteral("PicInElab"))->isVisible());
    EXPECT_TRUE(File()->toPlainText().isEmpty());
    m_menu.registra = true;
    form->PassaA();
    EXPECT_EQ(m_menu.Chiamate(QStringLiteral("AnnunciaForm")),
              QStringList({"AnnunciaForm|Caricamento DDT|frmCaricDDT|K1"}));
}

// "&Sfoglia" and F2 in the field open the open dialog on [Base] DriveDB +
// DirCarica; the chosen files replace the field, one a line; cancelled, the
// field stays.
TEST_P(CaricamentoDialogoTest, SfogliaRiempieIlCampo)
{
    Apri<FrmCaricDdt>();
    QList<RichiestaFileDdt> richieste;
    QStringList risposta{QStringLiteral("/a/uno.Ddt"), QStringLiteral("/a/due.DDT")};
    ImpostaSceltaFileDdt([&](const RichiestaFileDdt& r) {
        richieste << r;
        return risposta;
    });
    Clic(QStringLiteral("comSfoglia"));
    ASSERT_EQ(richieste.size(), 1);
    EXPECT_EQ(richieste[0].titolo, QStringLiteral("File da Caricare"));
    EXPECT_EQ(richieste[0].filtro, QStringLiteral("(*.Ddt)|*.Ddt|Tutti i files (*.*)|*.*"));
    EXPECT_EQ(richieste[0].percorso, m_cartella.path() + QStringLiteral("/in"));
    EXPECT_FALSE(richieste[0].salva);
    EXPECT_EQ(File()->toPlainText(), QStringLiteral("/a/uno.Ddt\n/a/due.DDT"));
    risposta.clear();
    File()->setFocus();
    QTest::keyClick(File(), Qt::Key_F2);
    EXPECT_EQ(richieste.size(), 2);
    EXPECT_EQ(File()->toPlainText(), QStringLiteral("/a/uno.Ddt\n/a/due.DDT"));
    QTest::keyClick(File(), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(richieste.size(), 2);
}

// The program's own file dialog lists "*.Ddt" files whatever the case of their extension.
TEST_P(CaricamentoDialogoTest, IlFiltroDeiFileIgnoraLeMaiuscole)
{
    for (const char* nome : {"a.DDT", "b.Ddt", "c.ddt", "d.txt"})
        QFile(Percorso(QLatin1String(nome))).open(QIODevice::WriteOnly);
    const std::unique_ptr<QFileDialog> finestra =
        FinestraFileDdt({.titolo = QStringLiteral("File da Caricare"),
                         .filtro = QStringLiteral("(*.Ddt)|*.Ddt|Tutti i files (*.*)|*.*"),
                         .percorso = m_cartella.path()});
    EXPECT_EQ(finestra->nameFilters(), QStringList({"(*.Ddt)", "Tutti i files (*.*)"}));
    EXPECT_EQ(finestra->fileMode(), QFileDialog::ExistingFiles);
    finestra->show();
    auto* elenco = finestra->findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(elenco, nullptr);
    const auto nomi = [&] {
        QStringList n;
        for (int i = 0; i < elenco->model()->rowCount(elenco->rootIndex()); ++i) {
            n << elenco->model()->index(i, 0, elenco->rootIndex()).data().toString();
        }
        n.removeAll(QStringLiteral("velmar.ini"));
        return n;
    };
    QTRY_COMPARE(nomi(), QStringList({"a.DDT", "b.Ddt", "c.ddt"}));
}

// The messages of a run with what the import's panel showed beside each.
class MessaggiConPannello : public MessaggiScriptati {
public:
    explicit MessaggiConPannello(std::function<QString()> pannello) : m_pannello(std::move(pannello)) {}
    int MostraMsgCom(const RichiestaMsgCom& richiesta) override
    {
        pannelli << m_pannello();
        return MessaggiScriptati::MostraMsgCom(richiesta);
    }
    QStringList pannelli;

private:
    std::function<QString()> m_pannello;
};

// Two files, the second missing: the first is loaded in the state chosen and
// renamed ".old", the second reported with the panel emptied of the first
// file's last record, and the run ends with each file and its counts; the
// field keeps only the missing file. The same file loaded again from a copy
// is counted as skipped.
TEST_P(CaricamentoDialogoTest, CaricaIFileElencatiETermina)
{
    const QString file = Prepara();
    const QByteArray contenuto = Leggi(file);
    Apri<FrmCaricDdt>();
    Controllo<QComboBox>(QStringLiteral("CobStatoDDT"))->setCurrentIndex(3);
    const QString manca = Percorso(QStringLiteral("Manca.Ddt"));
    File()->setPlainText(file + QStringLiteral("\n") + manca);
    MessaggiConPannello msg([this] { return Pannello(); });
    Clic(QStringLiteral("comOk"));
    EXPECT_EQ(msg.Testi(),
              QStringList({"File " + manca + " non trovato",
                           QStringLiteral("Elaborazione terminata\r\nFile caricato: %1 (rinominato in %1.old)\r\n"
                                          "DDT caricati: 2, già caricati e saltati: 0\r\nFile non trovato: %2\r\n"
                                          "Totale: file caricati: 1 di 2, DDT caricati: 2, già caricati e saltati: 0")
                               .arg(file, manca)}));
    EXPECT_EQ(msg.pannelli.first(), QStringLiteral("||||"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".old")));
    EXPECT_EQ(Righe("SELECT NumRif, Stato FROM DdtTest ORDER BY NumRif"), QStringList({"1|E", "2|E"}));
    EXPECT_EQ(Righe("SELECT Count(*) FROM DdtLiv"), QStringList({"3"}));
    // The panel is hidden again, the buttons back.
    EXPECT_FALSE(Controllo(QStringLiteral("PicInElab"))->isVisible());
    EXPECT_FALSE(Controllo(QStringLiteral("comStop"))->isVisible());
    EXPECT_TRUE(Controllo<QPushButton>(QStringLiteral("comOk"))->isEnabled());
    EXPECT_TRUE(Controllo(QStringLiteral("PicMain"))->isEnabled());
    EXPECT_EQ(File()->toPlainText(), manca);

    // A copy of the file loaded again: nothing is created twice, and the end says so.
    const QString copia = Percorso(QStringLiteral("Copia.Ddt"));
    QFile scritto(copia);
    ASSERT_TRUE(scritto.open(QIODevice::WriteOnly));
    scritto.write(contenuto);
    scritto.close();
    File()->setPlainText(copia);
    MessaggiScriptati ancora;
    Clic(QStringLiteral("comOk"));
    EXPECT_TRUE(ancora.Ultimo().testo.endsWith(
        QStringLiteral("DDT caricati: 0, già caricati e saltati: 2\r\n"
                       "Totale: file caricati: 1 di 1, DDT caricati: 0, già caricati e saltati: 2")))
        << ancora.Ultimo().testo.toStdString();
    EXPECT_EQ(Righe("SELECT Count(*) FROM DdtTest"), QStringList({"2"}));
    EXPECT_TRUE(File()->toPlainText().isEmpty());
}

// The run ends at the first file it refuses: the files after it, a good one
// and a missing one, are neither read nor renamed, and the summary names each
// with the file the run stopped at. The field keeps the three not loaded; the
// refused file put right, Ok again loads the two files and stops only at the
// missing one.
TEST_P(CaricamentoDialogoTest, DopoUnFileRifiutatoIlRiepilogoDiceDoveSiEFermato)
{
    const QString primo = Prepara();
    const QByteArray contenuto = Leggi(primo);
    const auto scrivi = [this](const QString& nome, const QByteArray& testo) {
        const QString percorso = Percorso(nome);
        QFile file(percorso);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testo);
        return percorso;
    };
    // The last line without its CR LF: the check pass refuses the whole file.
    const QString rifiutato = scrivi(QStringLiteral("Rifiutato l'1.Ddt"), contenuto.chopped(2));
    const QString buono = scrivi(QStringLiteral("Buono.Ddt"), contenuto);
    const QString manca = Percorso(QStringLiteral("Manca.Ddt"));
    Apri<FrmCaricDdt>();
    File()->setPlainText(QStringList{primo, rifiutato, buono, manca}.join(u'\n'));
    MessaggiScriptati msg;
    Clic(QStringLiteral("comOk"));
    ASSERT_EQ(msg.Testi().size(), 2) << msg.Testi().join(u'\n').toStdString();
    EXPECT_EQ(msg.Testi().last(),
              QStringLiteral("Elaborazione terminata\r\nFile caricato: %1 (rinominato in %1.old)\r\n"
                             "DDT caricati: 2, già caricati e saltati: 0\r\nFile rifiutato: %2 (nulla caricato)\r\n"
                             "File non elaborato: %3 (caricamento interrotto al file %2)\r\n"
                             "File non elaborato: %4 (caricamento interrotto al file %2)\r\n"
                             "Totale: file caricati: 1 di 4, DDT caricati: 2, già caricati e saltati: 0")
                  .arg(primo, rifiutato, buono, manca));
    EXPECT_TRUE(QFile::exists(rifiutato));
    EXPECT_TRUE(QFile::exists(buono));
    EXPECT_FALSE(QFile::exists(buono + QStringLiteral(".old")));
    EXPECT_EQ(Righe("SELECT Count(*) FROM DdtTest"), QStringList({"2"}));
    EXPECT_EQ(File()->toPlainText(), QStringList({rifiutato, buono, manca}).join(u'\n'));

    scrivi(QStringLiteral("Rifiutato l'1.Ddt"), contenuto);
    MessaggiScriptati ancora;
    Clic(QStringLiteral("comOk"));
    EXPECT_TRUE(ancora.Testi().contains("File " + manca + " non trovato")) << ancora.Testi().join(u'\n').toStdString();
    EXPECT_TRUE(ancora.Ultimo().testo.endsWith(
        QStringLiteral("Totale: file caricati: 2 di 3, DDT caricati: 0, già caricati e saltati: 4")))
        << ancora.Ultimo().testo.toStdString();
    EXPECT_TRUE(QFile::exists(rifiutato + QStringLiteral(".old")));
    EXPECT_TRUE(QFile::exists(buono + QStringLiteral(".old")));
    EXPECT_EQ(File()->toPlainText(), manca);
}

// A stop confirmed during the last DDT of a file lets that file end loaded;
// the run stops there and the summary says the next file was left by the
// user's stop.
TEST_P(CaricamentoDialogoTest, LoStopDopoUnFileCaricatoSiDiceNelRiepilogo)
{
    const QString primo = Prepara();
    const QString secondo = Percorso(QStringLiteral("Secondo.Ddt"));
    ASSERT_TRUE(QFile::copy(primo, secondo));
    Apri<FrmCaricDdt>();
    File()->setPlainText(primo + u'\n' + secondo);
    bool fermato = false;
    QTimer mano;
    QObject::connect(&mano, &QTimer::timeout, [&] {
        // The second and last DDT of the first file is being loaded.
        if (fermato || Testo(QStringLiteral("LabContrElab")) != QLatin1String("In Elaborazione:")
            || Righe("SELECT Count(*) FROM DdtTest") != QStringList({"2"}))
            return;
        fermato = true;
        Clic(QStringLiteral("comStop"));
    });
    mano.start(0);
    MessaggiScriptati msg;
    msg.Rispondi(1);
    Clic(QStringLiteral("comOk"));
    mano.stop();
    ASSERT_TRUE(fermato);
    EXPECT_EQ(msg.Ultimo().testo,
              QStringLiteral("Elaborazione terminata\r\nFile caricato: %1 (rinominato in %1.old)\r\n"
                             "DDT caricati: 2, già caricati e saltati: 0\r\n"
                             "File non elaborato: %2 (caricamento interrotto dall'utente)\r\n"
                             "Totale: file caricati: 1 di 2, DDT caricati: 2, già caricati e saltati: 0")
                  .arg(primo, secondo));
    EXPECT_TRUE(QFile::exists(secondo));
}

// While the first DDT is loaded the dialog refuses to close and to start
// again, the panel shows the record in hand, and "&Interrompi" asks. "Si" stops the
// run at the end of that DDT, which is committed whole; the file keeps its
// name. "No" lets the run go on to the end.
TEST_P(CaricamentoDialogoTest, InterruzioneConfermataAlConfineDelDdt)
{
    const QString file = Prepara();
    const QByteArray contenuto = Leggi(file);
    for (const int risposta : {1, 2}) {
        SCOPED_TRACE(risposta);
        SvuotaDdt();
        QFile::remove(file + QStringLiteral(".old"));
        QFile scritto(file);
        ASSERT_TRUE(scritto.open(QIODevice::WriteOnly | QIODevice::Truncate));
        scritto.write(contenuto);
        scritto.close();
        Apri<FrmCaricDdt>();
        File()->setPlainText(file);
        QStringList pannelli, passi;
        bool fermato = false, chiusuraRifiutata = false, okBloccato = false, stopAttivo = false;
        QTimer mano;
        QObject::connect(&mano, &QTimer::timeout, [&] {
            const QString passo = Testo(QStringLiteral("LabContrElab"));
            if (!passi.contains(passo)) passi << passo;
            if (!pannelli.contains(Pannello())) pannelli << Pannello();
            // The first header of the load pass: the stop comes while DDT 2024/1 is being loaded.
            if (fermato || passo != QLatin1String("In Elaborazione:") || Testo(QStringLiteral("LabTSDL")) != "Testata")
                return;
            fermato = true;
            okBloccato = !Controllo<QPushButton>(QStringLiteral("comOk"))->isEnabled()
                         && !Controllo<QPushButton>(QStringLiteral("ComAnnulla"))->isEnabled()
                         && !Controllo(QStringLiteral("PicMain"))->isEnabled()
                         && Controllo(QStringLiteral("PicInElab"))->isVisible();
            chiusuraRifiutata = !form->close() && form->isVisible();
            Clic(QStringLiteral("comStop"));
            // Once confirmed the stop is not asked again.
            stopAttivo = Controllo<QPushButton>(QStringLiteral("comStop"))->isEnabled();
        });
        mano.start(0);
        MessaggiScriptati msg;
        msg.Rispondi(risposta);
        Clic(QStringLiteral("comOk"));
        mano.stop();
        EXPECT_TRUE(fermato);
        EXPECT_TRUE(okBloccato);
        EXPECT_TRUE(chiusuraRifiutata);
        EXPECT_EQ(stopAttivo, risposta == 2);
        EXPECT_EQ(passi, QStringList({"Controllo del File:", "In Elaborazione:"}));
        EXPECT_TRUE(pannelli.contains("Testata|Data: |15/03/2024|Cliente: |06-01-000001"))
            << pannelli.join('\n').toStdString();
        EXPECT_EQ(msg.Mostrati().first().testo, QStringLiteral("Confermi Interruzione Caricamento"));
        EXPECT_EQ(msg.Mostrati().first().pulsanti, QStringList({"Si", "No"}));
        EXPECT_TRUE(msg.Ultimo().testo.endsWith(
            risposta == 1
                ? QStringLiteral("File interrotto: %1 (mantiene il suo nome)\r\nDDT caricati: 1, già caricati "
                                 "e saltati: 0\r\nTotale: file caricati: 0 di 1, DDT caricati: 1, già "
                                 "caricati e saltati: 0")
                      .arg(file)
                : QStringLiteral("Totale: file caricati: 1 di 1, DDT caricati: 2, già caricati e saltati: 0")))
            << msg.Ultimo().testo.toStdString();
        EXPECT_TRUE(Righe("SELECT * FROM LockGest").isEmpty());
        EXPECT_TRUE(Righe("SELECT * FROM DdtDettApp").isEmpty());
        EXPECT_EQ(Righe("SELECT Count(*) FROM DdtLiv"), QStringList({"3"}));
        if (risposta == 1) {
            EXPECT_EQ(msg.Testi().at(1), QStringLiteral("Caricamento interrotto\r\nPrimo movimento inserito: Anno 2024 "
                                                        "Numero 1\r\nUltimo movimento inserito: Anno 2024 Numero 1"));
            EXPECT_EQ(Righe("SELECT NumRif FROM DdtTest"), QStringList({"1"}));
            EXPECT_EQ(Righe("SELECT Count(*) FROM DdtDett"), QStringList({"2"}));
            EXPECT_TRUE(QFile::exists(file));
        } else {
            EXPECT_EQ(msg.Testi().size(), 2);
            EXPECT_EQ(Righe("SELECT NumRif FROM DdtTest ORDER BY NumRif"), QStringList({"1", "2"}));
            EXPECT_TRUE(QFile::exists(file + QStringLiteral(".old")));
        }
        EXPECT_EQ(static_cast<FrmCaricDdt*>(form.get())->StatoElab(), FrmCaricDdt::Inattivo);
        EXPECT_TRUE(form->close());
    }
}

// The import has no date or number field: paths of no exchange file typed
// into its file field, with "&Ok" pressed by keyboard, are each answered and
// the run ends saying what became of them, nothing written.
TEST_P(CaricamentoDialogoTest, FileImpossibiliConOkDaTastiera)
{
    Apri<FrmCaricDdt>();
    const QStringList prima = Righe("SELECT Count(*) FROM DdtTest");
    const QString cartella = Percorso(QStringLiteral("in"));
    const QString data = Percorso(QStringLiteral("31/02/2025"));
    const struct {
        QString testo;
        QString fine;
    } casi[] = {
        {cartella, QStringLiteral("Non è un file: %1 (nulla caricato)\r\nTotale: file caricati: 0 di 1, DDT "
                                  "caricati: 0, già caricati e saltati: 0")
                       .arg(cartella)},
        {data, QStringLiteral("File non trovato: %1\r\nTotale: file caricati: 0 di 1, DDT caricati: 0, già caricati "
                              "e saltati: 0")
                   .arg(data)},
        {QStringLiteral("   "), QStringLiteral("Nessun file indicato: nessun DDT caricato")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        MessaggiScriptati msg;
        ScriviEOkDaTastiera(File(), c.testo);
        ASSERT_FALSE(msg.Testi().isEmpty());
        EXPECT_EQ(msg.Testi().last(), QStringLiteral("Elaborazione terminata\r\n") + c.fine);
        EXPECT_EQ(Righe("SELECT Count(*) FROM DdtTest"), prima);
    }
}

// The panel of each kind of record; a detail row of an unknown type keeps the first caption and value.
TEST(PannelloDdt, TestiPerTipoDiRecord)
{
    const struct {
        char lettera;
        QVariantMap campi;
        const char* atteso;
    } casi[] = {
        {'T',
         {{"DataRif", QDate(2024, 3, 15)}, {"GruppoCli", "06"}, {"MastroCli", "01"}, {"ContoCli", "000001"}},
         "Testata|Data: |15/03/2024|Cliente: |06-01-000001"},
        {'S', {{"Spesa", "TR"}}, "Spesa|Spesa :|TR||"},
        {'D', {{"TipoRiga", "a"}, {"Articolo", "ART1"}}, "Dettaglio|Articolo:|ART1||"},
        {'D', {{"TipoRiga", "M"}, {"Descrizione", "Maglia"}}, "Dettaglio|Descrizione:|Maglia||"},
        {'D', {{"TipoRiga", "D"}}, "Dettaglio|Tipo Riga:|Riga Descrittiva||"},
        {'D', {{"TipoRiga", "C"}}, "Dettaglio|Tipo Riga:|Riga di Comando||"},
        {'D', {{"TipoRiga", "X"}}, "Dettaglio|(invariato)|(invariato)||"},
        {'L', {{"Livello1", "L"}, {"Livello2", "BLU"}}, "Livello|Livello 1:|L|Livello 2:|BLU"},
        {'L',
         {{"Livello1", QString::fromUtf8("~ç~")}, {"Livello2", QString::fromUtf8("~ç~")}},
         "Livello|Livello 1:||Livello 2:|"},
    };
    for (const auto& c : casi) {
        const PannelloDdt p =
            PannelloDelRecord(QChar::fromLatin1(c.lettera), [&](const QString& col) { return c.campi.value(col); });
        const QString invariato = QStringLiteral("(invariato)");
        const QString testo = QStringList{p.tipo, p.titolo1.value_or(invariato), p.dettaglio1.value_or(invariato),
                                          p.titolo2, p.dettaglio2}
                                  .join(u'|');
        EXPECT_EQ(testo.toStdString(), c.atteso);
    }
}

ISTANZIA_SU_MOTORE(DialoghiDdtTest);
ISTANZIA_SU_MOTORE(CaricamentoDialogoTest);

}  // namespace
