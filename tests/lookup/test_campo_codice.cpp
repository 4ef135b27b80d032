/*
 * Drives the two code fields of FormCodici through real key presses and focus changes, over a
 * company database with a handful of rows, and checks the field text, the label and the number of
 * lookup windows opened. A function key or a lost focus goes from the form to its field, which
 * queries the decoder and may open the lookup window. While that window is open, a timer armed
 * beforehand by the test acts on it, so each expected window needs its action set before the key
 * press. The fixture shares its menu and decoder with the fields through global pointers.
 */
#include "frame/core/globali.h"
#include "frame/forms/impostazioni_form.h"
#include "platform/decoder/frmaiuto.h"
#include "platform/decoder/velaiutodecoddb.h"
#include "schema/schema.h"
#include "tests/lookup/form_codici.h"
#include "tests/lookup/stampa_testo.h"
#include "tests/support/databaseprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The label text for a code that does not decode, whether it is absent from the table, inactive or
// outside the field's filter.
const QString Inesistente = QStringLiteral("** INESISTENTE **");

// A company with a few articles (A002 inactive, A003 never flagged) and
// document types, the program's decoder over it, and the user's settings:
// inactive articles skipped, article images on the left in 1500 twips, the
// column ArtUM in the article lookup of F3 on a code beginning with "c", no
// columns for the document types, a search option and pass-through queries.
class CampoCodiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSqlDatabase base = prova.Db().Database(prova.Conn());
        ApplicaSchemaAzienda(base, Dialetto::Sqlite);
        for (const char* sql : {
                 "INSERT INTO Articoli (Articolo, Descrizione, ArtUM, Inattivo) VALUES "
                 "('A001', 'Cacciavite', 'PZ', 'N'), ('A002', 'Chiave inglese', 'PZ', 'S'), "
                 "('A003', 'Martello', 'PZ', NULL), ('CAV1', 'Cavo elettrico', 'MT', 'N')",
                 "INSERT INTO FattDocumenti (FattDocumento, Descrizione, Tipo) VALUES "
                 "('FI', 'Fattura immediata', 'F'), ('NC', 'Nota di credito', 'F'), ('BV', 'Bolla di vendita', 'B')",
             })
            prova.Db().Execute(prova.Conn(), QString::fromUtf8(sql));
        // The tests later expect olColBackOk to return to the 0x80000005 passed here once a lookup
        // is over.
        decoder.Inizializza(nullptr, nullptr, base, Dialetto::Sqlite, 0x80000005, 255, QStringLiteral("p"),
                            QStringLiteral("dd/mm/yyyy"));
        // Answers the decoder's signal with true through its last argument and leaves the other
        // arguments as they came.
        QObject::connect(&decoder, &VelAiutoDecod::ClsPrepDecod, &decoder,
                         [](const QString&, const QString&, const QString&, QVariant&, QVariant&, QVariant&,
                            QVariant& ritorno) { ritorno = true; });
        // Each key gets the prefix "Personal." when stored. The keys hold "§", which is not ASCII,
        // hence fromUtf8. HlpArticolo has no effect on the tests until gbDecodHelpPersKey is set
        // to true.
        for (const auto& [chiave, valore] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"Articoli.§NoDecInattivi", "S"},
                 {"Articoli.§Immagini", "S"},
                 {"Articoli.§ImgDove", "s"},
                 {"Articoli.§ImgSpazio", "1500"},
                 {"Help.§ArticoloCampi3", "ArtUM"},
                 {"Help.§ArticoloSQLPass", "s"},
                 {"Help.§FattDocumentoCampi", ",no,Tipo"},
                 {"Tutti.§CFHelpRic11", "R1"},
                 {"Tutti.§HlpArticolo", "2"},
             })
            menu.parametri.insert(QStringLiteral("Personal.") + QString::fromUtf8(chiave), QString::fromUtf8(valore));
        // The globals point at members of this fixture and are set before the form loads, so its
        // fields find the menu and the decoder from the start.
        ggMenuClient = &menu;
        ggAiutoDecod = &decoder;
        gsDecodHelpAbil = QStringLiteral("N");
        gbDecodHelpPersKey = false;
        gdRisVidGenerale = -1;
        form.Carica();
        form.Apri();
    }

    void TearDown() override
    {
        // The timer goes first, so that it cannot act on a window during the rest of the teardown.
        // The form closes while the globals are still set, because closing may take the focus from
        // a code field and run its lookup. The pointers are then cleared, since the objects behind
        // them die with the fixture.
        sorveglianza.reset();
        form.close();
        ggAiutoDecod = nullptr;
        ggMenuClient = nullptr;
        gsDecodHelpAbil = QStringLiteral("N");
        gbDecodHelpPersKey = false;
    }

    // Runs `azione` on the lookup window once it shows; counts the windows.
    void QuandoAperta(std::function<void(FrmAiuto&)> azione)
    {
        // Replaces any timer armed earlier, while `aperte` keeps counting across calls. The lookup
        // holds up the key press or focus change that opened it, so the action runs from the event
        // loop of the open window and must close it, or the test never goes on.
        sorveglianza = std::make_unique<QTimer>();
        sorveglianza->setInterval(5);
        QObject::connect(sorveglianza.get(), &QTimer::timeout, [this, azione] {
            auto* finestra = static_cast<FrmAiuto*>(decoder.Form());
            if (!finestra->isVisible()) return;
            // Stopped before the action, so one call handles one window. A second window would
            // find nobody to close it unless QuandoAperta is called again.
            sorveglianza->stop();
            ++aperte;
            azione(*finestra);
        });
        sorveglianza->start();
    }

    // Closes any lookup window that opens (which the test then finds in `aperte`).
    void NessunaFinestra()
    {
        QuandoAperta([](FrmAiuto& f) { f.reject(); });
    }

    static QAbstractItemModel* Elenco(FrmAiuto& f)
    {
        return f.findChild<QTableView*>(QStringLiteral("griAiuto"))->model();
    }

    static QStringList Codici(FrmAiuto& f)
    {
        QStringList codici;
        for (int r = 0; r < Elenco(f)->rowCount(); ++r) codici << Elenco(f)->index(r, 0).data().toString();
        return codici;
    }

    static QStringList Colonne(FrmAiuto& f)
    {
        QStringList colonne;
        for (int c = 0; c < Elenco(f)->columnCount(); ++c)
            colonne << Elenco(f)->headerData(c, Qt::Horizontal).toString();
        return colonne;
    }

    // Chooses a row as the user does, by selecting it and pressing the OK button. The code must be
    // in the list: for a missing one indexOf gives -1, the index is invalid and no row is current
    // when OK is clicked.
    static void Scegli(FrmAiuto& f, const QString& codice)
    {
        auto* griglia = f.findChild<QTableView*>(QStringLiteral("griAiuto"));
        griglia->setCurrentIndex(Elenco(f)->index(static_cast<int>(Codici(f).indexOf(codice)), 0));
        f.findChild<QPushButton*>(QStringLiteral("comOk"))->click();
    }

    // Members are destroyed in reverse order, so the form goes before the menu and decoder it
    // uses, and the database goes after the decoder that works on it.
    DatabaseProva prova{Motore::Sqlite};
    VelAiutoDecodDb decoder;
    MenuProva menu;
    FormCodici form;
    std::unique_ptr<QTimer> sorveglianza;
    int aperte = 0;
};

