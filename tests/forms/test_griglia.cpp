#include "frame/forms/griglia.h"
#include "frame/forms/risvid.h"
#include "frame/forms/twip.h"
#include "platform/util/errore.h"
#include "tests/support/righeditesto.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Colonna {
    const char* titolo;
    int larghezza;
};

// The columns of the list of interrupted jobs, widths in twips before the screen factor.
const QList<Colonna> colonneLavori = {
    {"Utente", 1800},    {"Anno", 500},        {"Fatt./Ddt", 800},  {"Data e Ora", 1600}, {"Stato Fattura", 5350},
    {"FlagStatoDoc", 0}, {"Stato Mov.", 5350}, {"FlagStatoMOV", 0}, {"abs", 0},           {"Gestione", 0},
    {"AnnoMov", 0},      {"Mov", 0},
};

// Lays the header out and adds one row per user, cell by cell through the
// current cell, the way the recovery dialogs fill their list.
void Riempi(Griglia& griglia, const QStringList& utenti, double fattore = 1)
{
    griglia.ImpostaColonne(static_cast<int>(colonneLavori.size()));
    griglia.ImpostaRiga(0);
    for (int c = 0; c < colonneLavori.size(); ++c) {
        griglia.ImpostaColonna(c);
        griglia.ImpostaLarghezzaColonna(c, colonneLavori.at(c).larghezza, fattore);
        griglia.ImpostaTesto(QString::fromUtf8(colonneLavori.at(c).titolo));
    }
    griglia.ImpostaRighe(2);
    griglia.ImpostaRiga(0);
    for (qsizetype i = 0; i < utenti.size(); ++i) {
        griglia.ImpostaRighe(griglia.Riga() + 2);
        griglia.ImpostaRiga(griglia.Riga() + 1);
        for (int c = 0; c < colonneLavori.size(); ++c) {
            griglia.ImpostaColonna(c);
            griglia.ImpostaTesto(c == 0 ? utenti.at(i) : QStringLiteral("%1.%2").arg(i + 1).arg(c));
        }
    }
    griglia.ImpostaRiga(1);
}

QStringList Utenti(int quanti)
{
    QStringList utenti;
    for (int i = 1; i <= quanti; ++i) utenti.append(QStringLiteral("utente%1").arg(i));
    return utenti;
}

// A double click as the window system delivers it: press, release, press
// (told as a double click), release.
void DoppioClicSu(QWidget* controllo, QPoint posizione)
{
    QWidget* finestra = controllo->window();
    QTest::mouseDClick(finestra->windowHandle(), Qt::LeftButton, {}, controllo->mapTo(finestra, posizione));
}

QList<int> RigheAvvisate(const QSignalSpy& spia)
{
    QList<int> righe;
    for (const QList<QVariant>& argomenti : spia) righe.append(argomenti.at(0).toInt());
    return righe;
}

class GrigliaTest : public ::testing::Test {
protected:
    GrigliaTest()
    {
        griglia.setObjectName(QStringLiteral("griLock"));
        griglia.resize(600, 300);
    }

    void Mostra()
    {
        griglia.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&griglia));
    }

    // The centre of a data cell, in the coordinates of the view's viewport.
    QPoint Centro(int riga, int colonna) const
    {
        return griglia.visualRect(griglia.model()->index(riga - 1, colonna)).center();
    }

    bool Selezionata(int riga) const { return griglia.selectionModel()->isRowSelected(riga - 1); }

    Griglia griglia;
};

