#include "engines/footer/anagrafichescadenze.h"
#include "engines/footer/calcscadenze.h"
#include "frame/core/globali.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/databaseprova.h"
#include "tests/support/stampatesti.h"

#include <QStringList>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

// The payment schedule over a small company database: the payment terms and
// customers below, each case worked out by hand.

namespace {

// The payment terms and customer tables as the schedule reads them: twelve
// numbered instalment columns, as the company schema has.
QString DdlTabelle()
{
    QString pagamenti = QStringLiteral(
        "CREATE TABLE Pagamenti (Pagamento VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,"
        " Descrizione VARCHAR(60) COLLATE NOCASE, Decorrenza VARCHAR(1) COLLATE NOCASE,"
        " Periodicita VARCHAR(1) COLLATE NOCASE, NumScad SMALLINT, TrattamIva VARCHAR(1) COLLATE NOCASE,"
        " GiornoFisso SMALLINT, NumGGMM SMALLINT");
    for (int k = 1; k <= 12; ++k)
        pagamenti += QStringLiteral(", Periodo%1 SMALLINT, Percentuale%1 DOUBLE PRECISION").arg(k);
    return pagamenti
           + QStringLiteral(
               ");"
               "CREATE TABLE PianoConti (Gruppo VARCHAR(2) COLLATE NOCASE NOT NULL, Mastro VARCHAR(2) COLLATE NOCASE "
               "NOT NULL,"
               " Conto VARCHAR(10) COLLATE NOCASE NOT NULL, Tipo VARCHAR(1) COLLATE NOCASE, RagSoc VARCHAR(60) COLLATE "
               "NOCASE,"
               " MeseNoEf1 SMALLINT, MeseNoEf2 SMALLINT, GioMesSucc1 SMALLINT, GioMesSucc2 SMALLINT,"
               " PRIMARY KEY (Gruppo, Mastro, Conto))");
}

struct Termini {
    const char* pagamento;
    const char* decorrenza;  // "" = Null
    const char* periodicita;
    int numScad;
    const char* trattamIva;  // "" = Null
    int giornoFisso;
    int numGGMM;
    QList<int> periodi;
    QList<double> percentuali;
};

const Termini Pagamenti[] = {
    {"RD", "D", "M", 0, "", 0, 1, {}, {}},  // on the document date
    {"M2", "", "M", 2, "", 0, 1, {}, {}},           {"M3", "", "M", 3, "", 0, 1, {}, {}},
    {"T2", "", "T", 2, "", 0, 0, {1, 2}, {50, 30}}, {"T3", "", "T", 3, "", 0, 0, {1, 1, 1}, {0, 0, 0}},
    {"A2", "", "A", 2, "", 0, 0, {30, 60}, {}},     {"U3", "", "M", 3, "U", 0, 1, {}, {}},
    {"U1", "", "M", 1, "U", 0, 1, {}, {}},          {"P2", "", "M", 2, "P", 0, 1, {}, {}},
    {"P2MIN", "", "m", 2, "p", 0, 1, {}, {}},  // codes in lower case
    {"X2", "", "X", 2, "P", 0, 1, {}, {}},     // a spacing the schedule does not know
    {"F10", "F", "M", 2, "", 10, 1, {}, {}},        {"F0", "F", "M", 3, "", 0, 1, {}, {}},
    {"S0", "S", "G", 2, "", 0, 30, {}, {}},         {"D15", "D", "M", 1, "", 15, 1, {}, {}},
    {"G15F5", "", "G", 2, "", 5, 15, {}, {}},       {"NEG", "", "M", -1, "", 0, 1, {}, {}},
    {"M13", "", "M", 13, "", 0, 1, {}, {}},  // more instalments than the table has columns for
};

QString Testo(const char* valore)
{
    return *valore ? QStringLiteral("'%1'").arg(QString::fromUtf8(valore)) : QStringLiteral("NULL");
}

QString InserisciTermini(const Termini& t)
{
    QString colonne = QStringLiteral("Pagamento, Decorrenza, Periodicita, NumScad, TrattamIva, GiornoFisso, NumGGMM");
    QString valori = QStringLiteral("'%1', %2, '%3', %4, %5, %6, %7")
                         .arg(QString::fromUtf8(t.pagamento), Testo(t.decorrenza), QString::fromUtf8(t.periodicita))
                         .arg(t.numScad)
                         .arg(Testo(t.trattamIva))
                         .arg(t.giornoFisso)
                         .arg(t.numGGMM);
    for (qsizetype k = 0; k < t.periodi.size(); ++k) {
        colonne += QStringLiteral(", Periodo%1").arg(k + 1);
        valori += QStringLiteral(", %1").arg(t.periodi.at(k));
    }
    for (qsizetype k = 0; k < t.percentuali.size(); ++k) {
        colonne += QStringLiteral(", Percentuale%1").arg(k + 1);
        valori += QStringLiteral(", %1").arg(t.percentuali.at(k));
    }
    return QStringLiteral("INSERT INTO Pagamenti (%1) VALUES (%2)").arg(colonne, valori);
}

// Customers 01-01-00000n: 1 no excluded month; 2 August, moved to the 10th of
// September; 3 August, no day; 4 July and August, no day; 5 December and
// August, August moved to the 5th of September.
const char* const Clienti =
    "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo) VALUES ('01', '01', '000001', '3');"
    "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, MeseNoEf1, GioMesSucc1) VALUES ('01', '01', '000002', '3', "
    "8, 10);"
    "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, MeseNoEf1) VALUES ('01', '01', '000003', '3', 8);"
    "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, MeseNoEf1, MeseNoEf2) VALUES ('01', '01', '000004', '3', 7, "
    "8);"
    "INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, MeseNoEf1, MeseNoEf2, GioMesSucc2)"
    " VALUES ('01', '01', '000005', '3', 12, 8, 5)";

QDate D(const char* testo)
{
    return QDate::fromString(QString::fromLatin1(testo), QStringLiteral("dd/MM/yyyy"));
}

// An amount with two decimals, or four when it has them.
QString Importo(double valore)
{
    const Currency c = Currency::fromDouble(valore);
    return QString::number(c.toDouble(), 'f', c.raw() % 100 == 0 ? 2 : 4);
}

// One call of the schedule: the document, and the charges (mode 0: none).
struct Chiamata {
    const char* pagamento;
    const char* conto;  // account part of customer 01-01
    QDate data;
    double importo;
    double iva;
    int decimali = 2;
    int tipoSpese = 0;
    double percSpese = 0;
    double arrotSpese = 0;
    const char* modoArrot = "A";
    double minSpese = 0;
    double maxSpese = 0;
};

// The outputs, pre-set to values the schedule must overwrite or keep.
struct Uscite {
    QList<QDate> scadenze;
    QList<double> importi;
    int numScad = -99;
    int numErrori = -99;
    QString errori = QStringLiteral("non scritto");
    QList<double> spese;
    QDate decorrenza = D("01/01/2000");

