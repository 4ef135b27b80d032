/*
 * Prepares a small company database for the footer tests and runs the calculators on it. SetUp
 * writes the master rows in one transaction and makes m_menu the global menu; a test then adds its
 * document with the row helpers and calls Calcola or CalcolaScadenze. The row helpers start from
 * default columns and merge the caller's values over them, so a test names only what matters to
 * it. TearDown releases the global menu and the company before the base fixture closes.
 */
#include "tests/footer/fixturepiede.h"

#include "engines/footer/calcscadenze.h"
#include "frame/core/globali.h"
#include "platform/util/utilcomuni.h"

void SuPiede::SetUp()
{
    SuAzienda::SetUp();
    // A skip raised in the base SetUp ends only that function, so this one must stop by itself
    // before it touches the database. TearDown still runs after a skip, and resetting the empty
    // m_azienda then does nothing.
    if (IsSkipped()) return;
    // The master rows up to CommitTrans below belong to one transaction.
    Db().BeginTrans(Conn());
    m_azienda.emplace(Prova());
    // The global points into this fixture object, so TearDown has to clear it before the object is
    // destroyed.
    ggMenuClient = &m_menu;
    m_menu.parametri.insert(QStringLiteral("CauCon.GruppoVen"), QStringLiteral("04"));
    m_menu.parametri.insert(QStringLiteral("CauCon.MastroVen"), QStringLiteral("01"));
    m_menu.parametri.insert(QStringLiteral("CauCon.ContoVen"), QStringLiteral("999999"));

    Inserisci(QStringLiteral("Monete"), {{"Moneta", "Euro"}, {"NumDec", 2}});
    Inserisci(QStringLiteral("Monete"), {{"Moneta", "L."}, {"NumDec", 0}});
    Inserisci(QStringLiteral("Monete"), {{"Moneta", "USD"}, {"NumDec", 2}});
    const struct {
        const char* iva;
        double aliquota;
        const char* tipo;
        const char* applBollo;
    } codici[] = {{"22", 22, "1", "S"}, {"10", 10, "1", "S"}, {"E1", 0, "3", "S"},
                  {"E2", 0, "4", "N"},  {"E15", 0, "2", "S"}, {"04", 4, "1", "S"}};
    // TipoIva is "1" for the codes with a rate and differs among the three at zero. ApplBolloEse
    // is "N" for E2 alone.
    for (const auto& c : codici)
        Inserisci(QStringLiteral("TabIva"), {{"Iva", c.iva},
                                             {"Aliquota", c.aliquota},
                                             {"TipoIva", c.tipo},
                                             {"DescrizioneBreve", QStringLiteral("Iva %1").arg(c.iva)},
                                             {"Descrizione", QStringLiteral("Codice IVA %1").arg(c.iva)},
                                             {"ApplBolloEse", c.applBollo}});
    Inserisci(QStringLiteral("FattDocumenti"), {{"FattDocumento", "FT"}, {"Segno", "+"}, {"RegimeMargine", "N"}});
    Inserisci(QStringLiteral("FattDocumenti"), {{"FattDocumento", "NC"}, {"Segno", "-"}, {"RegimeMargine", "N"}});
    Inserisci(QStringLiteral("FattDocumenti"), {{"FattDocumento", "FM"}, {"Segno", "+"}, {"RegimeMargine", "S"}});
    Inserisci(QStringLiteral("PagTipi"), {{"PagTipo", "BO"}, {"TipoEffetto", "0"}, {"AddBolli", "N"}});
    Inserisci(QStringLiteral("PagTipi"), {{"PagTipo", "TR"}, {"TipoEffetto", "3"}, {"AddBolli", "S"}});
    Inserisci(QStringLiteral("PagTipi"), {{"PagTipo", "RB"}, {"TipoEffetto", "1"}, {"AddBolli", "S"}});
    // A payment reaches its stamp rule through PagTipo: "TR2" leads to type "TR", with TipoEffetto
    // "3" and AddBolli "S", and has two instalments of its own.
    Inserisci(QStringLiteral("Pagamenti"), {{"Pagamento", "RD"}, {"PagTipo", "BO"}, {"NumScad", 1}});
    Inserisci(QStringLiteral("Pagamenti"), {{"Pagamento", "TR2"}, {"PagTipo", "TR"}, {"NumScad", 2}});
    Inserisci(QStringLiteral("Pagamenti"), {{"Pagamento", "RB1"}, {"PagTipo", "RB"}, {"NumScad", 1}});
    // Stamps: exempt documents above 77.47 pay 2.00; bills 12 per mille,
    // rounded up to 0.10; bank receipts by bracket, the fifth without limit.
    Inserisci(QStringLiteral("TaBolli"),
              {{"CodEseBollo", "E15"},      {"GruppoBol", "07"},       {"MastroBol", "05"},
               {"ContoBol", "000010"},      {"PercBolloTratte", 12.0}, {"MaxNoBollo", 77.47},
               {"BolloEsente", 2.0},        {"Arrotond", 0.1},         {"Sca1BolRB", 100.0},
               {"Bollo1RB", 1.0},           {"Sca2BolRB", 200.0},      {"Bollo2RB", 2.0},
               {"Sca3BolRB", 300.0},        {"Bollo3RB", 3.0},         {"Sca4BolRB", 400.0},
               {"Bollo4RB", 4.0},           {"Bollo5RB", 5.0},         {"MaxNoBolloLire", 150000.0},
               {"BolloEsenteLire", 4000.0}, {"ArrotondLire", 100.0}});
    Db().CommitTrans(Conn());
}