TEST_F(GrigliaTest, IntestazioneELarghezzeConIlFattore)
{
    Riempi(griglia, Utenti(1), 1.5);
    const QList<int> attese = {2700, 750, 1200, 2400, 8025, 0, 8025, 0, 0, 0, 0, 0};
    ASSERT_EQ(griglia.Colonne(), 12);
    EXPECT_EQ(griglia.RigheFisse(), 1);
    for (int c = 0; c < 12; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(griglia.LarghezzaColonna(c), attese.at(c));
        EXPECT_EQ(griglia.Testo(0, c), QString::fromUtf8(colonneLavori.at(c).titolo));
        EXPECT_EQ(griglia.model()->headerData(c, Qt::Horizontal).toString(), griglia.Testo(0, c));
        EXPECT_EQ(griglia.isColumnHidden(c), attese.at(c) == 0);
        if (attese.at(c) > 0) {
            EXPECT_EQ(griglia.columnWidth(c), PixelDaTwip(attese.at(c)));
        }
    }
    // A factor not above 0 leaves the widths as given; 0.5 rounds to the nearest twip.
    for (const auto& [fattore, attesa] : QList<std::pair<double, int>>{{0, 1800}, {-1, 1800}, {0.5005, 901}}) {
        griglia.ImpostaLarghezzaColonna(0, 1800, fattore);
        EXPECT_EQ(griglia.LarghezzaColonna(0), attesa) << fattore;
    }
    // A hidden column shows again with a width.
    griglia.ImpostaLarghezzaColonna(5, 3000);
    EXPECT_FALSE(griglia.isColumnHidden(5));
    EXPECT_EQ(griglia.columnWidth(5), PixelDaTwip(3000));
    griglia.ImpostaLarghezzaColonna(0, 0);
    EXPECT_TRUE(griglia.isColumnHidden(0));
}

TEST_F(GrigliaTest, RigheCellaCorrenteETestoPerRigaEColonna)
{
    // A new grid has its header and one empty row, so row 1 always exists.
    EXPECT_EQ(griglia.Righe(), 2);
    EXPECT_EQ(griglia.Riga(), 1);
    EXPECT_TRUE(Selezionata(1));

    Riempi(griglia, {QStringLiteral("D'Angelo"), QStringLiteral("Niccolò"), QStringLiteral("rossi")});
    EXPECT_EQ(griglia.Righe(), 4);
    EXPECT_EQ(griglia.Riga(), 1);
    EXPECT_EQ(griglia.Colonna(), 11);
    EXPECT_EQ(griglia.Testo(), QStringLiteral("1.11"));
    EXPECT_EQ(griglia.Testo(2, 0), QStringLiteral("Niccolò"));
    EXPECT_EQ(griglia.Testo(3, 4), QStringLiteral("3.4"));
    EXPECT_TRUE(Selezionata(1));

    griglia.ImpostaRiga(2);
    griglia.ImpostaColonna(9);
    griglia.ImpostaTesto(QStringLiteral("F"));
    EXPECT_EQ(griglia.Testo(2, 9), QStringLiteral("F"));
    griglia.ImpostaTesto(3, 9, QStringLiteral("2"));
    griglia.ImpostaRiga(3);
    EXPECT_EQ(griglia.Testo(), QStringLiteral("2"));

    // The header row as current cell: its caption; nothing is selected.
    griglia.ImpostaRiga(0);
    EXPECT_EQ(griglia.Testo(), QStringLiteral("Gestione"));
    EXPECT_FALSE(griglia.selectionModel()->hasSelection());

    // Two rows: the header and the first row, kept; growing adds empty rows.
    griglia.ImpostaRighe(2);
    EXPECT_EQ(griglia.Righe(), 2);
    EXPECT_EQ(griglia.Testo(1, 0), QStringLiteral("D'Angelo"));
    griglia.ImpostaRighe(4);
    EXPECT_EQ(griglia.Testo(3, 0), QString());
    EXPECT_EQ(griglia.Testo(0, 0), QStringLiteral("Utente"));
}

