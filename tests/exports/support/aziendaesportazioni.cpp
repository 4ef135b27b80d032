/*
 * Builds the small company that export tests run against and gives them ways to read back what a
 * run left behind. SetUp points the global menu at the fixture's own parameters, then loads master
 * data, invoices and movements in that order, so documents name codes already present. The rows
 * are chosen as cases: ordinary ones, foreign currency, no rows, late dates, already transferred,
 * unknown account, characters outside Latin-1. Expected texts in the tests depend on these
 * numbers, so a changed row here changes results there. The Trasferito column links the parts:
 * some rows start with it set, and Trasferiti lists those carrying it after a run.
 */
#include "tests/exports/support/aziendaesportazioni.h"

#include "frame/core/globali.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/valoriprova.h"

#include <QFile>

void SuEsportazioni::SetUp()
{
    SuAzienda::SetUp();
    // A skip in the base SetUp returns from that function alone, so it must be tested here before
    // the database is used.
    if (IsSkipped()) return;
    m_azienda.emplace(Prova());
    ggMenuClient = &m_menu;
    m_menu.parametri.insert(QStringLiteral("IdAzienda"), QStringLiteral("1"));
    m_menu.parametri.insert(QStringLiteral("Ditta.CodLira"), QStringLiteral("L."));
    m_menu.parametri.insert(QStringLiteral("Ditta.CodEuro"), QStringLiteral("Euro"));
    m_menu.parametri.insert(QStringLiteral("Ditta.Moneta"), QStringLiteral("Euro"));
    m_menu.parametri.insert(QStringLiteral("Ditta.RegIvaVen"), QStringLiteral("A"));
    // Group, ledger and account together name 04 01 000001, the sales account that
    // CaricaAnagrafiche loads with translation code 5801.
    m_menu.parametri.insert(QStringLiteral("CauCon.GruppoVen"), QStringLiteral("04"));
    m_menu.parametri.insert(QStringLiteral("CauCon.MastroVen"), QStringLiteral("01"));
    m_menu.parametri.insert(QStringLiteral("CauCon.ContoVen"), QStringLiteral("000001"));
    // One transaction spans the three loads, so their rows are committed together and the inserts
    // avoid a commit apiece.
    Db().BeginTrans(Conn());
    CaricaAnagrafiche();
    CaricaFatture();
    CaricaMovimenti();
    Db().CommitTrans(Conn());
}

void SuEsportazioni::TearDown()
{
    // googletest calls this after a skipped SetUp too, when the optional is still empty and reset
    // does nothing. The company was built on Prova(), so it is released before the base class
    // tears down.
    ggMenuClient = nullptr;
    m_azienda.reset();
    SuAzienda::TearDown();
}

// Turns each record into one string with its columns joined by a bar. An empty column keeps its
// place: the values 1, empty and A give "1||A". No records give an empty list.
QStringList SuEsportazioni::Righe(const QString& sql)
{
    RecDat rs;
    // Open returns the name under which the recordset is addressed, and the later calls up to
    // Close need it.
    const QString nome = rs.Open(Db(), Conn(), QString(), sql, false, RsSolaLettura);
    const int colonne = rs.Fields(nome).size();
    QStringList righe;
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        QStringList valori;
        for (int i = 0; i < colonne; ++i) valori << rs.Value(nome, rs.Fields(nome)[i].nome).toString();
        righe << valori.join(u'|');
    }
    rs.Close(nome);
    return righe;
}

// Sets just the end date and the file, leaving the other criteria at their defaults. The bound of
// 31 March 2024 keeps out invoice 6 and movement 6, both dated 30 April.
SelezioneEsportazione SuEsportazioni::PrimaEstrazione(const QString& file)
{
    SelezioneEsportazione s;
    s.finoAData = QDate(2024, 3, 31);
    s.nomeFile = file;
    return s;
}

QStringList SuEsportazioni::Trasferiti(const QString& tabella, const QString& chiave)
{
    // %2 is used twice, as the selected column and as the sort key, so the list has a fixed order.
    // Table and key are pasted in as SQL identifiers, which cannot be bound as values. Rows loaded
    // with the mark, such as movement 7, appear even before a run.
    return Righe(QStringLiteral("Select %2 From %1 Where Trasferito = 'S' Order By %2").arg(tabella, chiave));
}

QByteArray SuEsportazioni::Leggi(const QString& percorso)
{
    QFile f(percorso);
    // The placeholder tells a file that cannot be opened from an empty one, which gives no bytes.
    // Without text mode the CR LF pairs stay as written, so line endings are compared too.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
}

