/*
 * Tests VelAiutoDecodDb on an in-memory SQLite database, along its three paths:
 * DecodificaControllo turns the code in a text box into a label, LeggiCampi returns fields of the
 * code's record, and Decodifica searches and lets the user choose in a window. In these tests -1
 * means found or chosen, 1 not found, and 0 an empty code, a cancelled window or a refusal by the
 * program. Decodifica returns only when its window has closed, so clicks are queued with
 * QuandoAperta before the call.
 */
#include "platform/decoder/velaiutodecoddb.h"
#include "platform/util/errore.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A few code tables of a company, with the case-insensitive text columns of
// the company schema.
class Decoder : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("decoder"));
        // Each SQLite connection to ":memory:" has a database of its own, so the decoder must be
        // given this very connection to see the tables.
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* sql : {
                 "CREATE TABLE FattDocumenti (FattDocumento TEXT COLLATE NOCASE PRIMARY KEY, "
                 "Descrizione TEXT COLLATE NOCASE, Tipo TEXT COLLATE NOCASE, Segno TEXT COLLATE NOCASE, "
                 "MagCausaleRientro TEXT COLLATE NOCASE)",
                 "INSERT INTO FattDocumenti VALUES ('FI', 'Fattura immediata', 'F', '+', NULL), "
                 "('NC', 'Nota di credito', 'F', '-', 'RE'), ('BV', 'Bolla di vendita', 'B', '+', NULL), "
                 "('D''A', 'Documento dell''agente', 'F', '+', NULL)",
                 "CREATE TABLE PianoConti (Gruppo TEXT COLLATE NOCASE, Mastro TEXT COLLATE NOCASE, "
                 "Conto TEXT COLLATE NOCASE, Descrizione TEXT COLLATE NOCASE, Banca TEXT COLLATE NOCASE, "
                 "Inattivo TEXT COLLATE NOCASE, PRIMARY KEY (Gruppo, Mastro, Conto))",
                 "INSERT INTO PianoConti VALUES ('01', '10', '00001', 'Cassa', NULL, 'N'), "
                 "('06', '01', '00010', 'Rossi Mario', 'BPM', 'N'), ('06', '02', '00010', 'Bianchi', 'UNI', 'S')",
             })
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        decoder.Inizializza(nullptr, nullptr, db, Dialetto::Sqlite, 0x80000005, 255, QStringLiteral("p"),
                            QStringLiteral("dd/mm/yyyy"));
        // Stands in for the program, which is asked before a search: `prepara` decides whether it
        // may go on, and a key left out becomes 113.
        QObject::connect(&decoder, &VelAiutoDecod::ClsPrepDecod, &decoder,
                         [this](const QString&, const QString&, const QString&, QVariant&, QVariant&, QVariant& tasto,
                                QVariant& ritorno) {
                             ritorno = prepara;
                             if (!tasto.isValid()) tasto = 113;
                         });
    }

    void TearDown() override
    {
        db.close();
        // The fixture's handle must be dropped first, because Qt warns that a connection is still
        // in use if removeDatabase runs while a handle to it remains.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("decoder"));
    }

    // Runs `azione` on the lookup window once it is showing.
    void QuandoAperta(std::function<void(QWidget*)> azione)
    {
        // A zero timer fires once events are processed, which here happens inside the window's own
        // loop. Queue it before the call that opens the window; afterwards would be too late.
        QTimer::singleShot(0, &decoder, [this, azione] {
            QWidget* finestra = decoder.Form();
            ASSERT_TRUE(finestra->isVisible());
            azione(finestra);
        });
    }

    QSqlDatabase db;
    VelAiutoDecodDb decoder;
    // Set to false by a test to have the program refuse the search.
    bool prepara = true;
    QLineEdit codice;
    QLabel etichetta;
};

