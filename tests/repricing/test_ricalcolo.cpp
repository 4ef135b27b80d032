#include "frame/arith/livello_assente.h"
#include "tests/repricing/aziendaricalcolo.h"
#include "tests/support/guastoiniettato.h"

#include <QDate>

namespace {

const QDate k1Gen(2024, 1, 1);
const QDate k1Mar(2024, 3, 1);

class Ricalcolo : public SuRicalcolo {
protected:
    QString Riga(int numRif, int rigDet) const
    {
        return QStringLiteral("Anno = 2024 AND NumRif = %1 AND RigDet = %2").arg(numRif).arg(rigDet);
    }
    static QString Doc(int numRif) { return QStringLiteral("Anno = 2024 AND NumRif = %1").arg(numRif); }
};

// Every document of the company is a case; one run prices them all.
TEST_P(Ricalcolo, RigheConPrezziScontiEValoriComeCalcolatiAMano)
{
    // Lists and prices.
    Listino("L1", "N", "5", "S");
    Listino("NET", "N", QString(), "0");
    Listino("LOR", "S", QString(), "0");
    for (const char* a : {"PRO", "PRP", "SCA", "IVA", "ZON", "QTA", "SOS", "SCC", "TPR", "C100", "LIR", "USA"})
        Articolo(a);
    Articolo("NOZ", {{"Settore", "n"}});
    Articolo("PRI", {{"ArtGruppo", "GP"}, {"ArtSottoGru", "SP"}});
    Prezzo("PRO", "L1", k1Mar, 12);
    Promozione("PRO", "L1", QDate(2024, 2, 1), QDate(2024, 3, 15), 8, {{"ScontoClie", "s"}});
    Promozione("PRP", "L1", QDate(2024, 3, 15), QDate(2024, 3, 30), 7);
    Promozione("SCA", "L1", QDate(2024, 2, 1), QDate(2024, 3, 14), 5);
    Prezzo("SCA", "L1", k1Gen, 10, {{"DataFine", QDate(2024, 1, 31)}, {"ScoSomSost", "l"}, {"Sconto", ""}});
    Prezzo("SCA", "L1", QDate(2024, 3, 16), 20);
    Prezzo("IVA", "NET", k1Gen, 100);
    Prezzo("IVA", "LOR", k1Gen, 122);
    for (const char* a : {"ART", "ZON", "NOZ", "QTA", "PRI", "SOS", "TPR"}) Prezzo(a, "BASE", k1Gen, 10);
    Prezzo("SCC", "BASE", k1Gen, 10, {{"ScoSomSost", "S"}, {"Sconto", "2"}});
    Prezzo("C100", "BASE", k1Gen, 100);
    Prezzo("LIR", "BASE", k1Gen, 10, {{"PrezzoLire", 19363.0}});
    Prezzo("USA", "BASE", k1Gen, 12.35);
    // Discounts.
    ScontoChiave("ScoQua", {{"Articolo", "QTA"}, {"DaQuantita", 10.0}, {"Sconto", "5"}});
    ScontoChiave("ScoQua", {{"Articolo", "QTA"}, {"DaQuantita", 50.0}, {"Sconto", "8"}});
    ScontoChiave("ScoQua", {{"Articolo", "PRI"}, {"Categoria", "K1"}, {"Sconto", "3"}});
    ScontoChiave("ScoQua", {{"Gruppo", "06"},
                            {"Mastro", "01"},
                            {"Conto", "000001"},
                            {"ArtGruppo", "GP"},
                            {"ArtSottoGru", "SP"},
                            {"Sconto", "7"}});
    ScontoChiave("ScoQua",
                 {{"Articolo", "SOS"}, {"DaQuantita", 1.0}, {"Sconto", "4"}, {"ScoTabSost", "S"}, {"ScoCliSost", "s"}});
    const Valori cliente{{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", "000001"}, {"Tipo", "3"}};
    ScontoChiave("Sconti", cliente + Valori{{"Articolo", "SOS"}, {"Sconto", "6"}, {"SommaSost", "N"}});
    ScontoChiave("Sconti", cliente + Valori{{"Articolo", "SCC"}, {"Sconto", "6"}, {"SommaSost", "C"}});
    ScontoChiave("Sconti", cliente + Valori{{"Articolo", "TPR"}, {"Prezzo", 9.0}, {"SommaSost", "A"}});
    Inserisci("FattDocumenti", {{"FattDocumento", "FT1"}, {"Segno", "+"}, {"RegimeMargine", "N"}, {"TabSconti", "1"}});
    Inserisci("FattDocumenti", {{"FattDocumento", "FT2"}, {"Segno", "+"}, {"RegimeMargine", "N"}, {"TabSconti", "2"}});

    const QString F = QStringLiteral("FatDett");
    const QString T = QStringLiteral("FatTest");
    Documento(T, 1, {{"Listino", "L1"}, {"ScontoCli", "10"}});
    RigaArticolo(F, 1, 1, "PRO", 3);
    RigaArticolo(F, 1, 2, "SCA", 2);
    RigaArticolo(F, 1, 3, "PRP", 1, {{"ScontoArt", "9"}, {"Promozione", "N"}});
    Documento(T, 2, {{"Listino", "NET"}, {"PrezziIvati", "S"}});
    RigaArticolo(F, 2, 1, "IVA", 1);
    Documento(T, 3, {{"Listino", "LOR"}});
    RigaArticolo(F, 3, 1, "IVA", 1);
    Documento(T, 4, {{"DescPers1", "Z1"}});
    RigaArticolo(F, 4, 1, "ZON", 1);
    RigaArticolo(F, 4, 2, "NOZ", 1);
    Documento(T, 5, {{"DescPers1", "Z2"}});
    RigaArticolo(F, 5, 1, "ZON", 1);
    Documento(T, 6, {{"ScontoCli", "10"}, {"Moneta", "euro"}});
    RigaArticolo(F, 6, 1, "ART", 3);
    Documento(T, 7, {{"ScontoCli", "10+10"}});
    RigaArticolo(F, 7, 1, "ART", 0);
    Documento(T, 8, {{"ScontoCli", "10-5"}});
    RigaArticolo(F, 8, 1, "C100", 2);
    Documento(T, 9, {{"ContoCli", "000002"}});
    RigaArticolo(F, 9, 1, "QTA", 60);
    RigaArticolo(F, 9, 2, "QTA", 30);
    Documento(T, 10, {{"FattDocumento", "FT1"}});
    RigaArticolo(F, 10, 1, "PRI", 1);
    Documento(T, 11, {{"FattDocumento", "FT2"}});
    RigaArticolo(F, 11, 1, "PRI", 1);
    Documento(T, 12, {{"ScontoCli", "10"}});
    RigaArticolo(F, 12, 1, "SOS", 1);
    RigaArticolo(F, 12, 2, "SCC", 1);
    RigaArticolo(F, 12, 3, "TPR", 1);
    Documento(T, 14, {{"Moneta", "L."}});
    RigaArticolo(F, 14, 1, "LIR", 1);
    Documento(T, 15, {{"Moneta", "USD"}, {"Cambio", 1.1}});
    RigaArticolo(F, 15, 1, "USA", 1);

    ASSERT_EQ(Ricalcola(Entrambe()), RicalcoloPrezzi::Esito::Terminata);

    struct Caso {
        const char* nome;
        int numRif;
        int rigDet;
        double valUnitario;
        const char* scontoArt;
        const char* scontoCli;
        const char* scontoQuant;
        const char* scontoTab;
        const char* scontoTot;
        double valTotale;
        const char* promozione;
    };
    const Caso casi[] = {
        {"promotion with customer discount beats a newer list price", 1, 1, 8, "", "10", "", "", "10", 21.60, "S"},
        {"promotion ended the day before; expired list price is the latest start; list mode L", 1, 2, 10, "5", "10", "",
         "", "5+10", 17.10, "N"},
        {"promotion starting on the date takes no discount", 1, 3, 7, "", "", "", "", "", 7.00, "S"},
        {"VAT added to a list without VAT", 2, 1, 122, "", "", "", "", "", 122.00, "N"},
        {"VAT removed from a list with VAT", 3, 1, 100, "", "", "", "", "", 100.00, "N"},
        {"zone discount 2.5", 4, 1, 7.5, "", "", "", "", "", 7.50, "N"},
        {"sector N takes no zone discount", 4, 2, 10, "", "", "", "", "", 10.00, "N"},
        {"zone discount above the price gives 0", 5, 1, 0, "", "", "", "", "", 0.00, "N"},
        {"3 x 10 at 10", 6, 1, 10, "", "10", "", "", "10", 27.00, "N"},
        {"quantity 0 at 10+10", 7, 1, 10, "", "10+10", "", "", "10+10", 8.10, "N"},
        {"2 x 100 at 10-5", 8, 1, 100, "", "10-5", "", "", "10-5", 189.00, "N"},
        {"quantity 60 takes the row from 50", 9, 1, 10, "", "", "8", "", "8", 552.00, "N"},
        {"quantity 30 takes the row from 10", 9, 2, 10, "", "", "5", "", "5", 285.00, "N"},
        {"priority 1: article and category first", 10, 1, 10, "", "", "3", "", "3", 9.70, "N"},
        {"other priority: customer and group first", 11, 1, 10, "", "", "7", "", "7", 9.30, "N"},
        {"quantity discount replacing customer and table", 12, 1, 10, "", "", "4", "", "4", 9.60, "N"},
        {"table discount replacing the article discount", 12, 2, 10, "", "10", "", "6", "10+6", 8.46, "N"},
        {"table price replaces the unit price, customer discount dropped", 12, 3, 9, "", "", "", "", "", 9.00, "N"},
        {"lira document reads the lire price", 14, 1, 19363, "", "", "", "", "", 19363, "N"},
        {"foreign currency", 15, 1, 12.35, "", "", "", "", "", 12.35, "N"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString dove = Riga(c.numRif, c.rigDet);
        EXPECT_DOUBLE_EQ(Numero(F, dove, "ValUnitario"), c.valUnitario);
        EXPECT_EQ(Leggi(F, dove, "ScontoArt").toString(), c.scontoArt);
        EXPECT_EQ(Leggi(F, dove, "ScontoCli").toString(), c.scontoCli);
        EXPECT_EQ(Leggi(F, dove, "ScontoQuant").toString(), c.scontoQuant);
        EXPECT_EQ(Leggi(F, dove, "ScontoTab").toString(), c.scontoTab);
        EXPECT_EQ(Leggi(F, dove, "ScontoTot").toString(), c.scontoTot);
        EXPECT_DOUBLE_EQ(Numero(F, dove, "ValTotale"), c.valTotale);
        EXPECT_EQ(Leggi(F, dove, "Promozione").toString(), c.promozione);
    }

    // Lire and euro: the euro document's lire at the fixed rate, the lira
    // document's euro, and a foreign currency's lire from its unrounded euro
    // (12.35 / 1.1 = 11.2272..: 11.23 euro, 21739 lire rather than 21744).
    EXPECT_DOUBLE_EQ(Numero(F, Riga(6, 1), "ValEuro"), 27.00);
    EXPECT_DOUBLE_EQ(Numero(F, Riga(6, 1), "ValLire"), 52279);
    EXPECT_DOUBLE_EQ(Numero(F, Riga(14, 1), "ValLire"), 19363);
    EXPECT_DOUBLE_EQ(Numero(F, Riga(14, 1), "ValEuro"), 10.00);
    EXPECT_DOUBLE_EQ(Numero(F, Riga(15, 1), "ValEuro"), 11.23);
    EXPECT_DOUBLE_EQ(Numero(F, Riga(15, 1), "ValLire"), 21739);

    // Footer totals from the new rows: 21.60 + 17.10 + 7.00 = 45.70, VAT 10.05.
    EXPECT_DOUBLE_EQ(Numero(T, Doc(1), "TotMerce"), 45.70);
    EXPECT_DOUBLE_EQ(Numero(T, Doc(1), "TotImpon"), 45.70);
    EXPECT_DOUBLE_EQ(Numero(T, Doc(1), "TotIva"), 10.05);
    EXPECT_DOUBLE_EQ(Numero(T, Doc(1), "TotDocum"), 55.75);
    EXPECT_DOUBLE_EQ(Numero(T, Doc(1), "TotSpese"), 0);
    EXPECT_DOUBLE_EQ(Numero(T, Doc(9), "TotDocum"), 1021.14);
    // Each header got its price list and the customer's shipping address.
    EXPECT_EQ(Leggi(T, Doc(1), "Listino").toString(), "L1");
    EXPECT_EQ(Leggi(T, Doc(1), "IndSped").toString(), "SP1");
    EXPECT_EQ(m_msg.Ultimo().testo, "Elaborazione terminata");
    EXPECT_EQ(m_msg.Ultimo().richiesta.pvFontSize, 24);
}

// The VAT flags of the list and of the document are compared by what they
// mean: "S" (in any case) states prices with VAT, any other value (empty,
// Null, "N") without; the price changes only when the two meanings differ.
TEST_P(Ricalcolo, IlPrezzoCambiaSoloQuandoListinoEDocumentoIntendonoLIvaDiversamente)
{
    struct Caso {
        const char* nome;
        QVariant listino;
        QVariant documento;
        double prezzo;
    };
    const Caso casi[] = {
        {"list flag empty, document N: the price stays", "", "N", 122},
        {"list flag Null, document N: the price stays", QVariant(), "N", 122},
        {"list N, document flag Null: the price stays", "N", QVariant(), 122},
        {"list flag empty, document S: VAT added", "", "S", 148.84},
        {"list s, document S: the price stays", "s", "S", 122},
        {"list S, document flag empty: VAT removed", "S", "", 100},
    };
    int numRif = 0;
    for (const Caso& c : casi) {
        ++numRif;
        const QString listino = QStringLiteral("V%1").arg(numRif);
        Inserisci(QStringLiteral("Listini"), {{"Listino", listino}, {"Ivato", c.listino}, {"ScoSomSost", "0"}});
        Prezzo("ART", listino, k1Gen, 122);
        Documento("FatTest", numRif, {{"Listino", listino}, {"PrezziIvati", c.documento}});
        RigaArticolo("FatDett", numRif, 1, "ART", 1);
    }
    SelezioneRicalcolo selezione;
    selezione.fatture = true;
    ASSERT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Terminata);
    numRif = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ++numRif;
        EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(numRif, 1), "ValUnitario"), c.prezzo);
        EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(numRif, 1), "ValTotale"), c.prezzo);
    }
}