// Prepares a run in which nothing can be written and returns the message expected from it. Call it
// before the run, with the end date of PrimaEstrazione.
QString SuEsportazioni::SoloMovimentoRifiutato()
{
    // Pushes the document date of the others past 31 March, leaving movement 4 as the one
    // candidate, and its second row names an account that does not exist. DataReg is left alone.
    // The date literal is built for the dialect in use because the tests run on several engines.
    Esegui(QStringLiteral("Update MovPnTesFatt Set DataDoc = ")
           + UtilComuni::ValoreSql(QDate(2024, 4, 30), TipoData, DialettoDb()) + QStringLiteral(" Where NumReg <> 4"));
    return QStringLiteral(
        "Elaborazione terminata\r\nMovimenti scritti: 0 (nessun file creato o sostituito, nulla segnato come "
        "trasferito)\r\nMovimenti non trasferiti:\r\nAnno:2024 Num.Rif.4 (conto 01 05 000123 inesistente)");
}

void SuEsportazioni::CaricaAnagrafiche()
{
    Inserisci(QStringLiteral("Monete"),
              {{"Moneta", "Euro"}, {"Descrizione", "Euro"}, {"NumDec", 2}, {"NumDecGest", 2}});
    // The lira has no decimals, unlike the other two currencies, so rounding by currency can be
    // told apart. Its code must equal the Ditta.CodLira parameter.
    Inserisci(QStringLiteral("Monete"), {{"Moneta", "L."}, {"Descrizione", "Lire"}, {"NumDec", 0}, {"NumDecGest", 0}});
    Inserisci(QStringLiteral("Monete"),
              {{"Moneta", "USD"}, {"Descrizione", "Dollaro"}, {"NumDec", 2}, {"NumDecGest", 2}, {"Operatore", "/"}});
    // Code "8" has a rate of zero, so an export that took the code for the rate would show it.
    const struct {
        const char* iva;
        double aliquota;
    } codici[] = {{"22", 22}, {"10", 10}, {"8", 0}};
    for (const auto& c : codici) {
        Inserisci(QStringLiteral("TabIva"), {{"Iva", c.iva},
                                             {"Aliquota", c.aliquota},
                                             {"TipoIva", "1"},
                                             {"DescrizioneBreve", QStringLiteral("Iva %1").arg(c.iva)},
                                             {"Descrizione", QStringLiteral("Codice IVA %1").arg(c.iva)},
                                             {"ApplBolloEse", "N"}});
    }
    // The two document types differ in sign: invoice 2 is an NC, the others are FT.
    Inserisci(QStringLiteral("FattDocumenti"), {{"FattDocumento", "FT"}, {"Segno", "+"}, {"RegimeMargine", "N"}});
    Inserisci(QStringLiteral("FattDocumenti"), {{"FattDocumento", "NC"}, {"Segno", "-"}, {"RegimeMargine", "N"}});
    Inserisci(QStringLiteral("PagTipi"),
              {{"PagTipo", "BO"}, {"Descrizione", "Bonifico"}, {"TipoEffetto", "0"}, {"AddBolli", "N"}});
    Inserisci(QStringLiteral("Pagamenti"),
              {{"Pagamento", "RD"}, {"Descrizione", "Rimessa diretta"}, {"PagTipo", "BO"}, {"NumScad", 1}});
    Inserisci(QStringLiteral("PianoConti"), {{"Gruppo", "06"},
                                             {"Mastro", "01"},
                                             {"Conto", "000001"},
                                             {"Tipo", "3"},
                                             {"Descrizione", "Rossi Mario"},
                                             {"RagSoc", "Rossi_Mario"},
                                             {"StatoGiurid", "F"},
                                             {"Indirizzo", "Via Roma 1"},
                                             {"CAP", "00100"},
                                             {"Localita", "Roma"},
                                             {"Pr", "RM"},
                                             {"CodFisc", "RSSMRA80A01H501U"},
                                             {"Telefono", "06 123"},
                                             {"Pagamento", "RD"},
                                             {"Moneta", "Euro"}});
    // The opposite case to the first customer: a VAT number instead of a tax code, a second name
    // line, a foreign state, its own translation code and no address, so blank fields get
    // exercised.
    Inserisci(QStringLiteral("PianoConti"), {{"Gruppo", "06"},
                                             {"Mastro", "01"},
                                             {"Conto", "000002"},
                                             {"Tipo", "3"},
                                             {"Descrizione", "Bianchi Srl"},
                                             {"RagSoc", "Bianchi Srl"},
                                             {"RagSoc2", "Commerciale"},
                                             {"StatoGiurid", "G"},
                                             {"PartIva", "01234567890"},
                                             {"Stato", "DE"},
                                             {"CodTrascodifica", "C2"},
                                             {"Pagamento", "RD"},
                                             {"Moneta", "Euro"}});
    Inserisci(QStringLiteral("PianoConti"), {{"Gruppo", "04"},
                                             {"Mastro", "01"},
                                             {"Conto", "000001"},
                                             {"Tipo", "1"},
                                             {"Descrizione", "Ricavi vendite"},
                                             {"CodTrascodifica", "5801"}});
    Inserisci(QStringLiteral("PianoConti"), {{"Gruppo", "04"},
                                             {"Mastro", "01"},
                                             {"Conto", "000002"},
                                             {"Tipo", "1"},
                                             {"Descrizione", "Ricavi servizi"},
                                             {"CodTrascodifica", "5802"}});
    Inserisci(QStringLiteral("PianoConti"), {{"Gruppo", "05"},
                                             {"Mastro", "01"},
                                             {"Conto", "000001"},
                                             {"Tipo", "1"},
                                             {"Descrizione", "Iva vendite"},
                                             {"CodTrascodifica", "2601"}});
    // The line break inside the description would split a record in two if an export wrote it as
    // it stands.
    Inserisci(QStringLiteral("PianoConti"), {{"Gruppo", "10"},
                                             {"Mastro", "01"},
                                             {"Conto", "000001"},
                                             {"Tipo", "1"},
                                             {"Descrizione", "Banca\r\nsede"},
                                             {"Banca", "B01"},
                                             {"Moneta", "Euro"},
                                             {"CodTrascodifica", "1801"}});
    Inserisci(QStringLiteral("Causali"),
              {{"Causale", "V"}, {"Descrizione", "Vendite"}, {"TipoCausale", "V"}, {"TipoReg", "V"}});
    // This causal has no translation row and goes out as "I", while V becomes "FV".
    Inserisci(QStringLiteral("Causali"), {{"Causale", "I"}, {"Descrizione", "Incasso"}, {"TipoCausale", "G"}});
    Inserisci(QStringLiteral("CentriDiCosto"), {{"CentroDiCosto", "CD1"}, {"Descrizione", "Sede"}});
    Inserisci(QStringLiteral("Banche"), {{"Banca", "B01"}, {"Descrizione", "Banca prova"}});
    // Gives the region in two steps: postcode 00100 starts with 00, which leads to LAZ, and the
    // translation below turns LAZ into 12. The second customer has no postcode, so its region
    // stays empty.
    Inserisci(QStringLiteral("Cap"), {{"IniCap", "00"}, {"Regione", "LAZ"}});
    Inserisci(QStringLiteral("Stati"), {{"Stato", "DE"}, {"Descrizione", "Germania"}, {"Iso", "DE"}});
    const auto trascodifica = [this](const char* tabella, const char* interno, const char* esterno) {
        Inserisci(QStringLiteral("TabTrascod"), {{"Tabella", QString::fromUtf8(tabella)},
                                                 {"CodInt1", interno},
                                                 {"CodInt2", "~ç~"},
                                                 {"CodInt3", "~ç~"},
                                                 {"CodExt", esterno}});
    };
    trascodifica("Causali", "V", "FV");
    trascodifica("§Prefissi", "A", "1");
    trascodifica("Regioni", "LAZ", "12");
}

