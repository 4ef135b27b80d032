/*
 * Explodes a small bill of materials into a component movement and a production movement, and
 * checks the costs and prices looked up for a component. The fixture stores articles, links, costs
 * and the header of movement 1; a test stages rows with RigaApp, runs Crea, then reads the tables,
 * the messages and the keys left in the fixture's fields. Rows must be staged before Crea, since
 * the explosion starts from them. The refusal tests also pin down what stays behind at each stage
 * of failure.
 */
#include "engines/stock/cercacostoprezzoart.h"
#include "engines/stock/creamovdiba.h"
#include "tests/stock/aziendamag.h"

namespace {

// One A needs 2 D, 1 E and 2 C, worth 2 × 2 + 1 × 3 + 2 × 5 = 17. The expected figures follow from
// this, so changing a link or a cost here moves them.
class DistintaBase : public SuMagazzino {
protected:
    void SetUp() override
    {
        SuMagazzino::SetUp();
        // A skip raised in the base SetUp returns only from that function; without this check the
        // inserts below would still run.
        if (IsSkipped()) return;
        // A = (B 1, C 2), B = (D 2, E 1); C, D and E valued at their weighted average.
        for (const auto& [articolo, distBase] :
             {std::pair{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "3"}, {"E", "3"}, {"F", ""}})
            Inserisci("Articoli", {{"Articolo", articolo},
                                   {"Descrizione", QString("Articolo ") + articolo},
                                   {"ArtUM", "PZ"},
                                   {"ArtMag", "S"},
                                   {"DistBase", distBase},
                                   {"FlagLivLis", 0}});
        Legame("A", "B", 1);
        Legame("A", "C", 2);
        Legame("B", "D", 2);
        Legame("B", "E", 1);
        // A and B get no cost row, so their value has to come from their components. F is in no
        // link and serves the price lookup alone.
        for (const auto& [articolo, costo] : {std::pair{"C", 5.0}, {"D", 2.0}, {"E", 3.0}, {"F", 1.0}})
            Inserisci("ArticoliCosti", {{"Anno", 2024},
                                        {"Articolo", articolo},
                                        {"Livello1", "~ç~"},
                                        {"Livello2", "~ç~"},
                                        {"MedioPonderale", costo}});
        // Crea passes this header's year, number and date, so the two must stay in step.
        Testata(1, "SCA", QDate(2024, 3, 15));
    }

    // The quantity is per unit of the parent and multiplies down the levels: 3 A need 3 B, which
    // need 3 × 2 = 6 D.
    void Legame(const QString& padre, const QString& figlio, double qta)
    {
        Inserisci(
            "ArtLegami",
            {{"ArticoloPadre", padre}, {"ArticoloFiglio", figlio}, {"Qta", qta}, {"UM", "PZ"}, {"QualeImporto", "M"}});
    }

    bool Crea(const QString& causale = "PRO")
    {
        // The production keys come before the component keys in the arguments, although the
        // component movement takes the lower number. Warehouse "01" becomes the source of the
        // components and the destination of the product.
        return CreaMovDiBa(Contesto(), m_finestre, causale, "01", 2024, 1, "15/03/2024", m_annoProd, m_numProd,
                           m_annoComp, m_numComp, "", "S", &m_fallita);
    }