TEST_F(Decoder, DecodificaDelCampoNellEtichetta)
{
    struct Caso {
        const char* identificativo;
        const char* codice;
        const char* filtro;
        int esito;
        const char* etichetta;
    };
    // Spaces around the code and its case are ignored, and the quote in "d'a" must not break the
    // query. A record that the filter excludes counts as missing: BV exists, but with type B. A
    // Conto code joins the three key parts, so "060100010" is 06, 01, 00010, Rossi Mario, while
    // "061000010" asks for account 10 of group 06, which is not there. SQLite has no ucase
    // function of its own, so the decoder must make that filter work.
    const Caso casi[] = {
        {"FattDocumento", "fi", "", -1, "Fattura immediata"},
        {"FattDocumento", " NC ", "tipo='F'", -1, "Nota di credito"},
        {"FattDocumento", "BV", "tipo='F'", 1, "** INESISTENTE **"},
        {"FattDocumento", "XX", "", 1, "** INESISTENTE **"},
        {"FattDocumento", "d'a", "", -1, "Documento dell'agente"},
        {"FattDocumento", "", "", 0, ""},
        {"Conto", "061000010", "", 1, "** INESISTENTE **"},
        {"Conto", "060100010", " (ucase(Inattivo)<>'S') ", -1, "Rossi Mario"},
        {"Conto", "060200010", " (ucase(Inattivo)<>'S') ", 1, "** INESISTENTE **"},
    };
    for (const Caso& c : casi) {
        codice.setText(QString::fromUtf8(c.codice));
        // Old text in the label shows whether the call really rewrites it, above all for the empty
        // code, which must clear it.
        etichetta.setText(QStringLiteral("prima"));
        const QVariant esito =
            decoder.DecodificaControllo(QString::fromUtf8(c.identificativo), &codice, &etichetta, QVariant(), 0,
                                        QString(), 0, QString(), QString::fromUtf8(c.filtro));
        EXPECT_EQ(esito.toInt(), c.esito) << c.codice;
        EXPECT_EQ(etichetta.text(), QString::fromUtf8(c.etichetta)) << c.codice;
    }
    codice.setText(QStringLiteral("FI"));
    // An identifier the decoder does not know is an error, unlike an unknown code, which only
    // returns 1.
    EXPECT_THROW(decoder.DecodificaControllo(QStringLiteral("Ombrelloni"), &codice, &etichetta, QVariant(), 0,
                                             QString(), 0, QString(), QString()),
                 ErroreRuntime);
}

TEST_F(Decoder, LetturaDeiCampiDelRecordDelCodice)
{
    QString descrizione;
    // One name gives back one value in the same variant. The description is filled as well, here
    // from the Descrizione column.
    QVariant campi = QStringLiteral("Segno");
    EXPECT_EQ(decoder
                  .LeggiCampi(QStringLiteral("FattDocumento"), QStringLiteral("nc"), descrizione, QVariant(), 0, 8,
                              QString(), 0, campi, QString())
                  .toInt(),
              -1);
    EXPECT_EQ(campi.toString(), "-");
    EXPECT_EQ(descrizione, "Nota di credito");

    campi = QVariantList{QStringLiteral("Tipo"), QStringLiteral("MagCausaleRientro"), QStringLiteral("Segno")};
    // The seventh argument names the column to use as the description, so "F" comes back instead
    // of "Fattura immediata". The NULL in the middle of the list must stay null and keep its
    // place.
    decoder.LeggiCampi(QStringLiteral("FattDocumento"), QStringLiteral("FI"), descrizione, QVariant(), 0, 8,
                       QStringLiteral("Tipo"), 0, campi, QString());
    const QVariantList valori = campi.toList();
    ASSERT_EQ(valori.size(), 3);
    EXPECT_EQ(valori[0].toString(), "F");
    EXPECT_TRUE(valori[1].isNull());
    EXPECT_EQ(valori[2].toString(), "+");
    EXPECT_EQ(descrizione, "F");

    // A ledger code within the group and account that the filter fixes.
    campi = QStringLiteral("Banca");
    // With Gruppo and Conto fixed, the code "01" stands for the Mastro and leads to the row 06,
    // 01, 00010 with BPM. The row under Mastro 02, with UNI, must not be taken.
    decoder.LeggiCampi(QStringLiteral("Conto"), QStringLiteral("01"), descrizione, QVariant(), 0, 8, QString(), 0,
                       campi, QStringLiteral(" Gruppo = '06' and Conto = '00010'"));
    EXPECT_EQ(campi.toString(), "BPM");

    campi = QVariantList{QStringLiteral("Segno")};
    EXPECT_EQ(decoder
                  .LeggiCampi(QStringLiteral("FattDocumento"), QStringLiteral("ZZ"), descrizione, QVariant(), 0, 8,
                              QString(), 0, campi, QString())
                  .toInt(),
              1);
    EXPECT_EQ(campi.toList().value(0).toString(), "");
    // The description must be emptied, not left with the text of an earlier call.
    EXPECT_EQ(descrizione, "");

    campi = QStringLiteral("Colore");
    EXPECT_THROW(decoder.LeggiCampi(QStringLiteral("FattDocumento"), QStringLiteral("FI"), descrizione, QVariant(), 0,
                                    8, QString(), 0, campi, QString()),
                 ErroreRuntime);
}