// With sizes managed every level record is priced on its level row, and the
// main row takes the sum of its level rows, the one just priced included.
TEST_P(Ricalcolo, RigheDiLivelloRicalcolateELaRigaPrincipaleNePrendeLaSomma)
{
    m_menu.parametri.insert("Mag.GesTaglie", "S");
    Articolo("TAG", {{"LivGruppo1", "TG"}, {"FlagLivLis", 1}});
    Prezzo("TAG", "BASE", k1Gen, 10, {{"Livello1", "S"}});
    Prezzo("TAG", "BASE", k1Gen, 10, {{"Livello1", "M"}});
    Prezzo("TAG", "BASE", k1Gen, 10.003, {{"Livello1", "L"}});
    Prezzo("ART", "BASE", k1Gen, 10);
    const QString F = QStringLiteral("FatDett");
    const QString L = QStringLiteral("FatLiv");
    for (int numRif : {1, 2}) {
        Documento("FatTest", numRif, {{"ScontoCli", numRif == 1 ? "" : "10"}});
        RigaArticolo(F, numRif, 1, "TAG", 6);
        RigaArticolo(F, numRif, 2, "ART", 1);
        const struct {
            const char* livello;
            double qta;
        } livelli[] = {{"S", 1}, {"M", 2}, {"L", 3}};
        for (const auto& l : livelli)
            Inserisci(L, {{"Anno", 2024},
                          {"NumRif", numRif},
                          {"RigLiv", 1},
                          {"Livello1", l.livello},
                          {"Livello2", gsLivelloAssente},
                          {"Qta", l.qta},
                          {"ValUnitario", 0.0},
                          {"ValTotale", 0.0},
                          {"LivGruppo1", "TG"}});
    }

    SelezioneRicalcolo selezione;
    selezione.fatture = true;
    ASSERT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Terminata);

    const auto livello = [&](int numRif, const char* l, const char* colonna) {
        return Numero(L, QStringLiteral("NumRif = %1 AND Livello1 = '%2'").arg(numRif).arg(l), colonna);
    };
    // No discount: 10.00 + 20.00 + 30.01 (3 x 10.003) = 60.01 over a quantity of 6: 10.002.
    EXPECT_DOUBLE_EQ(livello(1, "S", "ValTotale"), 10.00);
    EXPECT_DOUBLE_EQ(livello(1, "M", "ValTotale"), 20.00);
    EXPECT_DOUBLE_EQ(livello(1, "L", "ValTotale"), 30.01);
    EXPECT_DOUBLE_EQ(livello(1, "L", "ValUnitario"), 10.003);
    EXPECT_DOUBLE_EQ(Numero(F, Riga(1, 1), "ValTotale"), 60.01);
    EXPECT_DOUBLE_EQ(Numero(F, Riga(1, 1), "ValUnitario"), 10.002);
    EXPECT_DOUBLE_EQ(Numero(F, Riga(1, 1), "ValEuro"), 60.01);
    EXPECT_DOUBLE_EQ(Numero(F, Riga(1, 1), "Qta"), 6);
    // 10 %: 9.00 + 18.00 + 27.01 = 54.01; 54.01 / 6 / 90 x 100 = 10.00185.. -> 10.002.
    EXPECT_DOUBLE_EQ(livello(2, "L", "ValTotale"), 27.01);
    EXPECT_EQ(Leggi(L, "NumRif = 2 AND Livello1 = 'M'", "ScontoTot").toString(), "10");
    EXPECT_DOUBLE_EQ(Numero(F, Riga(2, 1), "ValTotale"), 54.01);
    EXPECT_DOUBLE_EQ(Numero(F, Riga(2, 1), "ValUnitario"), 10.002);
    // The article without levels in the same document is priced on its own row.
    EXPECT_DOUBLE_EQ(Numero(F, Riga(2, 2), "ValTotale"), 9.00);
    EXPECT_DOUBLE_EQ(Numero("FatTest", Doc(2), "TotMerce"), 63.01);
}