    // No test expects -1, so a key the call fails to write shows up even where 0 is the right
    // answer.
    int m_annoProd = -1;
    long m_numProd = -1;
    int m_annoComp = -1;
    long m_numComp = -1;
    // Marks a posting that failed once the movements had their keys, which a false result alone
    // does not tell.
    bool m_fallita = false;
};

// A two-level bill: the component movement holds D and E where B's link
// comes, then C; the production movement loads A at the sum of their values.
TEST_P(DistintaBase, DistintaADueLivelliCreaEntrambiIMovimenti)
{
    // With 58 as the highest number in use, the new movements must take 59 and 60, not 2 and 3.
    Testata(57, "CAR", QDate(2024, 1, 1));
    Testata(58, "CAR", QDate(2024, 1, 1));
    RigaApp(1, 1, "A", 3, 0);
    // ART1 must leave no trace in the new movements: only A is exploded.
    RigaApp(1, 2, "ART1", 1, 0);

    ASSERT_TRUE(Crea());

    EXPECT_EQ(m_annoComp, 2024);
    EXPECT_EQ(m_numComp, 59);
    EXPECT_EQ(m_annoProd, 2024);
    EXPECT_EQ(m_numProd, 60);
    EXPECT_EQ(m_finestre.articoliDiba, QStringList{"A"});
    EXPECT_EQ(Righe("SELECT NumReg, MagCausale, MagazzinoProv, MagazzinoDest, Moneta, AutMan FROM MovMagTes WHERE "
                    "NumReg > 58 ORDER BY NumReg"),
              (QList<QStringList>{{"59", "CMP", "01", "", "Euro", "A"}, {"60", "PRO", "", "01", "Euro", "A"}}));
    // D 6 × 2, E 3 × 3, C 6 × 5; A 3 at 51.
    EXPECT_EQ(Righe("SELECT NumReg, RigReg, Articolo, Qta, QtaAggMag, ValUnitario, ValTotale, ValEuro, FlagStato FROM "
                    "MovMagDett "
                    "WHERE NumReg > 58 ORDER BY NumReg, RigReg"),
              (QList<QStringList>{{"59", "1", "D", "6", "6", "2", "12", "12", "0"},
                                  {"59", "2", "E", "3", "3", "3", "9", "9", "0"},
                                  {"59", "3", "C", "6", "6", "5", "30", "30", "0"},
                                  {"60", "1", "A", "3", "3", "17", "51", "51", "0"}}));
    // The condition leaves out the rows staged under movement 1, the source document.
    EXPECT_EQ(Conta("MovMagDettApp", "NumReg > 1"), 0);
    EXPECT_EQ(Conta("LockGest"), 0);
    // B is missing because an intermediate article is replaced by its components and never moves
    // stock itself.
    EXPECT_EQ(Righe("SELECT Articolo, QtaCarico, QtaScarico FROM ArticoliProg ORDER BY Articolo"),
              (QList<QStringList>{{"A", "3", "0"}, {"C", "0", "6"}, {"D", "0", "6"}, {"E", "0", "3"}}));
}

TEST_P(DistintaBase, NienteDaEsplodere)
{
    RigaApp(1, 1, "ART1", 1, 0);
    EXPECT_TRUE(Crea());
    // The component year is filled in even when nothing is created, so only a number of 0 tells
    // that there is no movement.
    EXPECT_EQ(QList<long>({m_annoProd, m_numProd, m_annoComp, m_numComp}), (QList<long>{0, 0, 2024, 0}));
    EXPECT_EQ(Conta("MovMagTes"), 1);
}

// The checks of the causal chain, each with its message.
TEST_P(DistintaBase, ControlliDelleCausali)
{
    RigaApp(1, 1, "A", 1, 0);
    // NOD names no component causal, PRX names one that does not exist, and PRV names INV, whose
    // type is refused. The check thus covers both the causal asked for and the one it points to.
    Inserisci("MagCausali", {{"MagCausale", "NOD"}, {"TipoMov", "N"}, {"CarScar", "C"}});
    Inserisci("MagCausali", {{"MagCausale", "OPE"}, {"TipoMov", "O"}});
    Inserisci("MagCausali", {{"MagCausale", "PRV"}, {"TipoMov", "N"}, {"MagCausaleDiBa", "INV"}});
    Inserisci("MagCausali", {{"MagCausale", "PRX"}, {"TipoMov", "N"}, {"MagCausaleDiBa", "XXX"}});
    const struct {
        const char* causale;
        const char* messaggio;
    } casi[] = {
        {"ZZZ", "Causale ZZZ non trovata"},
        {"OPE", "La causale OPE non ha un tipo movimento valido per creare i movimenti di Distinta Base"},
        {"NOD",
         "La causale NOD non contiene la causale di Distinta Base necessaria per fare il movimento di produzione "
         "richiesto"},
        {"PRX", "Causale XXX non trovata"},
        {"PRV", "La causale INV non ha un tipo movimento valido per creare i movimenti di Distinta Base"},
    };
    for (const auto& caso : casi) {
        // Messages pile up across the cases, so each case compares only those added after this
        // count.
        const qsizetype prima = m_msg->Mostrati().size();
        EXPECT_FALSE(Crea(caso.causale));
        const QStringList testi = m_msg->Testi().mid(prima);
        EXPECT_EQ(testi, (QStringList{caso.messaggio, "Impossibile creare i movimenti di Distinta Base"}))
            << caso.causale;
    }
    EXPECT_FALSE(Crea(""));
    // Only the source header is there: the causals are checked before any header is written.
    EXPECT_EQ(Conta("MovMagTes"), 1);
}

// A bill that contains itself is refused like any explosion error; the
// headers already made keep their staged rows and "0" locks.
TEST_P(DistintaBase, CicloRifiutato)
{
    Legame("D", "A", 1);
    // D was a leaf; it takes the same code as B so that the explosion follows its new link back to
    // A.
    Esegui("UPDATE Articoli SET DistBase = '2' WHERE Articolo = 'D'");
    RigaApp(1, 1, "A", 1, 0);
    EXPECT_FALSE(Crea());
    EXPECT_TRUE(m_msg->Testi().contains("La distinta base dell'articolo A contiene se stessa (A > B > D > A)"))
        << m_msg->Testi().join('|').toStdString();
    EXPECT_EQ(m_msg->Ultimo().testo, "Impossibile creare i movimenti di Distinta Base");
    EXPECT_EQ(Righe("SELECT Stato, Gestione FROM LockGest"), (QList<QStringList>{{"0", "M"}}));
    EXPECT_EQ(Conta("MovMagTes"), 2);
}

// A failed posting still gives the keys; its lock stays at the phase reached.
TEST_P(DistintaBase, AggiornamentoFallitoTieneChiaviEBlocco)
{
    // This value makes the posting of the component rows fail, while the creation of the movements
    // still succeeds.
    Esegui("UPDATE MagCausali SET QualeProgrQta = 9 WHERE MagCausale = 'CMP'");
    RigaApp(1, 1, "A", 1, 0);
    EXPECT_FALSE(Crea());
    EXPECT_TRUE(m_fallita);
    EXPECT_EQ(m_numComp, 2);
    EXPECT_EQ(m_numProd, 3);
    EXPECT_EQ(Righe("SELECT NumReg, Stato FROM LockGest"), (QList<QStringList>{{"2", "3"}}));
    // One error for each component row, D, E and C: a failed row does not stop the next.
    EXPECT_EQ(m_finestre.errori.size(), 3);
}

// The component lookup: costs, and list prices with a cascade of discounts.
TEST_P(DistintaBase, RicercaDiCostiEPrezzi)
{
    Inserisci("Listini", {{"Listino", "L1"}, {"Moneta", "Euro"}, {"ScoSomSost", "M"}, {"Ivato", "N"}});
    Inserisci("ArtListini", {{"Articolo", "F"},
                             {"Listino", "L1"},
                             {"Livello1", "~ç~"},
                             {"Livello2", "~ç~"},
                             {"DataInizio", QDate(2024, 1, 1)},
                             {"Prezzo", 100.0},
                             {"Sconto", "10+5"},
                             {"ScoSomSost", "L"}});
    // Starts after the 15/03/2024 passed below, so the price of 100 must win over this 200.
    Inserisci("ArtListini", {{"Articolo", "F"},
                             {"Listino", "L1"},
                             {"Livello1", "~ç~"},
                             {"Livello2", "~ç~"},
                             {"DataInizio", QDate(2024, 6, 1)},
                             {"Prezzo", 200.0}});
    Inserisci("ArticoliFor", {{"Articolo", "F"},
                              {"Livello1", "~ç~"},
                              {"Livello2", "~ç~"},
                              {"GruppoFor", "08"},
                              {"MastroFor", "01"},
                              {"ContoFor", "000002"},
                              {"Moneta", "Euro"},
                              {"CostoUltimo", 7.5},
                              {"UltUM", "PZ"}});
    const struct {
        const char *modo, *listino, *sconto, *moneta, *um;
        bool applica;
        double fattore;
        const char* atteso;
    } casi[] = {
        {"P", "L1", "2", "Euro", "PZ", true, 1, "83,79"},  // 10+5+2 = 16.21 %
        {"P", "L1", "2", "Euro", "PZ", false, 1, "100"},  {"P", " ", "", "Euro", "PZ", true, 1, ""},
        {"M", "", "", "Euro", "PZ", true, 2, "2"},        {"M", "", "", "USD", "PZ", true, 1, ""},
        {"U", "", "", "Euro", "PZ", true, 3, "7,5"},   // the supplier's own price, not multiplied
        {"U", "", "", "Euro", "KG", true, 3, "3,75"},  // another unit: the yearly last cost × 3
    };
    // Differs from the supplier's 7.5 to show which source was used: 1.25 × 3 gives the 3,75 of
    // the KG case.
    Esegui("UPDATE ArticoliCosti SET CostoUltimo = 1.25 WHERE Articolo = 'F'");
    for (const auto& c : casi) {
        // Starts true in each round, so the check below proves that the call itself clears it, for
        // costs as well as for list prices.
        bool ivato = true;
        EXPECT_EQ(CercaCostoPrezzoArt(Contesto(), c.modo, "F", "M", "", "08-01-000002", 2024, "F", c.listino, "N",
                                      ivato, "15/03/2024", c.moneta, 2, c.fattore, c.um, c.sconto, c.applica),
                  c.atteso)
            << c.modo << " " << c.listino << " " << c.moneta << " " << c.um;
        EXPECT_FALSE(ivato);
    }
}

// TEST_P bodies run only once the suite is instantiated, here by engine.
ISTANZIA_SU_MOTORE(DistintaBase);

}  // namespace