    // "dd/MM/yyyy amount" per instalment, "-" for no date.
    QString Rate() const
    {
        QStringList rate;
        for (int k = 1; k <= numScad && k < importi.size(); ++k) {
            const QDate data = k < scadenze.size() ? scadenze.at(k) : QDate();
            rate << (data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-")) + u' '
                        + Importo(importi.at(k));
        }
        return rate.join(QStringLiteral("; "));
    }

    QString Spese() const
    {
        QStringList testi;
        for (qsizetype k = 1; k < spese.size(); ++k) testi << Importo(spese.at(k));
        return testi.join(QStringLiteral("; "));
    }
};

// A schedule computed without errors: its instalments and start date.
struct CasoRate {
    const char* nome;
    Chiamata chiamata;
    const char* decorrenza;
    const char* rate;
};

class CalcScadenzeDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_prova = std::make_unique<DatabaseProva>(Motore::Sqlite);
        m_prova->Applica(DdlTabelle());
        QStringList righe;
        for (const Termini& t : Pagamenti) righe << InserisciTermini(t);
        m_prova->Applica(righe.join(u';'));
        m_prova->Applica(QString::fromUtf8(Clienti));
        m_azienda.emplace(*m_prova);
    }

    void TearDown() override { m_azienda.reset(); }

    void Esegui(const Chiamata& c, Uscite& u, AnagraficheScadenze* anagrafiche = nullptr)
    {
        CalcScadenze(Azienda(), c.data, c.importo, c.iva, QString::fromUtf8(c.pagamento), QStringLiteral("01"),
                     QStringLiteral("01"), QString::fromUtf8(c.conto), c.decimali, u.scadenze, u.importi, u.numScad,
                     u.numErrori, u.errori, c.tipoSpese, Currency::fromDouble(c.percSpese), u.spese,
                     Currency::fromDouble(c.arrotSpese), QString::fromUtf8(c.modoArrot), c.minSpese, c.maxSpese,
                     u.decorrenza, anagrafiche);
    }