// A main row that cannot be written leaves its level rows as they were, every
// one of them, so that it never disagrees with their sum; the document's
// other rows, and the next document's sized row, are priced.
TEST_P(Ricalcolo, RigaPrincipaleNonScrittaLasciaComEranoTutteLeSueRigheDiLivello)
{
    m_menu.parametri.insert("Mag.GesTaglie", "S");
    Articolo("TAG", {{"LivGruppo1", "TG"}, {"FlagLivLis", 1}});
    for (const char* l : {"S", "M", "L"}) Prezzo("TAG", "BASE", k1Gen, 10, {{"Livello1", l}});
    Prezzo("ART", "BASE", k1Gen, 10);
    for (int numRif : {1, 2}) {
        Documento("FatTest", numRif);
        RigaArticolo("FatDett", numRif, 1, "TAG", 6);
        RigaArticolo("FatDett", numRif, 2, "ART", 1);
        TaglieFattura(numRif, 1);
    }
    const GuastoIniettato guasto(Db(), Conn(), "FatDett", "UPDATE", "NEW.NumRif = 1 AND NEW.RigDet = 1");

    SelezioneRicalcolo selezione;
    selezione.fatture = true;
    ASSERT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Terminata);

    EXPECT_TRUE(m_msg.Testi().first().contains("guasto iniettato")) << m_msg.Testi().join(" | ").toStdString();
    const auto livello = [&](int numRif, const char* l) {
        return Numero("FatLiv", QStringLiteral("NumRif = %1 AND Livello1 = '%2'").arg(numRif).arg(l), "ValTotale");
    };
    for (const char* l : {"S", "M", "L"}) EXPECT_DOUBLE_EQ(livello(1, l), 0) << l;
    EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(1, 1), "ValTotale"), 1);
    EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(1, 2), "ValTotale"), 10);
    EXPECT_DOUBLE_EQ(livello(2, "S"), 10);
    EXPECT_DOUBLE_EQ(livello(2, "M"), 20);
    EXPECT_DOUBLE_EQ(livello(2, "L"), 30);
    EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2, 1), "ValTotale"), 60);
    EXPECT_DOUBLE_EQ(Numero("FatTest", Doc(2), "TotMerce"), 70);
}