TEST_F(GrigliaTest, LaRigaCorrenteSopravviveAlleRigheTolte)
{
    struct Caso {
        const char* nome;
        int corrente;
        std::function<void(Griglia&)> azione;
        int riga;
        QString testo;
        bool avvisa;
    };
    const QList<Caso> casi = {
        {"tolta la corrente: subentra la seguente", 2, [](Griglia& g) { g.RimuoviRiga(2); }, 2, "utente3", true},
        {"tolta la corrente, l'ultima", 4, [](Griglia& g) { g.RimuoviRiga(4); }, 3, "utente3", true},
        {"tolta una riga sopra", 3, [](Griglia& g) { g.RimuoviRiga(1); }, 2, "utente3", true},
        {"tolta una riga sotto", 2, [](Griglia& g) { g.RimuoviRiga(4); }, 2, "utente2", false},
        {"righe ridotte sotto la corrente", 4, [](Griglia& g) { g.ImpostaRighe(3); }, 2, "utente2", true},
        {"righe ridotte alla sola intestazione", 3, [](Griglia& g) { g.ImpostaRighe(1); }, 0, "Utente", true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Griglia g;
        Riempi(g, Utenti(4));
        g.ImpostaRiga(caso.corrente);
        g.ImpostaColonna(0);
        QSignalSpy spia(&g, &Griglia::SelezioneCambiata);
        caso.azione(g);
        EXPECT_EQ(g.Riga(), caso.riga);
        EXPECT_EQ(g.Testo(), caso.testo);
        if (caso.riga > 0) {
            EXPECT_TRUE(g.selectionModel()->isRowSelected(caso.riga - 1));
        }
        EXPECT_EQ(g.selectionModel()->selectedRows().size(), caso.riga > 0 ? 1 : 0);
        // Told once when the current row became another row or got another number.
        EXPECT_EQ(RigheAvvisate(spia), caso.avvisa ? QList<int>{caso.riga} : QList<int>{});
    }
    Griglia g;
    Riempi(g, Utenti(1));
    g.RimuoviRiga(1);
    EXPECT_EQ(g.Righe(), 1);
    EXPECT_EQ(g.Riga(), 0);
}

TEST_F(GrigliaTest, FuoriDallaGrigliaEErrore)
{
    Riempi(griglia, Utenti(2));
    const QList<std::pair<long, std::function<void()>>> casi = {
        {9, [this] { griglia.ImpostaRiga(3); }},
        {9, [this] { griglia.ImpostaRiga(-1); }},
        {9, [this] { griglia.ImpostaColonna(12); }},
        {9, [this] { (void)griglia.Testo(1, 12); }},
        {9, [this] { griglia.ImpostaTesto(5, 0, QStringLiteral("x")); }},
        {9, [this] { griglia.RimuoviRiga(0); }},
        {9, [this] { griglia.RimuoviRiga(3); }},
        {9, [this] { (void)griglia.LarghezzaColonna(-1); }},
        {5, [this] { griglia.ImpostaRighe(0); }},
        {5, [this] { griglia.ImpostaColonne(0); }},
        {5, [this] { griglia.ImpostaLarghezzaColonna(0, -15); }},
    };
    for (qsizetype i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            casi.at(i).second();
            ADD_FAILURE() << "nessun errore";
        } catch (const ErroreRuntime& e) {
            EXPECT_EQ(e.numero(), casi.at(i).first);
            EXPECT_EQ(e.fonte(), QStringLiteral("griLock"));
        }
    }
    EXPECT_EQ(griglia.Righe(), 3);
    EXPECT_EQ(griglia.Riga(), 1);
}