TEST_F(CampoCodiceTest, IlTastoFunzioneApreLElencoEIlCodiceSceltoArrivaNelCampo)
{
    form.Casella(0)->setFocus();
    form.Casella(0)->setText(QStringLiteral("c"));
    // F3 searches by description: "c" finds A001 through "Cacciavite" and CAV1 through "Cavo
    // elettrico". A002, "Chiave inglese", also begins with it but is inactive. ImgDove "s" puts
    // the 1500 of ImgSpazio in the left margin and leaves the right one at 0.
    QuandoAperta([this](FrmAiuto& f) {
        EXPECT_EQ(Colonne(f), (QStringList{"Codice", "Descrizione", "ArtUM"}));
        EXPECT_EQ(Codici(f), (QStringList{"A001", "CAV1"}));
        EXPECT_EQ(decoder.ValoreParametro(QStringLiteral("MostraImg")), QVariant(true));
        EXPECT_EQ(decoder.ValoreParametro(QStringLiteral("NomeColImg")).toString(), "Immagine");
        EXPECT_EQ(decoder.OggettoParametri().ogComlin.ovLeggiPar(QStringLiteral("MargSin")).toLongLong(), 1500);
        EXPECT_EQ(decoder.OggettoParametri().ogComlin.ovLeggiPar(QStringLiteral("MargDestra")).toLongLong(), 0);
        EXPECT_EQ(decoder.OggettoParametri().ogComlin.ovLeggiPar(QStringLiteral("ForzaPassThrough")), QVariant(true));
        EXPECT_EQ(decoder.OggettoForm().ovLeggiPar(QStringLiteral("CFHelpRic11")).toString(), "R1");
        EXPECT_EQ(decoder.OggettoForm().olColBackOk, glColBackGotFocus);
        Scegli(f, QStringLiteral("CAV1"));
    });
    QTest::keyClick(form.Casella(0), Qt::Key_F3);
    EXPECT_EQ(aperte, 1);
    EXPECT_EQ(form.Casella(0)->text(), "CAV1");
    EXPECT_EQ(form.Etichetta(0)->text(), "Cavo elettrico");
    // What the article lookup set for its window is undone when it closes, so the next lookup does
    // not inherit the images or the colour.
    EXPECT_EQ(decoder.ValoreParametro(QStringLiteral("MostraImg")), QVariant(false));
    EXPECT_EQ(decoder.OggettoForm().olColBackOk, 0x80000005);

    // The document types: the field's filter, no extra column, F2 to F7 only.
    form.Apri();
    form.Casella(1)->setFocus();
    QuandoAperta([](FrmAiuto& f) {
        EXPECT_EQ(Colonne(f), (QStringList{"Codice", "Descrizione"}));
        EXPECT_EQ(Codici(f), (QStringList{"FI", "NC"}));
        Scegli(f, QStringLiteral("NC"));
    });
    QTest::keyClick(form.Casella(1), Qt::Key_F2);
    EXPECT_EQ(form.Casella(1)->text(), "NC");
    EXPECT_EQ(form.Etichetta(1)->text(), "Nota di credito");
    NessunaFinestra();
    // F8 lies beyond the field's last key, F7, and Shift+F3 is not a plain function key, so the
    // count stays at 2, one window for each field.
    QTest::keyClick(form.Casella(1), Qt::Key_F8);
    QTest::keyClick(form.Casella(1), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(aperte, 2);
}

TEST_F(CampoCodiceTest, LasciandoIlCampoIlCodiceSiDecodificaNellEtichetta)
{
    struct Caso {
        int campo;
        const char* codice;
        QString etichetta;
    };
    // Codes match whatever their case: "fi" finds FI. A003 has a null Inattivo and counts as
    // active, while A002 with "S" does not.
    const Caso casi[] = {
        {1, "fi", "Fattura immediata"},
        {1, "XX", Inesistente},
        {1, "BV", Inesistente},  // a DDT type, outside the field's filter
        {0, "a003", "Martello"},
        {0, "A002", Inesistente},  // inactive
        {0, "", ""},
    };
    NessunaFinestra();
    for (const Caso& c : casi) {
        // A text that no case expects, so a label left untouched fails the check, even where the
        // expected label is empty.
        form.Etichetta(c.campo)->setText(QStringLiteral("prima"));
        form.ScriviEEsci(c.campo, QString::fromUtf8(c.codice));
        EXPECT_EQ(form.Etichetta(c.campo)->text(), c.etichetta) << c.codice;
    }
    EXPECT_EQ(aperte, 0);
}

TEST_F(CampoCodiceTest, UnCodiceSconosciutoApreDaSoloLElencoSeLUtenteLoVuole)
{
    gsDecodHelpAbil = QStringLiteral("C");  // F2: by code, then F3: by description
    // No article code begins with "martel", so the search by code opens nothing and the one by
    // description finds "Martello". Just one window is counted.
    QuandoAperta([](FrmAiuto& f) {
        EXPECT_EQ(Codici(f), QStringList{"A003"});
        Scegli(f, QStringLiteral("A003"));
    });
    form.ScriviEEsci(0, QStringLiteral("martel"));
    EXPECT_EQ(aperte, 1);
    EXPECT_EQ(form.Casella(0)->text(), "A003");
    EXPECT_EQ(form.Etichetta(0)->text(), "Martello");

    // Nothing active to show, by description or by code: no window.
    NessunaFinestra();
    // "chiave" matches only the description of A002, which is inactive. The typed text stays in
    // the box for the user to correct.
    form.ScriviEEsci(0, QStringLiteral("chiave"));
    EXPECT_EQ(form.Casella(0)->text(), "chiave");
    EXPECT_EQ(form.Etichetta(0)->text(), Inesistente);
    // Decode only: never a window.
    form.Casella(0)->setText(QStringLiteral("martel"));
    // Called directly, as the focus is already on txt(2) and setting the text raises no lost
    // focus. The same "martel" opened a window above, so it is the argument true that holds it
    // back here.
    EXPECT_EQ(form.articolo.Lasciato(true).toInt(), 1);
    EXPECT_EQ(form.Etichetta(0)->text(), Inesistente);
    EXPECT_EQ(aperte, 1);

    // The user's own key for articles: "Hlp" 2 is F2, by code.
    gbDecodHelpPersKey = true;
    // The single result shows that the search went by code: by description "ca" would also find
    // A001, "Cacciavite". Rejecting the window keeps the typed text, leaves the label at the
    // unknown code's text and opens no second search by description.
    QuandoAperta([](FrmAiuto& f) {
        EXPECT_EQ(Codici(f), QStringList{"CAV1"});
        f.reject();
    });
    form.ScriviEEsci(0, QStringLiteral("ca"));
    EXPECT_EQ(aperte, 2);
    EXPECT_EQ(form.Casella(0)->text(), "ca");
    EXPECT_EQ(form.Etichetta(0)->text(), Inesistente);
}

TEST_F(CampoCodiceTest, UnErroreDellaRicercaSiMostraELaFinestraTornaComEra)
{
    MessaggiScriptati msg;
    // An identifier the decoder does not know makes the lookup fail with error 5. The field shows
    // it as a message, caught by `msg`, which must exist before the key press, and still puts the
    // window settings back.
    form.tipoDoc.identificativo = QStringLiteral("Ombrelloni");
    form.Apri();
    form.Casella(1)->setFocus();
    QTest::keyClick(form.Casella(1), Qt::Key_F2);
    EXPECT_EQ(msg.Ultimo().testo, "Errore(5): Decodifica sconosciuta: Ombrelloni - VelAiutoDecod");
    EXPECT_EQ(decoder.OggettoForm().olColBackOk, 0x80000005);
    EXPECT_EQ(decoder.ValoreParametro(QStringLiteral("MostraImg")), QVariant(false));
}

}  // namespace