    void Applica(const char* sql) { m_prova->Applica(QString::fromUtf8(sql)); }
    ContestoAzienda Azienda() { return m_prova->Contesto(); }

    void VerificaRate(const CasoRate& caso)
    {
        SCOPED_TRACE(caso.nome);
        Uscite u;
        Esegui(caso.chiamata, u);
        EXPECT_EQ(u.numErrori, 0) << u.errori.toStdString();
        EXPECT_EQ(u.errori, QString());
        EXPECT_EQ(u.Rate(), QString::fromUtf8(caso.rate));
        EXPECT_EQ(u.importi.size(), u.numScad + 1);
        EXPECT_EQ(u.decorrenza, D(caso.decorrenza));
    }

private:
    std::unique_ptr<DatabaseProva> m_prova;
    std::optional<AziendaInstallata> m_azienda;
};

TEST_F(CalcScadenzeDb, ImportiDelleRateETrattamentoIva)
{
    const QDate doc = D("15/01/2025");
    const CasoRate casi[] = {
        // 100 / 3 = 33.33 each, the rest 0.01 on the last.
        {"tre rate mensili",
         {"M3", "000001", doc, 100, 0},
         "15/01/2025",
         "15/02/2025 33.33; 15/03/2025 33.33; 15/04/2025 33.34"},
        // VAT shared with the amount: 122 / 3 = 40.67, rest 122 - 122.01 = -0.01 on the last.
        {"iva ripartita, resto negativo",
         {"M3", "000001", doc, 100, 22},
         "15/01/2025",
         "15/02/2025 40.67; 15/03/2025 40.67; 15/04/2025 40.66"},
        {"importi senza decimali",
         {"M3", "000001", doc, 100000, 0, 0},
         "15/01/2025",
         "15/02/2025 33333.00; 15/03/2025 33333.00; 15/04/2025 33334.00"},
        // 50 % and 30 %: the second also takes the 20 % left over.
        {"percentuali 50 e 30", {"T2", "000001", doc, 100, 0}, "15/01/2025", "15/02/2025 50.00; 15/04/2025 50.00"},
        {"percentuali a zero: parti uguali",
         {"T3", "000001", doc, 100, 0},
         "15/01/2025",
         "15/02/2025 33.33; 15/03/2025 33.33; 15/04/2025 33.34"},
        // 15/01 + 30 days = 14/02; + 60 days = 15/04.
        {"giorni per rata", {"A2", "000001", doc, 100, 0}, "15/01/2025", "14/02/2025 50.00; 15/04/2025 50.00"},
        {"iva come prima rata",
         {"U3", "000001", doc, 100, 22},
         "15/01/2025",
         "15/02/2025 22.00; 15/03/2025 50.00; 15/04/2025 50.00"},
        {"iva a parte su una rata sola: con l'importo",
         {"U1", "000001", doc, 100, 22},
         "15/01/2025",
         "15/02/2025 122.00"},
        {"iva sulla prima rata", {"P2", "000001", doc, 100, 22}, "15/01/2025", "15/02/2025 72.00; 15/03/2025 50.00"},
        {"codici in minuscolo", {"P2MIN", "000001", doc, 100, 22}, "15/01/2025", "15/02/2025 72.00; 15/03/2025 50.00"},
        // Unknown spacing: only the VAT put on the first instalment, no dates.
        {"periodicita sconosciuta", {"X2", "000001", doc, 100, 22}, "15/01/2025", "- 22.00; - 0.00"},
        // 100 + 22.005 = 122.005 rounds up to the cent, whatever the binary double holds.
        {"nessuna rata: alla data del documento",
         {"RD", "000001", doc, 100, 22.005},
         "15/01/2025",
         "15/01/2025 122.01"},
    };
    for (const CasoRate& caso : casi) VerificaRate(caso);
}