// The price list of each document: with "Aggiorna listino" the customer's
// list (or the main one when he has none), without it the header's own
// (the main one when it names none); an empty shipping address is filled.
TEST_P(Ricalcolo, OgniDocumentoPrendeIlSuoListinoELIndirizzoDiSpedizione)
{
    Prezzo("ART", "BASE", k1Gen, 10);
    Prezzo("ART", "CLI", k1Gen, 20, {{"ScoSomSost", "L"}});
    Listino("ALT", "N", QString(), "0");
    Prezzo("ART", "ALT", k1Gen, 30);
    Documento("FatTest", 1, {{"Listino", "ALT"}, {"IndSped", "MIA"}});
    Documento("FatTest", 2, {{"Listino", ""}, {"ContoCli", "000002"}});
    Documento("FatTest", 3, {{"Listino", "ALT"}, {"ContoCli", "000002"}});
    for (int n : {1, 2, 3}) RigaArticolo("FatDett", n, 1, "ART", 1);

    struct Caso {
        bool aggListino;
        const char* listini[3];
        double prezzi[3];
    };
    const Caso casi[] = {
        {false, {"ALT", "BASE", "ALT"}, {30, 10, 30}},
        {true,
         {"CLI", "BASE", "BASE"},
         {19, 10, 10}},  // the customer's list row takes the list's mode and discount "5"
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.aggListino ? "customer's list" : "header's list");
        SelezioneRicalcolo selezione;
        selezione.fatture = true;
        selezione.aggListino = c.aggListino;
        ASSERT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Terminata);
        for (int n : {1, 2, 3}) {
            EXPECT_EQ(Leggi("FatTest", Doc(n), "Listino").toString(), c.listini[n - 1]) << n;
            EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(n, 1), "ValTotale"), c.prezzi[n - 1]) << n;
        }
    }
    EXPECT_EQ(Leggi("FatTest", Doc(1), "IndSped").toString(), "MIA");
    EXPECT_TRUE(Leggi("FatTest", Doc(2), "IndSped").isNull());
}

// "Only rows of value 0": a row of 0 is priced, a row without value or of another value is not.
TEST_P(Ricalcolo, SeRichiestoSiRicalcolanoSoloLeRigheAZero)
{
    Prezzo("ART", "BASE", k1Gen, 10);
    Documento("FatTest", 1);
    RigaArticolo("FatDett", 1, 1, "ART", 1, {{"ValTotale", 0.0}});
    RigaArticolo("FatDett", 1, 2, "ART", 1, {{"ValTotale", QVariant()}});
    RigaArticolo("FatDett", 1, 3, "ART", 1, {{"ValTotale", 5.0}});
    SelezioneRicalcolo selezione;
    selezione.fatture = true;
    selezione.soloDetVuoti = true;
    ASSERT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Terminata);
    EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(1, 1), "ValTotale"), 10);
    EXPECT_TRUE(Leggi("FatDett", Riga(1, 2), "ValTotale").isNull());
    EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(1, 3), "ValTotale"), 5);
    // The footer is recomputed all the same.
    EXPECT_DOUBLE_EQ(Numero("FatTest", Doc(1), "TotMerce"), 15);
}

ISTANZIA_SU_MOTORE(Ricalcolo);

}  // namespace