void SuEsportazioni::CaricaFatture()
{
    // Writes an invoice header in euro for customer 06 01 000001. Entries in `altri` replace the
    // defaults of the same name, so a call states just what is special about its invoice. The
    // document number equals numRif.
    const auto testata = [this](int numRif, const QDate& data, const ValoriRiga& altri) {
        const ValoriRiga v{{"Anno", 2024},          {"NumRif", numRif},   {"DataRif", data},      {"DataDoc", data},
                           {"FattDocumento", "FT"}, {"PreDoc", "A"},      {"NumDoc", numRif},     {"Stato", "S"},
                           {"GruppoCli", "06"},     {"MastroCli", "01"},  {"ContoCli", "000001"}, {"Moneta", "Euro"},
                           {"Pagamento", "RD"},     {"PrezziIvati", "N"}, {"IvaSosp", "N"},       {"Bolli", "N"},
                           {"Acconto", 0.0}};
        Inserisci(QStringLiteral("FatTest"), UnisciValori(v, altri));
    };
    // Quantity is fixed at 1, so the unit value and the total are the same number.
    const auto riga = [this](int numRif, int rigDet, const QString& iva, double valore, const QString& conto) {
        Inserisci(QStringLiteral("FatDett"), {{"Anno", 2024},
                                              {"NumRif", numRif},
                                              {"RigDet", rigDet},
                                              {"RigLiv", rigDet},
                                              {"TipoRiga", "A"},
                                              {"Qta", 1.0},
                                              {"ValUnitario", valore},
                                              {"ValTotale", valore},
                                              {"Iva", iva},
                                              {"GruppoVen", "04"},
                                              {"MastroVen", "01"},
                                              {"ContoVen", conto},
                                              {"Omaggio", "N"},
                                              {"SoggRitAcc", "N"}});
    };
    // Two VAT codes and two sales accounts in one invoice: code 22 sums to 100 + 50.5 = 150.5,
    // with tax of 33.11, while code 8 has 30 without tax. Grouping by code and grouping by account
    // give different splits.
    testata(1, QDate(2024, 3, 15), {});
    riga(1, 1, QStringLiteral("22"), 100, QStringLiteral("000001"));
    riga(1, 2, QStringLiteral("22"), 50.5, QStringLiteral("000002"));
    riga(1, 3, QStringLiteral("8"), 30, QStringLiteral("000001"));
    // Credit note in dollars with a deposit, a different state and the second customer, so sign,
    // exchange rate and deposit meet in one document.
    testata(2, QDate(2024, 3, 20),
            {{"Stato", "C"},
             {"Moneta", "USD"},
             {"Cambio", 1.0825},
             {"FattDocumento", "NC"},
             {"Acconto", 10.0},
             {"ContoCli", "000002"}});
    riga(2, 1, QStringLiteral("10"), 200, QStringLiteral("000002"));
    // Amounts in lire: at 1936.27 to the euro, the row of 1000 is worth about 0.52 euro.
    testata(3, QDate(2024, 3, 21), {{"Moneta", "L."}, {"Cambio", 1936.27}});
    riga(3, 1, QStringLiteral("22"), 1000, QStringLiteral("000001"));
    // A header without rows.
    testata(4, QDate(2024, 3, 22), {});
    // The empty QVariant replaces the default "S" with a null, which differs from leaving the
    // default in place.
    testata(5, QDate(2024, 3, 23), {{"Stato", QVariant()}});
    riga(5, 1, QStringLiteral("22"), 10, QStringLiteral("000001"));
    // Dated after the end date of PrimaEstrazione, so a first extraction must pass over it.
    testata(6, QDate(2024, 4, 30), {});
    riga(6, 1, QStringLiteral("22"), 10, QStringLiteral("000001"));
    // Already marked as transferred before any run.
    testata(7, QDate(2024, 3, 10), {{"Trasferito", "S"}});
    riga(7, 1, QStringLiteral("22"), 10, QStringLiteral("000001"));
    // Foreign currency with no exchange rate given, unlike invoice 2.
    testata(8, QDate(2024, 3, 24), {{"Moneta", "USD"}});
    riga(8, 1, QStringLiteral("22"), 10, QStringLiteral("000001"));
    // The letter in the prefix does not exist in Latin-1, so a file in that encoding cannot carry
    // it.
    testata(9, QDate(2024, 3, 25), {{"PreDoc", QStringLiteral("Ł")}});
    riga(9, 1, QStringLiteral("22"), 10, QStringLiteral("000001"));
}