TEST_F(CalcScadenzeDb, DecorrenzeEMesiEsclusi)
{
    const CasoRate casi[] = {
        // End of March + 10 days = 10/04; then monthly on the 10th.
        {"fine mese piu' giorno fisso",
         {"F10", "000001", D("10/03/2025"), 100, 0},
         "10/04/2025",
         "10/05/2025 50.00; 10/06/2025 50.00"},
        {"fine mese: ogni rata a fine mese",
         {"F0", "000001", D("10/03/2025"), 100, 0},
         "31/03/2025",
         "30/04/2025 33.33; 31/05/2025 33.33; 30/06/2025 33.34"},
        // End of the next month, then 30 days at a time.
        {"fine mese successivo, giorni",
         {"S0", "000001", D("10/03/2025"), 100, 0},
         "30/04/2025",
         "30/05/2025 50.00; 29/06/2025 50.00"},
        {"giorno fisso gia' passato: mese dopo",
         {"D15", "000001", D("20/03/2025"), 100, 0},
         "15/04/2025",
         "15/05/2025 100.00"},
        {"giorno fisso ancora da venire",
         {"D15", "000001", D("10/03/2025"), 100, 0},
         "15/03/2025",
         "15/04/2025 100.00"},
        // 31/08 excluded: 10/09; the next counted from 31/08: 30/09.
        {"agosto al 10 settembre",
         {"M2", "000002", D("31/07/2025"), 100, 0},
         "31/07/2025",
         "10/09/2025 50.00; 30/09/2025 50.00"},
        // 31/08 + 1 month = 30/09, and the next is counted from there.
        {"agosto senza giorno",
         {"M2", "000003", D("31/07/2025"), 100, 0},
         "31/07/2025",
         "30/09/2025 50.00; 30/10/2025 50.00"},
        // 30/07 moves once, into August, and stays there.
        {"luglio spostato in agosto escluso",
         {"M2", "000004", D("30/06/2025"), 100, 0},
         "30/06/2025",
         "30/08/2025 50.00; 30/09/2025 50.00"},
        // August is the second excluded month: its own day, the 5th.
        {"secondo mese escluso",
         {"M2", "000005", D("31/07/2025"), 100, 0},
         "31/07/2025",
         "05/09/2025 50.00; 30/09/2025 50.00"},
        // 20/07 + 15 = 04/08, moved to the fixed day 5 of September; then + 15 days.
        {"giorno fisso nel mese dopo",
         {"G15F5", "000003", D("20/07/2025"), 100, 0},
         "20/07/2025",
         "05/09/2025 50.00; 20/09/2025 50.00"},
        // The customer's day wins over the fixed day; 04/08 + 15 = 19/08 moves too.
        {"giorno del cliente sul giorno fisso",
         {"G15F5", "000002", D("20/07/2025"), 100, 0},
         "20/07/2025",
         "10/09/2025 50.00; 10/09/2025 50.00"},
    };
    for (const CasoRate& caso : casi) VerificaRate(caso);
}

struct CasoSpese {
    const char* nome;
    Chiamata chiamata;
    const char* spese;
    const char* rate;
};

TEST_F(CalcScadenzeDb, SpeseCalcolatePerRata)
{
    const QDate doc = D("15/01/2025");
    const CasoSpese casi[] = {
        {"una rata: 1,5 % di 100", {"RD", "000001", doc, 100, 0, 2, 1, 1.5, 0.01}, "1.50", "15/01/2025 101.50"},
        {"sotto il minimo", {"RD", "000001", doc, 100, 0, 2, 1, 1.5, 0.01, "A", 2, 0}, "2.00", "15/01/2025 102.00"},
        {"sopra il massimo", {"RD", "000001", doc, 100, 0, 2, 1, 1.5, 0.01, "A", 0, 1}, "1.00", "15/01/2025 101.00"},
        // 33.33 x 1.5 % = 0.49995, a half rounded up; 33.34 x 1.5 % = 0.5001.
        {"mezzo centesimo",
         {"M3", "000001", doc, 100, 0, 2, 1, 1.5, 0.01},
         "0.50; 0.50; 0.50",
         "15/02/2025 33.83; 15/03/2025 33.83; 15/04/2025 33.84"},
        // 0.3333 and 0.3334 rounded up to the tenth.
        {"arrotondamento per eccesso al decimo",
         {"M3", "000001", doc, 100, 0, 2, 1, 1, 0.1, "S"},
         "0.40; 0.40; 0.40",
         "15/02/2025 33.73; 15/03/2025 33.73; 15/04/2025 33.74"},
        // The first charge is taken on 50 + 22 VAT.
        {"iva sulla prima rata",
         {"P2", "000001", doc, 100, 22, 2, 1, 1, 0.01},
         "0.72; 0.50",
         "15/02/2025 72.72; 15/03/2025 50.50"},
        {"iva come prima rata",
         {"U3", "000001", doc, 100, 22, 2, 1, 1, 0.01},
         "0.22; 0.50; 0.50",
         "15/02/2025 22.22; 15/03/2025 50.50; 15/04/2025 50.50"},
    };
    for (const CasoSpese& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Uscite u;
        Esegui(caso.chiamata, u);
        EXPECT_EQ(u.numErrori, 0) << u.errori.toStdString();
        EXPECT_EQ(u.Spese(), QString::fromUtf8(caso.spese));
        EXPECT_EQ(u.spese.size(), u.numScad + 1);
        EXPECT_EQ(u.Rate(), QString::fromUtf8(caso.rate));
    }
}