void SuPiede::TearDown()
{
    ggMenuClient = nullptr;
    m_azienda.reset();
    SuAzienda::TearDown();
}

// The table decides which default columns are written, because the header tables do not share the
// same ones.
void SuPiede::Testata(int numRif, const Valori& altri, const QString& tabella)
{
    Valori base{{"Anno", 2024},      {"NumRif", numRif},  {"DataRif", QDate(2024, 3, 15)}, {"FattDocumento", "FT"},
                {"GruppoCli", "06"}, {"MastroCli", "01"}, {"ContoCli", "000001"},          {"Moneta", "Euro"},
                {"Pagamento", "RD"}, {"PrezziIvati", "N"}};
    // The column Bolli is in FatTest but not in DdtTest or OrdAcqTes, so adding it for those
    // tables would name a column they lack.
    if (tabella.compare(QStringLiteral("FatTest"), Qt::CaseInsensitive) == 0)
        base.append(qMakePair(QStringLiteral("Bolli"), QVariant(QStringLiteral("N"))));
    // A purchase order replaces the whole set of defaults: the account goes in the supplier
    // columns, as the table has no customer ones. DataRif and PrezziIvati are left out, so a test
    // that needs them must pass them in altri.
    if (tabella.compare(QStringLiteral("OrdAcqTes"), Qt::CaseInsensitive) == 0)
        base = {{"Anno", 2024},      {"NumRif", numRif},     {"FattDocumento", "FT"}, {"GruppoFor", "08"},
                {"MastroFor", "01"}, {"ContoFor", "000002"}, {"Moneta", "Euro"},      {"Pagamento", "RD"}};
    Inserisci(tabella, UnisciValori(base, altri));
}

void SuPiede::Riga(int numRif, int rigDet, const QString& iva, double valore, const Valori& altri,
                   const QString& tabella)
{
    // With a quantity of 1 the unit value and the total are the same. Nothing recalculates them,
    // so a test that overrides Qta must pass a matching ValTotale too. RigLiv repeats RigDet,
    // which gives each line its own level number.
    const Valori base{{"Anno", 2024},    {"NumRif", numRif},  {"RigDet", rigDet},      {"RigLiv", rigDet},
                      {"TipoRiga", "A"}, {"Qta", 1.0},        {"ValUnitario", valore}, {"ValTotale", valore},
                      {"Iva", iva},      {"GruppoVen", "04"}, {"MastroVen", "01"},     {"ContoVen", "000001"},
                      {"Omaggio", "N"},  {"SoggRitAcc", "S"}};
    Inserisci(tabella, UnisciValori(base, altri));
}