TEST_F(Decoder, LaFinestraDiAiutoScegliePerCodiceODescrizione)
{
    int scelta = 0;
    // Key 113 searches by code: among the type F codes FI, NC and D'A only NC matches "n", hence
    // the single row.
    codice.setText(QStringLiteral("n"));
    QuandoAperta([](QWidget* f) {
        EXPECT_EQ(f->windowTitle(), "Aiuto");
        auto* griglia = f->findChild<QTableView*>(QStringLiteral("griAiuto"));
        EXPECT_EQ(griglia->model()->rowCount(), 1);
        // Confirms without selecting a row, so the window must already have one selected.
        f->findChild<QPushButton*>(QStringLiteral("comOk"))->click();
    });
    EXPECT_EQ(decoder
                  .Decodifica(QStringLiteral("FattDocumento"), &codice, &etichetta, 113, nullptr, QVariant(), scelta, 0,
                              QString(), QStringLiteral("Tipo = 'F'"))
                  .toInt(),
              -1);
    EXPECT_EQ(codice.text(), "NC");
    EXPECT_EQ(etichetta.text(), "Nota di credito");
    EXPECT_NE(scelta, 0);

    // Key 114 searches by description, and not just its beginning: "vendita" is the last word of
    // "Bolla di vendita".
    codice.setText(QStringLiteral("vendita"));
    QuandoAperta([](QWidget* f) {
        EXPECT_EQ(f->findChild<QTableView*>(QStringLiteral("griAiuto"))->model()->rowCount(), 1);
        f->findChild<QPushButton*>(QStringLiteral("comAnnulla"))->click();
    });
    EXPECT_EQ(decoder
                  .Decodifica(QStringLiteral("FattDocumento"), &codice, &etichetta, 114, nullptr, QVariant(), scelta, 0,
                              QString(), QString())
                  .toInt(),
              0);
    // The earlier choice left `scelta` nonzero, so cancelling must set it back to zero, and the
    // text typed by the user must stay.
    EXPECT_EQ(scelta, 0);
    EXPECT_EQ(codice.text(), "vendita");
}

TEST_F(Decoder, SenzaRisultatiORifiutoDelProgrammaNonSiApreNulla)
{
    int scelta = 0;
    codice.setText(QStringLiteral("Q"));
    // No code matches "Q". With this parameter set, the call returns 1 and writes the not-found
    // text into the label. No click is queued, so a window opening here would have nobody to close
    // it.
    decoder.ParametroDecod(QStringLiteral("RetZeroRec"), 12, 1);
    EXPECT_EQ(decoder
                  .Decodifica(QStringLiteral("FattDocumento"), &codice, &etichetta, 113, nullptr, QVariant(), scelta, 0,
                              QString(), QString())
                  .toInt(),
              1);
    EXPECT_EQ(etichetta.text(), VelAiutoDecodDb::Inesistente);
    EXPECT_FALSE(decoder.FinestraVisibile());

    // The same search gave 1 a moment ago; the 0 now shows that a refusal by the program stops the
    // call before any result is reported.
    prepara = false;
    EXPECT_EQ(decoder
                  .Decodifica(QStringLiteral("FattDocumento"), &codice, &etichetta, 113, nullptr, QVariant(), scelta, 0,
                              QString(), QString())
                  .toInt(),
              0);
}

TEST_F(Decoder, AnagraficaMandaLeChiaviEChiamaIlMenu)
{
    QStringList eventi;
    // The three signals write to one list, so the test checks their order as well as their
    // content.
    QObject::connect(&decoder, &VelAiutoDecod::LanciaKeyPrim, [&](const QString& k) { eventi << "prim " + k; });
    QObject::connect(&decoder, &VelAiutoDecod::LanciaKeySec, [&](const QString& k) { eventi << "sec " + k; });
    QObject::connect(&decoder, &VelAiutoDecod::ClsMainMenuFrm, [&] { eventi << "menu"; });
    int scelta = 0;
    codice.setText(QStringLiteral("BV"));
    QuandoAperta([](QWidget* f) {
        f->findChild<QPushButton*>(QStringLiteral("comAnagrafica"))->click();
        // The record button leaves the window open, so it has to be closed separately or
        // Decodifica would not return.
        f->findChild<QPushButton*>(QStringLiteral("comAnnulla"))->click();
    });
    decoder.Decodifica(QStringLiteral("FattDocumento"), &codice, &etichetta, 113, nullptr, QVariant(), scelta, 0,
                       QString(), QString());
    // The identifier goes out first, then the code of the selected row, and only then the call to
    // the menu, so the keys are known by the time it comes.
    EXPECT_EQ(eventi, (QStringList{"prim FattDocumento", "sec BV", "menu"}));
}

}  // namespace