TEST_F(CalcScadenzeDb, SpeseDateDalChiamante)
{
    // 103 holds the charges 1 and 2: 100 is shared, then each charge is added.
    Uscite u;
    u.spese = {0, 1, 2};
    Esegui({"M2", "000001", D("15/01/2025"), 103, 0, 2, 2}, u);
    EXPECT_EQ(u.numErrori, 0);
    EXPECT_EQ(u.Rate(), QStringLiteral("15/02/2025 51.00; 15/03/2025 52.00"));
    EXPECT_EQ(u.spese, (QList<double>{0, 1, 2}));

    // One charge for two instalments: the second cannot be added.
    Uscite corta;
    corta.spese = {0, 1};
    Esegui({"M2", "000001", D("15/01/2025"), 101, 0, 2, 2}, corta);
    EXPECT_EQ(corta.numErrori, 1);
    EXPECT_EQ(corta.errori, QStringLiteral("Errore n°9 : Indice non compreso nell'intervallo in Calcolo scadenze\r\n"));
    EXPECT_EQ(corta.Rate(), QStringLiteral("15/02/2025 51.00; 15/03/2025 50.00"));
}

TEST_F(CalcScadenzeDb, SenzaTerminiNessunaRataDiUnDocumentoPrecedente)
{
    const QDate doc = D("15/01/2025");
    for (const char* codice : {"", "ZZ"}) {
        SCOPED_TRACE(codice);
        // The same outputs first receive another document's schedule and errors.
        Uscite u;
        Esegui({"M3", "000001", doc, 100, 0}, u);
        ASSERT_EQ(u.numScad, 3);
        u.numErrori = 2;
        u.errori = QStringLiteral("errori precedenti");

        Esegui({codice, "000001", doc, 100, 0}, u);
        EXPECT_EQ(u.numScad, 0);
        EXPECT_EQ(u.scadenze.size(), 1);
        EXPECT_EQ(u.importi.size(), 1);
        EXPECT_EQ(u.numErrori, 0);
        EXPECT_EQ(u.errori, QString());
        EXPECT_EQ(u.decorrenza, doc) << "the start date is that of the earlier schedule";
    }
}

TEST_F(CalcScadenzeDb, NumeroDiRateNegativoNonCalcolaNulla)
{
    Uscite u;
    u.importi = {0, 7};
    Esegui({"NEG", "000001", D("15/01/2025"), 100, 0}, u);
    EXPECT_EQ(u.numScad, -1);
    EXPECT_EQ(u.importi, (QList<double>{0, 7}));
    EXPECT_EQ(u.numErrori, 0);
    EXPECT_EQ(u.decorrenza, D("01/01/2000"));
}

struct CasoErrore {
    const char* nome;
    Chiamata chiamata;
    const char* errori;
};

TEST_F(CalcScadenzeDb, ErroriNelleRigheDegliErrori)
{
    const QDate doc = D("15/01/2025");
    const CasoErrore casi[] = {
        {"cliente mancante",
         {"M3", "999999", doc, 100, 0},
         "Errore n°0 : Manca il cliente con codice :01-01-999999 in Calcolo scadenze\r\n"},
        {"colonna di rata mancante",
         {"M13", "000001", doc, 100, 0},
         "Errore n°3265 : Elemento non trovato nell'insieme: Periodo13. in Calcolo scadenze\r\n"},
        {"data del documento mancante",
         {"M3", "000001", QDate(), 100, 0},
         "Errore n°13 : Data del documento non valida in Calcolo scadenze\r\n"},
        {"modo di arrotondamento delle spese",
         {"M3", "000001", doc, 100, 0, 2, 1, 1, 0.01, "N"},
         "Errore n°5 : Tipo di arrotondamento non valido: \"N\" in Calcolo scadenze\r\n"},
    };
    for (const CasoErrore& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Uscite u;
        Esegui(caso.chiamata, u);
        EXPECT_EQ(u.numErrori, 1);
        EXPECT_EQ(u.errori, QString::fromUtf8(caso.errori));
    }
}