TEST_F(GrigliaTest, IlClicSuUnaCellaSelezionaLaRigaIntera)
{
    Riempi(griglia, Utenti(3));
    Mostra();
    QSignalSpy spia(&griglia, &Griglia::SelezioneCambiata);
    QTest::mouseClick(griglia.viewport(), Qt::LeftButton, {}, Centro(3, 2));
    EXPECT_EQ(griglia.Riga(), 3);
    EXPECT_EQ(griglia.Colonna(), 2);
    EXPECT_TRUE(Selezionata(3));
    EXPECT_EQ(griglia.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(RigheAvvisate(spia), QList<int>{3});

    // Ctrl+click cannot take the selection off the current row.
    QTest::mouseClick(griglia.viewport(), Qt::LeftButton, Qt::ControlModifier, Centro(3, 0));
    EXPECT_TRUE(Selezionata(3));
    EXPECT_EQ(griglia.Colonna(), 0);
    EXPECT_EQ(RigheAvvisate(spia), QList<int>{3});

    // From the header row, the keyboard moves to the first row and selects it.
    griglia.ImpostaRiga(0);
    griglia.setFocus();
    QTest::keyClick(&griglia, Qt::Key_Down);
    EXPECT_EQ(griglia.Riga(), 1);
    EXPECT_TRUE(Selezionata(1));
    EXPECT_EQ(RigheAvvisate(spia), (QList<int>{3, 0, 1}));
}

TEST_F(GrigliaTest, OgniCambioDiSelezioneSiVede)
{
    Riempi(griglia, Utenti(4));
    Mostra();
    // A handler that widens every selection to its row from column 0, and
    // ignores the changes it causes itself.
    int guardia = 0;
    QList<std::pair<int, int>> viste;
    QObject::connect(&griglia, &Griglia::SelezioneCambiata, [&](int riga) {
        viste.append({riga, guardia});
        if (guardia != 0) return;
        guardia = 2;
        griglia.ImpostaRiga(riga);
        griglia.ImpostaColonna(0);
        griglia.ImpostaRiga(griglia.Riga() == 4 ? 1 : griglia.Riga());
        guardia = 0;
    });

    griglia.ImpostaColonna(5);
    EXPECT_TRUE(viste.isEmpty());
    griglia.ImpostaRiga(2);
    EXPECT_EQ(viste, (QList<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(griglia.Colonna(), 0);

    // The user scrolled sideways and clicks a cell: the handler's move to
    // column 0 leaves the list where the user put it.
    viste.clear();
    griglia.horizontalScrollBar()->setValue(150);
    QTest::mouseClick(griglia.viewport(), Qt::LeftButton, {}, Centro(3, 4));
    EXPECT_EQ(viste, (QList<std::pair<int, int>>{{3, 0}}));
    EXPECT_EQ(griglia.Riga(), 3);
    EXPECT_EQ(griglia.Colonna(), 0);
    EXPECT_TRUE(Selezionata(3));
    EXPECT_EQ(griglia.horizontalScrollBar()->value(), 150);

    // The handler's own change reaches it too, inside the guard.
    viste.clear();
    griglia.setFocus();
    QTest::keyClick(&griglia, Qt::Key_Down);
    EXPECT_EQ(viste, (QList<std::pair<int, int>>{{4, 0}, {1, 2}}));
    EXPECT_EQ(griglia.Riga(), 1);
    EXPECT_TRUE(Selezionata(1));
}

TEST_F(GrigliaTest, DoppioClicSoloSuUnaRigaDiDati)
{
    Riempi(griglia, Utenti(2));
    Mostra();
    QSignalSpy spia(&griglia, &Griglia::DoppioClic);
    DoppioClicSu(griglia.viewport(), Centro(2, 3));
    EXPECT_EQ(RigheAvvisate(spia), QList<int>{2});
    EXPECT_EQ(griglia.Riga(), 2);

    spia.clear();
    QHeaderView* intestazione = griglia.horizontalHeader();
    DoppioClicSu(intestazione->viewport(),
                 QPoint(intestazione->sectionViewportPosition(1) + 5, intestazione->height() / 2));
    const QPoint sottoLUltima(Centro(2, 0).x(), griglia.viewport()->height() - 3);
    ASSERT_EQ(griglia.indexAt(sottoLUltima), QModelIndex());
    DoppioClicSu(griglia.viewport(), sottoLUltima);
    EXPECT_TRUE(spia.isEmpty());
    EXPECT_EQ(griglia.Riga(), 2);
    EXPECT_TRUE(Selezionata(2));
}

TEST_F(GrigliaTest, IlCodiceMostraLaRigaSenzaScorrereDiLato)
{
    Riempi(griglia, Utenti(40), 1.5);
    Mostra();
    griglia.ImpostaRiga(40);
    griglia.ImpostaColonna(6);
    const int alto = griglia.rowViewportPosition(39);
    EXPECT_GE(alto, 0);
    EXPECT_LE(alto + griglia.rowHeight(39), griglia.viewport()->height());
    EXPECT_EQ(griglia.horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(griglia.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(griglia.verticalScrollBar()->isVisible());
    griglia.ImpostaRiga(1);
    EXPECT_EQ(griglia.verticalScrollBar()->value(), 0);
}

TEST_F(GrigliaTest, NessunTestoTagliato)
{
    Riempi(griglia, Utenti(2));
    const QString data = QStringLiteral("31/12/2024 23:59:59");
    griglia.ImpostaTesto(2, 1, QStringLiteral("2024"));
    griglia.ImpostaTesto(2, 3, data);
    griglia.ImpostaTesto(1, 7, data + data);
    const QFontMetrics metrica = griglia.fontMetrics();
    // A column too narrow for its text is drawn wider; its width stays as set.
    EXPECT_GT(griglia.columnWidth(3), metrica.horizontalAdvance(data));
    EXPECT_GE(griglia.columnWidth(1), std::max(PixelDaTwip(500), metrica.horizontalAdvance(QStringLiteral("2024"))));
    EXPECT_EQ(griglia.LarghezzaColonna(3), 1600);
    EXPECT_EQ(griglia.columnWidth(4), PixelDaTwip(5350));
    EXPECT_TRUE(griglia.isColumnHidden(7));
    // A hidden column shown again makes room for what it got while hidden.
    griglia.ImpostaLarghezzaColonna(7, 100);
    EXPECT_GT(griglia.columnWidth(7), metrica.horizontalAdvance(data + data));
    // A larger font widens the columns again.
    const int prima = griglia.columnWidth(3);
    QFont grande = griglia.font();
    grande.setPointSizeF(grande.pointSizeF() * 2);
    griglia.setFont(grande);
    EXPECT_GT(griglia.columnWidth(3), prima);
    EXPECT_GT(griglia.columnWidth(3), griglia.fontMetrics().horizontalAdvance(data));
}

// Fitted to its width, the grid draws every shown column in sight: the
// widest columns give up room first, those of them with shorter texts to
// those whose texts are cut, the narrow ones keep their whole texts, the
// widths set stay as set; a cut text is whole in the cell's tooltip.
// With room enough, or when the grid grows, the columns are drawn whole again.
TEST_F(GrigliaTest, AdattataLeColonneStannoTutteNellaLarghezza)
{
    Riempi(griglia, Utenti(3));
    const QString lungo =
        QStringLiteral("Cancellazione dei dettagli prima di aggiornare con quelli nel file di appoggio");
    griglia.ImpostaTesto(1, 6, lungo);
    griglia.AdattaAllaLarghezza(true);
    Mostra();
    const auto ultimoBordo = [this] { return griglia.columnViewportPosition(6) + griglia.columnWidth(6); };
    EXPECT_LE(ultimoBordo(), griglia.viewport()->width());
    EXPECT_FALSE(griglia.horizontalScrollBar()->isVisible());
    // Of the two widest columns, the one with short texts keeps them whole and
    // gives the rest of its room to the one whose text is cut.
    EXPECT_GE(griglia.columnWidth(4), QFontMetrics(griglia.horizontalHeader()->font())
                                          .horizontalAdvance(QString::fromUtf8(colonneLavori.at(4).titolo)));
    EXPECT_GT(griglia.columnWidth(6), griglia.columnWidth(4));
    EXPECT_EQ(griglia.columnWidth(0), PixelDaTwip(1800));
    EXPECT_EQ(griglia.columnWidth(3), PixelDaTwip(1600));
    EXPECT_EQ(griglia.LarghezzaColonna(6), 5350);
    EXPECT_TRUE(griglia.isColumnHidden(5));
    QHelpEvent aiuto(QEvent::ToolTip, Centro(1, 6), griglia.viewport()->mapToGlobal(Centro(1, 6)));
    QCoreApplication::sendEvent(griglia.viewport(), &aiuto);
    EXPECT_EQ(QToolTip::text(), lungo);

    griglia.resize(3000, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(griglia.columnWidth(4), PixelDaTwip(5350));
    EXPECT_GT(griglia.columnWidth(6), griglia.fontMetrics().horizontalAdvance(lungo));

    griglia.AdattaAllaLarghezza(false);
    griglia.resize(600, 300);
    QCoreApplication::processEvents();
    EXPECT_GT(ultimoBordo(), griglia.viewport()->width());
}

// With texts on more lines a fitted grid cuts none: a long text goes on over
// the lines it needs and its row grows to show them all, with no tooltip;
// the rows of texts on one line keep their height. With room enough, or with
// the option off, the rows are back to one line.
TEST_F(GrigliaTest, ATestiACapoLaRigaMostraTuttoIlTesto)
{
    Riempi(griglia, Utenti(3));
    const QString fase =
        QStringLiteral("Cancellazione dei dettagli prima di aggiornare con quelli nel file di appoggio");
    griglia.ImpostaTesto(1, 4, QStringLiteral("In corso, avviato da D'Angelo Mariagrazia: ") + fase);
    griglia.ImpostaTesto(1, 6, fase);
    griglia.AdattaAllaLarghezza(true);
    griglia.TestiACapo(true);
    Mostra();
    const int predefinita = griglia.verticalHeader()->defaultSectionSize();
    const int linea = griglia.fontMetrics().lineSpacing();
    // Each row as tall as the lines of its longest text, or as the default for one line.
    const auto altezzeGiuste = [&] {
        for (int r = 1; r < griglia.Righe(); ++r) {
            int righe = 1;
            for (int c = 0; c < griglia.Colonne(); ++c)
                if (!griglia.isColumnHidden(c))
                    righe = std::max(righe, RigheDiTesto(griglia, griglia.model()->index(r - 1, c)));
            const int altezza = griglia.rowHeight(r - 1);
            if (righe == 1 ? altezza != predefinita : altezza < righe * linea || altezza >= (righe + 1) * linea) {
                ADD_FAILURE() << "riga " << r << ": " << righe << " righe di testo, altezza " << altezza;
            }
        }
    };
    EXPECT_LE(griglia.columnViewportPosition(6) + griglia.columnWidth(6), griglia.viewport()->width());
    EXPECT_GE(RigheDiTesto(griglia, griglia.model()->index(0, 4)), 3);
    altezzeGiuste();
    EXPECT_EQ(griglia.rowHeight(2), predefinita);
    QToolTip::hideText();
    QHelpEvent aiuto(QEvent::ToolTip, Centro(1, 4), griglia.viewport()->mapToGlobal(Centro(1, 4)));
    QCoreApplication::sendEvent(griglia.viewport(), &aiuto);
    QTRY_VERIFY(!QToolTip::isVisible());

    // A text set later grows its row too.
    griglia.ImpostaTesto(3, 4, fase);
    EXPECT_GT(griglia.rowHeight(2), predefinita);
    altezzeGiuste();

    griglia.resize(3000, 300);
    QCoreApplication::processEvents();
    for (int r = 0; r < 3; ++r) EXPECT_EQ(griglia.rowHeight(r), predefinita) << r;

    griglia.resize(600, 300);
    QCoreApplication::processEvents();
    altezzeGiuste();
    EXPECT_GT(griglia.rowHeight(0), predefinita);
    griglia.TestiACapo(false);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(griglia.rowHeight(r), predefinita) << r;
}

// With the keyboard focus the grid frames its current row, so that the user
// sees where the keys go; the frame goes with the focus.
TEST_F(GrigliaTest, LaRigaCorrenteHaIlSegnoDelFuoco)
{
    QWidget finestra;
    finestra.resize(700, 300);
    auto* g = new Griglia(&finestra);
    g->setGeometry(0, 0, 700, 250);
    auto* altro = new QLineEdit(&finestra);
    altro->setGeometry(0, 260, 100, 30);
    Riempi(*g, Utenti(3));
    g->ImpostaRiga(2);
    finestra.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    const auto immagine = [g] { return g->viewport()->grab().toImage(); };
    altro->setFocus();
    const QImage senza = immagine();
    g->setFocus();
    ASSERT_TRUE(g->hasFocus());
    const QImage con = immagine();
    EXPECT_NE(con, senza);
    // The frame runs along the current row, across its shown columns.
    const QRect riga = g->visualRect(g->model()->index(1, 0)).united(g->visualRect(g->model()->index(1, 6)));
    const qreal scala = con.devicePixelRatio();
    const QColor segno = g->palette().color(QPalette::Active, QPalette::WindowText);
    int segnati = 0;
    for (int x = riga.left() + 2; x < riga.right() - 2; x += 4)
        if (con.pixelColor(QPoint(x, riga.top() + 1) * scala) == segno) ++segnati;
    EXPECT_GT(segnati, 0);
    altro->setFocus();
    EXPECT_EQ(immagine(), senza);
}

TEST_F(GrigliaTest, IlCarattereSegueLaFinestra)
{
    QWidget finestra;
    finestra.resize(800, 500);
    (new Griglia(&finestra))->setObjectName(QStringLiteral("griLock"));
    auto* g = finestra.findChild<Griglia*>(QStringLiteral("griLock"));
    ASSERT_NE(g, nullptr);
    g->setGeometry(0, 80, 780, 385);
    Riempi(*g, Utenti(3));
    const int altezza = g->rowHeight(0);
    const double punti = g->font().pointSizeF();
    AdattaControlliRisVid(&finestra, 1.5);
    EXPECT_DOUBLE_EQ(g->font().pointSizeF(), punti * 1.5);
    EXPECT_GT(g->rowHeight(0), altezza);
    EXPECT_GE(g->rowHeight(0), g->fontMetrics().height());
}

}  // namespace