void SuEsportazioni::CaricaMovimenti()
{
    // The document number is text because movement 3 uses "3/B". NumRifFat stays 0 unless the call
    // ties the movement to an invoice. The causal's description follows its code: V gives
    // "Vendite", anything else "Incasso".
    const auto testata = [this](int numReg, const QString& causale, const QString& numDoc, const QDate& data,
                                const ValoriRiga& altri) {
        const ValoriRiga v{
            {"Anno", 2024},     {"NumReg", numReg},   {"DataReg", data},
            {"DataDoc", data},  {"Causale", causale}, {"PreDoc", "A"},
            {"NumDoc", numDoc}, {"Moneta", "Euro"},   {"Cambio", 1.0},
            {"PeriodoIva", 3},  {"AnnoIva", 2024},    {"Pagamento", "RD"},
            {"AnnoFat", 2024},  {"NumRifFat", 0},     {"DescrCausale", causale == "V" ? "Vendite" : "Incasso"}};
        Inserisci(QStringLiteral("MovPnTesFatt"), UnisciValori(v, altri));
    };
    const auto riga = [this](int numReg, int rigReg, const QString& conto, const QString& dareAvere, double importo,
                             const ValoriRiga& altri) {
        const QStringList parti = conto.split(u' ');
        ValoriRiga v{{"Anno", 2024},
                     {"NumReg", numReg},
                     {"RigReg", rigReg},
                     {"RigLiv", rigReg},
                     {"GruppoPartita", parti[0]},
                     {"MastroPartita", parti[1]},
                     {"ContoPartita", parti[2]},
                     {"DareAvere", dareAvere},
                     {"ImportoMon", importo},
                     {"Importo", importo},
                     {"PreDoc", "A"},
                     {"TipoPartita", parti[0] == "06" ? "3" : "1"}};
        // The extra columns passed below are absent from the defaults above, so no column is named
        // twice.
        v += altri;
        Inserisci(QStringLiteral("MovPnDettFatt"), v);
    };
    // RigaIva is fixed at 1, so call this once per movement: a second call would repeat the row
    // number.
    const auto iva = [this](int numReg, const QString& codice, double imponibile, double imposta,
                            const QString& conto) {
        const QStringList parti = conto.split(u' ');
        Inserisci(QStringLiteral("MovPnIvaFatt"), {{"Anno", 2024},
                                                   {"NumReg", numReg},
                                                   {"RigaIva", 1},
                                                   {"Iva", codice},
                                                   {"ImponibileMon", imponibile},
                                                   {"Imponibile", imponibile},
                                                   {"ImpostaMon", imposta},
                                                   {"Imposta", imposta},
                                                   {"TipoPartita", "1"},
                                                   {"GruppoPartita", parti[0]},
                                                   {"MastroPartita", parti[1]},
                                                   {"ContoPartita", parti[2]}});
    };
    testata(1, "V", "1", QDate(2024, 3, 15),
            {{"NumRifFat", 1}, {"DescrAgg", "Vendita\r\nmerce"}, {"CentroDiCosto", "CD1"}});
    riga(1, 1, "06 01 000001", "D", 122, {});
    riga(1, 2, "04 01 000001", "A", 100, {{"Iva", "22"}, {"CentroDiCosto", "CD1"}});
    riga(1, 3, "05 01 000001", "A", 22, {{"Forzatura", "I"}});
    iva(1, "22", 100, 22, "04 01 000001");
    // The collection of part of that sale: the customer is credited 50 and the bank debited 50. It
    // shares document number "1" with the sale, so the number alone does not identify a movement.
    testata(2, "I", "1", QDate(2024, 3, 15), {{"NumRifFat", 1}});
    riga(2, 1, "06 01 000001", "A", 50, {});
    riga(2, 2, "10 01 000001", "D", 50, {});
    // The document number has a suffix; a numeric limit reads it as 3, so a re-extraction from
    // number 2 includes it.
    testata(3, "V", "3/B", QDate(2024, 3, 16), {{"Moneta", "USD"}, {"Cambio", 1.0825}});
    riga(3, 1, "06 01 000002", "D", 110, {});
    riga(3, 2, "04 01 000002", "A", 100, {{"Iva", "10"}});
    riga(3, 3, "05 01 000001", "A", 10, {{"Forzatura", "I"}});
    iva(3, "10", 100, 10, "04 01 000002");
    testata(4, "V", "4", QDate(2024, 3, 17), {});
    riga(4, 1, "06 01 000001", "D", 10, {});
    // CaricaAnagrafiche loads no account 01 05 000123, so the whole movement is refused and
    // listed, although its first row is valid.
    riga(4, 2, "01 05 000123", "A", 10, {});
    testata(5, "V", "5", QDate(2024, 3, 18), {{"NumRifFat", 9}});
    iva(5, "8", 40, 0, "04 01 000001");
    testata(6, "V", "6", QDate(2024, 4, 30), {});
    riga(6, 1, "06 01 000001", "D", 10, {});
    // Marked beforehand, so a first extraction leaves it out and a re-extraction can pick it up
    // again.
    testata(7, "V", "7", QDate(2024, 3, 10), {{"Trasferito", "S"}});
    riga(7, 1, "06 01 000001", "D", 10, {});
    // Of the two accented letters, ó exists in Latin-1 and ł does not, which is why the refusal
    // message names ł.
    testata(8, "V", "8", QDate(2024, 3, 19), {{"DescrAgg", QStringLiteral("Spedizione łódka")}});
    riga(8, 1, "06 01 000001", "D", 10, {});
}