// A run's kept master rows give every computation what a call reading its
// own gives: codes and customers in turn (case of the code, terms and months
// with Null columns, a missing code, customer and instalment column).
TEST_F(CalcScadenzeDb, AnagraficheDiUnaCorsaComeLetturePerChiamata)
{
    const QDate doc = D("31/07/2025");
    const Chiamata chiamate[] = {
        {"M2", "000002", doc, 100, 0},
        {"M2", "000003", doc, 100, 0},
        {"m2", "000001", doc, 100, 22},
        {"T2", "000002", doc, 100, 0},
        {"ZZ", "000001", doc, 100, 0},
        {"M2", "999999", doc, 100, 0},
        {"M13", "000001", doc, 100, 0},
        {"F10", "000005", doc, 100, 22},
        {"RD", "000001", doc, 100, 0, 2, 1, 1.5, 0.01},
        {"G15F5", "000002", D("20/07/2025"), 100, 0},
    };
    AnagraficheScadenze anagrafiche(Azienda());
    for (int giro = 1; giro <= 2; ++giro) {
        for (const Chiamata& c : chiamate) {
            SCOPED_TRACE(std::string(c.pagamento) + " " + c.conto + " giro " + std::to_string(giro));
            Uscite propria, conservata;
            Esegui(c, propria);
            Esegui(c, conservata, &anagrafiche);
            EXPECT_EQ(conservata.Rate(), propria.Rate());
            EXPECT_EQ(conservata.numScad, propria.numScad);
            EXPECT_EQ(conservata.numErrori, propria.numErrori);
            EXPECT_EQ(conservata.errori, propria.errori);
            EXPECT_EQ(conservata.Spese(), propria.Spese());
            EXPECT_EQ(conservata.decorrenza, propria.decorrenza);
        }
    }
}

// Each master row is read once per run: rows changed or added after their
// first use are not seen by the run's later computations, only by calls
// that read their own.
TEST_F(CalcScadenzeDb, AnagraficheDiUnaCorsaLetteUnaVolta)
{
    const QDate doc = D("15/01/2025");
    AnagraficheScadenze anagrafiche(Azienda());
    Uscite prima, mancante;
    Esegui({"M3", "000001", doc, 100, 0}, prima, &anagrafiche);
    Esegui({"NUOVO", "000001", doc, 100, 0}, mancante, &anagrafiche);
    ASSERT_EQ(prima.numScad, 3);
    ASSERT_EQ(mancante.numScad, 0);
    Applica(
        "UPDATE Pagamenti SET NumScad = 2 WHERE Pagamento = 'M3';"
        "INSERT INTO Pagamenti (Pagamento, Periodicita, NumScad, NumGGMM) VALUES ('NUOVO', 'M', 2, 1)");

    for (const char* codice : {"M3", "NUOVO"}) {
        SCOPED_TRACE(codice);
        Uscite conservata, propria;
        Esegui({codice, "000001", doc, 100, 0}, conservata, &anagrafiche);
        Esegui({codice, "000001", doc, 100, 0}, propria);
        EXPECT_EQ(conservata.numScad, std::strcmp(codice, "M3") == 0 ? 3 : 0);
        EXPECT_EQ(propria.numScad, 2);
    }
}

TEST(ErroriScad, TrentaRigheQuindiPuntiUnaVolta)
{
    ErroriScad errori;
    for (int i = 1; i <= 32; ++i) errori.AccodaErrScad(i, QStringLiteral("testo %1").arg(i));
    EXPECT_EQ(errori.giNumErrScad, 32);
    EXPECT_TRUE(errori.gsErroriScad.startsWith(QStringLiteral("Errore n°1 : testo 1 in Calcolo scadenze\r\n")));
    EXPECT_TRUE(
        errori.gsErroriScad.endsWith(QStringLiteral("Errore n°30 : testo 30 in Calcolo scadenze\r\n..............")));
    EXPECT_EQ(errori.gsErroriScad.count(QStringLiteral("Errore n°")), 30);
}

}  // namespace