void SuPiede::MastroSpesa(const QString& spesa, const Valori& valori)
{
    // The account is built from the code, so "TP" posts to 04 05 000TP and different expenses get
    // different accounts.
    const Valori base{{"Spesa", spesa},     {"Gruppo", "04"},     {"Mastro", "05"},     {"Conto", "000" + spesa},
                      {"AddebitoIva", "N"}, {"RifStampa", spesa}, {"TipoAddebito", "F"}};
    Inserisci(QStringLiteral("Spese"), UnisciValori(base, valori));
}

void SuPiede::RigaSpesa(int numRif, int riga, const QString& spesa, const Valori& altri)
{
    // The row has no amount or percentage of its own unless altri gives one. Its TipoAddebito is
    // "N", while the master's default is "F".
    const Valori base{{"Anno", 2024}, {"NumRif", numRif}, {"Riga", riga},      {"Spesa", spesa},
                      {"Iva", "22"},  {"CassaPrev", "N"}, {"SoggRitAcc", "N"}, {"TipoAddebito", "N"}};
    Inserisci(QStringLiteral("FatSpese"), UnisciValori(base, altri));
}

void SuPiede::FatturaIvataConTrasporto(int numRif)
{
    MastroSpesa(QStringLiteral("TP"), {{"AddebitoIva", "R"}, {"SoggScontoPagam", "S"}});
    // ScontoPag is a text column, so the 2 percent is written as "2". Both lines below must set
    // FlScontoPag themselves because Riga has no default for it.
    Testata(numRif, {{"PrezziIvati", "S"}, {"ScontoPag", "2"}});
    Riga(numRif, 1, QStringLiteral("22"), 244, {{"FlScontoPag", "S"}});
    Riga(numRif, 2, QStringLiteral("10"), 110, {{"FlScontoPag", "S"}});
    RigaSpesa(numRif, 1, QStringLiteral("TP"), {{"Importo", 30.0}});
}

// The calculator returns its results through reference arguments, collected here in one Scadenze.
// The local spese and decorrenza are passed only because the call needs them, and what they hold
// afterwards is dropped. The payment must be one of the codes written by SetUp or added by the
// test.
SuPiede::Scadenze SuPiede::CalcolaScadenze(const QString& pagamento, double importo, double iva)
{
    Scadenze s;
    QList<double> spese;
    QDate decorrenza;
    CalcScadenze(Azienda(), QDate(2024, 3, 15), importo, iva, pagamento, QStringLiteral("06"), QStringLiteral("01"),
                 QStringLiteral("000001"), 2, s.date, s.importi, s.rate, s.errori, s.testo, 0, Currency(), spese,
                 Currency(), QStringLiteral("A"), 0, 0, decorrenza);
    return s;
}

// Each call makes a new calculator owned by the caller, so no state passes from one calculation to
// the next. An omitted addBolli stays distinct from one given as a null QVariant.
std::unique_ptr<scCalcPiedeFat> SuPiede::Calcola(int numRif, const std::optional<QVariant>& addBolli)
{
    auto piede = std::make_unique<scCalcPiedeFat>(Azienda());
    // The table names are set before CalcPiedeFat so that it works on the invoice tables. A
    // document written with Testata or Riga to another table is not what this call computes.
    piede->osTabTesta = QStringLiteral("FatTest");
    piede->osTabDett = QStringLiteral("FatDett");
    piede->osTabLiv = QStringLiteral("FatLiv");
    piede->osTabSpese = QStringLiteral("FatSpese");
    piede->CalcPiedeFat(2024, numRif, false, -1, addBolli);
    return piede;
}
