#include "engines/stock/aggmovmagdaapp.h"
#include "engines/stock/effettoriga.h"
#include "engines/stock/valoriscarico.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "tests/stock/aziendamag.h"

namespace {

const QDate kMarzoListini(2024, 3, 15);

class Listini : public SuMagazzino {
protected:
    void SetUp() override
    {
        SuMagazzino::SetUp();
        if (IsSkipped()) return;
        Inserisci("Listini", {{"Listino", "A"}, {"Moneta", "Euro"}, {"Ivato", "N"}});
        Inserisci("Listini", {{"Listino", "IV"}, {"Moneta", "Euro"}, {"Ivato", "S"}});
        Inserisci("Listini", {{"Listino", "C"}, {"Moneta", "Euro"}, {"Ivato", "N"}});
        Inserisci("PianoConti", {{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", "000001"}, {"PercRicListClie", 0.0}});
    }

    bool Aggiorna(const QString& listino, const QString& ordine, double costo = 100, const QDate& data = kMarzoListini)
    {
        return AggListinoDaCosto(Contesto(), "ART1", "~ç~", "~ç~", listino, data, costo, costo * 1936.27, "", "",
                                 ordine, "06", "01", "000001");
    }

    QList<QStringList> Periodi()
    {
        return Righe(
            "SELECT Listino, DataInizio, DataFine, Prezzo, Sconto FROM ArtListini ORDER BY Listino, DataInizio");
    }
};

TEST_P(Listini, PrezzoDalCosto)
{
    m_menu.parametri.insert("Mag.PercRicListClie", "0");
    EXPECT_TRUE(Aggiorna("A", "A"));      // the article's mark-up 10 %
    EXPECT_TRUE(Aggiorna("IV", "C"));     // no mark-up, VAT 22 % added
    EXPECT_TRUE(Aggiorna("C", "F"));      // "F" without a customer mark-up writes nothing
    EXPECT_TRUE(Aggiorna("NOCUR", "A"));  // a list without a currency takes the cost
    EXPECT_EQ(Periodi(), (QList<QStringList>{{"A", "2024-03-15", "9999-12-31", "110", ""},
                                             {"IV", "2024-03-15", "9999-12-31", "122", ""},
                                             {"NOCUR", "2024-03-15", "9999-12-31", "100", ""}}));
    m_menu.parametri.insert("Mag.PercRicListClie", "3");
    EXPECT_TRUE(Aggiorna("C", "F"));
    EXPECT_EQ(Numero("SELECT Prezzo FROM ArtListini WHERE Listino = 'C'"), 103);
}

// The period in force at the movement date takes the price; without one a
// new period starts on that date and its neighbours are re-ended.
TEST_P(Listini, PeriodiDiUnListino)
{
    for (const QDate& inizio : {QDate(2024, 1, 1), QDate(2024, 7, 1)})
        Inserisci("ArtListini", {{"Articolo", "ART1"},
                                 {"Listino", "A"},
                                 {"Livello1", "~ç~"},
                                 {"Livello2", "~ç~"},
                                 {"DataInizio", inizio},
                                 {"Prezzo", 1.0},
                                 {"Sconto", "5"}});
    EXPECT_TRUE(Aggiorna("A", ""));
    EXPECT_TRUE(Aggiorna("A", "", 7, QDate(2023, 12, 1)));
    EXPECT_EQ(Periodi(), (QList<QStringList>{{"A", "2023-12-01", "2023-12-31", "7", ""},
                                             {"A", "2024-01-01", "NULL", "100", ""},
                                             {"A", "2024-07-01", "NULL", "1", "5"}}));
}

// A fixed start date that is missing fails the update alone: its writes are
// undone, the user is told, and the caller's transaction goes on.
TEST_P(Listini, FallimentoSegnalatoEAnnullato)
{
    m_menu.parametri.insert("Mag.QualeDataLis", "D");
    {
        Transazione transazione(Contesto());
        EXPECT_FALSE(Aggiorna("A", ""));
        Esegui("UPDATE Articoli SET Descrizione = 'dopo' WHERE Articolo = 'ART1'");
        transazione.Conferma();
    }
    EXPECT_TRUE(m_msg->Ultimo().testo.endsWith("\r\nListino non aggiornato")) << m_msg->Ultimo().testo.toStdString();
    EXPECT_EQ(Conta("ArtListini"), 0);
    EXPECT_EQ(Valore("SELECT Descrizione FROM Articoli WHERE Articolo = 'ART1'").toString(), "dopo");
    m_menu.parametri.insert("Mag.DataListino", "01/02/2024");
    EXPECT_TRUE(Aggiorna("A", ""));
    EXPECT_EQ(Periodi(), (QList<QStringList>{{"A", "2024-02-01", "9999-12-31", "100", ""}}));
}

// A posted row naming its lists updates them from its unit cost.
TEST_P(Listini, RigaAggiornataAggiornaISuoiListini)
{
    Testata(1, "CAR", kMarzoListini);
    RigaApp(1, 1, "ART1", 4, 25, {{"ListDaAgg", "A"}, {"ListDaAggClie", "IV"}});
    QString lock = Blocca(1);
    EXPECT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, 1, true, false, lock, false), 0);
    SbloccaDocumento(lock, true);
    EXPECT_EQ(Righe("SELECT Listino, Prezzo FROM ArtListini ORDER BY Listino"),
              (QList<QStringList>{{"A", "25"}, {"IV", "25"}}));
}

class ValoriScarico : public SuMagazzino {};

// The unload value of a level-managed detail row is the quantity-weighted
// mean of its level rows; a detail row of an article whose level group is an
// empty text keeps its own.
TEST_P(ValoriScarico, MediaDelleRigheDiLivello)
{
    Testata(1, "SCA", kMarzoListini);
    const struct {
        long riga;
        const char* articolo;
    } dettagli[] = {{1, "TG"}, {2, "VUOTO"}, {3, "TG"}};
    for (const auto& d : dettagli)
        Inserisci("MovMagDett", {{"Anno", 2024},
                                 {"NumReg", 1},
                                 {"RigReg", static_cast<int>(d.riga)},
                                 {"RigLiv", static_cast<int>(d.riga)},
                                 {"Articolo", d.articolo},
                                 {"ValScarico", 9.99}});
    const struct {
        long riga;
        const char* taglia;
        double qta;
        double valore;
    } livelli[] = {{1, "S", 2, 4}, {1, "M", 3, 5}, {1, "L", 5, 6}, {3, "S", 0, 1.5}, {3, "M", 0, 2}};
    for (const auto& l : livelli)
        Inserisci("MovMagLiv", {{"Anno", 2024},
                                {"NumReg", 1},
                                {"RigLiv", static_cast<int>(l.riga)},
                                {"Livello1", l.taglia},
                                {"Livello2", "~ç~"},
                                {"QtaAggMag", l.qta},
                                {"ValScarico", l.valore}});
    AggValoriScarico(Contesto(), m_finestre, 2024, 1, " ", "");
    EXPECT_EQ(Righe("SELECT RigReg, ValScarico FROM MovMagDett ORDER BY RigReg"),
              (QList<QStringList>{{"1", "5.3"}, {"2", "9.99"}, {"3", "3.5"}}));
    EXPECT_EQ(m_finestre.testi.last(), "Aggiornamento valori scarico");
}

// Level rows carry the effect of an article with levels, one summary row per
// pair of levels; the detail row gets their unload values at the end.
TEST_P(ValoriScarico, RigheDiLivelloAggiornatePerLivello)
{
    Testata(1, "CAR", kMarzoListini);
    RigaApp(1, 1, "TG", 5, 10);
    LivelloApp(1, 1, "S", "ROSSO", 2, 10);
    LivelloApp(1, 1, "M", "ROSSO", 3, 10);
    QString lock = Blocca(1);
    ASSERT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, 1, true, false, lock, false), 0);
    Testata(2, "SCA", kMarzoListini.addDays(1));
    RigaApp(2, 1, "TG", 3, 20);
    LivelloApp(2, 1, "S", "ROSSO", 1, 20);
    LivelloApp(2, 1, "M", "ROSSO", 2, 20);
    Esegui("UPDATE ArticoliCosti SET MedioPonderale = 12 WHERE Livello1 = 'M'");
    ASSERT_EQ(AggMovMagDaApp(Contesto(), m_finestre, 2024, 2, true, false, lock, false), 0);
    SbloccaDocumento(lock, true);
    EXPECT_EQ(Righe("SELECT Livello1, Livello2, QtaCarico, QtaScarico, ValScaUC FROM ArticoliProg ORDER BY Livello1"),
              (QList<QStringList>{{"M", "ROSSO", "3", "2", "24"}, {"S", "ROSSO", "2", "1", "10"}}));
    EXPECT_EQ(Righe("SELECT Livello1, MedioPonderale FROM ArticoliCosti ORDER BY Livello1"),
              (QList<QStringList>{{"M", "12"}, {"S", "10"}}));
    // (1 × 10 + 2 × 12) / 3
    EXPECT_EQ(Riga("SELECT ValScarico FROM MovMagDett WHERE NumReg = 2"), QStringList{"11.33"});
}

// Opening values replace the opening quantity and value and move the
// average of loads by the difference; replacing an opening value that
// disagrees with the weighted average makes the average unreliable.
TEST_P(ValoriScarico, ValoriDiApertura)
{
    ASSERT_EQ(Posta(1, "INV", kMarzoListini, "ART1", 10, 3), 0);
    EXPECT_EQ(Riga("SELECT MedioPonderale, CMPValido FROM ArticoliCosti"), (QStringList{"3", "NULL"}));
    ASSERT_EQ(Posta(2, "CAR", kMarzoListini, "ART1", 10, 5), 0);
    ASSERT_EQ(Posta(3, "INV", kMarzoListini, "ART1", 4, 5), 0);
    EXPECT_EQ(Riga("SELECT QtaIniziale, ValIniziale, QtaCarico FROM ArticoliProg"), (QStringList{"4", "20", "10"}));
    EXPECT_EQ(Riga("SELECT QtaMedioC, ValMedioC, CMPValido FROM ArticoliCosti"), (QStringList{"14", "70", "N"}));
}

ISTANZIA_SU_MOTORE(Listini);
ISTANZIA_SU_MOTORE(ValoriScarico);

}  // namespace
