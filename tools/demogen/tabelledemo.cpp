/*
 * Fills the code tables of a demo company, mostly from literal arrays held in the code.
 * ScriviTabelleDemo calls one helper per subject, and the helpers hand their rows to the one
 * Scrittura they are given. Four of them also record currencies, VAT rates, payment terms and
 * charges in the shared Anagrafiche, so that code running later can use the values the tables
 * hold. Rows refer to one another by code, and those codes are repeated as plain text in several
 * helpers: a code renamed in one place must be renamed wherever another row names it, including
 * the translations written last.
 */
#include "tools/demogen/tabelledemo.h"

#include "tools/demogen/comuni.h"
#include "tools/demogen/valoridemo.h"

#include <QDate>
#include <QSet>

namespace {

// Wraps a UTF-8 literal as a text value for a column. Unlike Testo it does not turn an empty text
// into Nullo, and a null pointer would come out as a string variant, so callers with an optional
// literal test the pointer and pass Nullo themselves.
QVariant TestoFisso(const char* testo)
{
    return QString::fromUtf8(testo);
}

void ScriviMonete(Scrittura& s, Anagrafiche& a)
{
    // The two numbers repeat NumDec and NumDecGest of the same currency in the array below. The
    // table rows are not built from these fields, so a change to the decimals has to be made in
    // both places. The lira is written to the table but not recorded here.
    a.euro = {QStringLiteral("EUR"), 2, 4};
    a.dollaro = {QStringLiteral("USD"), 2, 4};
    struct {
        const char* codice;
        const char* descrizione;
        int numDec;
        int numDecGest;
        const char* cee;
    } monete[] = {
        {"EUR", "Euro", 2, 4, "S"},
        {"L.", "Lira italiana", 0, 0, "S"},
        {"USD", "Dollaro statunitense", 2, 4, "N"},
    };
    for (const auto& m : monete) {
        s.Inserisci("Monete", {{"Moneta", TestoFisso(m.codice)},
                               {"Descrizione", TestoFisso(m.descrizione)},
                               {"NumDec", m.numDec},
                               {"NumDecGest", m.numDecGest},
                               {"Operatore", TestoFisso("/")},
                               {"Cee", TestoFisso(m.cee)}});
    }
}

// Writes the VAT codes and records their rates from the same array, so the rate kept in memory
// cannot differ from the one in TabIva.
void ScriviIva(Scrittura& s, Anagrafiche& a)
{
    struct {
        const char* codice;
        double aliquota;
        // The three codes with a positive rate carry "0" here, while the two zero-rate codes have
        // a value of their own: "3" for the non-taxable N8 and "2" for the excluded E15. A zero
        // rate alone therefore does not tell the two apart.
        const char* tipo;
        const char* breve;
        const char* descrizione;
    } codici[] = {
        {"22", 22, "0", "Iva 22%", "Imponibile aliquota ordinaria 22%"},
        {"10", 10, "0", "Iva 10%", "Imponibile aliquota ridotta 10%"},
        {"4", 4, "0", "Iva 4%", "Imponibile aliquota minima 4%"},
        {"N8", 0, "3", "N.I. art. 8", "Non imponibile art. 8 c. 1 lett. a DPR 633/72"},
        {"E15", 0, "2", "Escl. art. 15", "Escluso art. 15 DPR 633/72"},
    };
    for (const auto& c : codici) {
        // Rates are kept as percentages, not fractions: "22" maps to 22.0, and both "N8" and "E15"
        // map to 0. The key is the code as text, which is also what the Iva columns of other rows
        // contain.
        a.aliquote.insert(QLatin1String(c.codice), c.aliquota);
        s.Inserisci("TabIva",
                    {{"Iva", TestoFisso(c.codice)},
                     {"Aliquota", c.aliquota},
                     {"TipoIva", TestoFisso(c.tipo)},
                     {"DescrizioneBreve", TestoFisso(c.breve)},
                     {"Descrizione", TestoFisso(c.descrizione)},
                     {"DescrMemo", QString::fromUtf8(c.descrizione)
                                       + QStringLiteral("\r\nOperazione registrata dal programma dimostrativo")},
                     {"ApplBolloEse", TestoFisso("N")},
                     {"RevCharge", TestoFisso("N")}});
    }
}

// Writes the payment types first and then the payment terms, whose PagTipo names one of those
// types. The types RD, RB and BB must stay in step with the second member of the entries further
// down.
void ScriviPagamenti(Scrittura& s, Anagrafiche& a)
{
    struct {
        const char* codice;
        const char* descrizione;
        const char* effetto;
    } tipi[] = {
        {"RD", "Rimessa diretta", "RD"},
        {"RB", "Ricevuta bancaria", "RB"},
        {"BB", "Bonifico bancario", "BB"},
    };
    for (const auto& t : tipi) {
        s.Inserisci("PagTipi", {{"PagTipo", TestoFisso(t.codice)},
                                {"Descrizione", TestoFisso(t.descrizione)},
                                {"TipoEffetto", TestoFisso(t.effetto)},
                                {"AddBolli", TestoFisso("N")},
                                {"RegIncAut", TestoFisso("N")},
                                {"Gruppo", TestoFisso("18")},
                                {"Mastro", TestoFisso("01")},
                                {"Conto", TestoFisso("0001")},
                                {"Causale", TestoFisso("IN")}});
    }
    // The values in braces are code, type, start, periodicity, number of instalments, NumGGMM,
    // periods and percentages. RB3060 reads as two instalments one month apart counted from the
    // end of the month. The description sits beside the struct because it goes to the table but is
    // not recorded in Anagrafiche.
    const QList<std::pair<PagamentoDemo, const char*>> pagamenti = {
        {{QStringLiteral("RD"), QStringLiteral("RD"), QString(), QStringLiteral("G"), 1, 0, {}, {}},
         "Rimessa diretta vista fattura"},
        {{QStringLiteral("BB30"), QStringLiteral("BB"), QString(), QStringLiteral("G"), 1, 30, {}, {}},
         "Bonifico 30 gg data fattura"},
        {{QStringLiteral("RB3060"), QStringLiteral("RB"), QStringLiteral("F"), QStringLiteral("M"), 2, 1, {}, {}},
         "Ri.Ba. 30-60 gg fine mese"},
        {{QStringLiteral("RB306090"), QStringLiteral("RB"), QStringLiteral("F"), QStringLiteral("M"), 3, 1, {}, {}},
         "Ri.Ba. 30-60-90 gg fine mese"},
        {{QStringLiteral("BB5050"), QStringLiteral("BB"), QString(), QStringLiteral("A"), 2, 0, {30, 30}, {40, 60}},
         "Bonifico 40% a 30 gg, 60% a 60 gg"},
    };
    for (const auto& [p, descrizione] : pagamenti) {
        // Stores the short lists as they stand, without the padding applied below, so a reader of
        // Anagrafiche sees two periods for BB5050 and none for the other terms.
        a.pagamenti.insert(p.codice, p);
        // The table has twelve fixed pairs of period and percentage columns, so the lists of
        // variable length are spread over arrays of that size before the row is written.
        QVariant periodi[12];
        QVariant percentuali[12];
        // Slots past the end of a list become zero, and a thirteenth entry would be dropped
        // silently. BB5050 gives Periodo1 30 and Percentuale1 40, Periodo2 30 and Percentuale2 60,
        // then ten empty pairs. Its periods are steps from the previous due date: 30 days, then 30
        // more, which makes the 60 days of the description.
        for (int k = 0; k < 12; ++k) {
            periodi[k] = k < p.periodi.size() ? p.periodi[k] : 0;
            percentuali[k] = k < p.percentuali.size() ? p.percentuali[k] : 0.0;
        }
        // An empty start is written as Null rather than as an empty text. This applies to RD, BB30
        // and BB5050; the two RB terms carry "F".
        s.Inserisci("Pagamenti", {{"Pagamento", p.codice},
                                  {"Descrizione", TestoFisso(descrizione)},
                                  {"PagTipo", p.pagTipo},
                                  {"Decorrenza", p.decorrenza.isEmpty() ? Nullo : QVariant(p.decorrenza)},
                                  {"Periodicita", p.periodicita},
                                  {"NumScad", p.numScad},
                                  {"TrattamIva", Nullo},
                                  {"GiornoFisso", 0},
                                  {"NumGGMM", p.numGGMM},
                                  {"Periodo1", periodi[0]},
                                  {"Percentuale1", percentuali[0]},
                                  {"Periodo2", periodi[1]},
                                  {"Percentuale2", percentuali[1]},
                                  {"Periodo3", periodi[2]},
                                  {"Percentuale3", percentuali[2]},
                                  {"Periodo4", periodi[3]},
                                  {"Percentuale4", percentuali[3]},
                                  {"Periodo5", periodi[4]},
                                  {"Percentuale5", percentuali[4]},
                                  {"Periodo6", periodi[5]},
                                  {"Percentuale6", percentuali[5]},
                                  {"Periodo7", periodi[6]},
                                  {"Percentuale7", percentuali[6]},
                                  {"Periodo8", periodi[7]},
                                  {"Percentuale8", percentuali[7]},
                                  {"Periodo9", periodi[8]},
                                  {"Percentuale9", percentuali[8]},
                                  {"Periodo10", periodi[9]},
                                  {"Percentuale10", percentuali[9]},
                                  {"Periodo11", periodi[10]},
                                  {"Percentuale11", percentuali[10]},
                                  {"Periodo12", periodi[11]},
                                  {"Percentuale12", percentuali[11]},
                                  {"ScadValuta", TestoFisso("N")},
                                  {"Spesa", Nullo}});
    }
}

// Writes the accounting causals, the stock causals and the document types, in that order because a
// document type names one of each of the first two. FV, for example, points to stock causal VEN
// and accounting causal FV.
void ScriviCausali(Scrittura& s)
{
    struct {
        const char* codice;
        const char* descrizione;
        const char* tipo;
        // Null for causals that post to no VAT register. The pointer is the only sign of this, and
        // the VAT account columns are decided from it as well.
        const char* reg;
        const char* notaVar;
        // The credit note has the opposite sign to the invoice, "A" against "D", and is also the
        // only causal here with NotaVar "S".
        const char* segno;
    } causali[] = {
        {"FV", "Fattura di vendita", "V", "V", "N", "D"},
        {"NC", "Nota di credito a cliente", "V", "V", "S", "A"},
        {"IN", "Incasso da cliente", "G", nullptr, "N", "A"},
        {"AP", "Apertura conti", "AP", nullptr, "N", "D"},
    };
    for (const auto& c : causali) {
        // One test drives four columns, so a causal has both a register and a VAT account or
        // neither. FV gets register "V" and account 25-01-0001; IN gets four Nulls. The same
        // account is credited with the tax by the transit entries of GeneraTransitoDemo.
        const bool iva = c.reg != nullptr;
        s.Inserisci("Causali", {{"Causale", TestoFisso(c.codice)},
                                {"Descrizione", TestoFisso(c.descrizione)},
                                {"TipoCausale", TestoFisso(c.tipo)},
                                {"TipoReg", iva ? TestoFisso(c.reg) : Nullo},
                                {"InValuta", TestoFisso("N")},
                                {"RegInsoluto", TestoFisso("N")},
                                {"CausRit", Nullo},
                                {"IntraCee", TestoFisso("N")},
                                {"RevCharge", TestoFisso("N")},
                                {"ImportNoCee", TestoFisso("N")},
                                {"ImportAutRsm", TestoFisso("N")},
                                {"CausConcatenata", Nullo},
                                {"CoPartGruppo", Nullo},
                                {"CoPartMastro", Nullo},
                                {"CoPartConto", Nullo},
                                {"IvaGruppo", iva ? TestoFisso("25") : Nullo},
                                {"IvaMastro", iva ? TestoFisso("01") : Nullo},
                                {"IvaConto", iva ? TestoFisso("0001") : Nullo},
                                {"PartGruppo", Nullo},
                                {"PartMastro", Nullo},
                                {"PartConto", Nullo},
                                {"NotaVar", TestoFisso(c.notaVar)},
                                {"FattDett", TestoFisso("N")},
                                {"RegimeMargine", TestoFisso("N")},
                                {"SplitPay", TestoFisso("N")},
                                {"SegnoPrinc", TestoFisso(c.segno)},
                                {"Trasportatori", TestoFisso("N")}});
    }
    struct {
        const char* codice;
        const char* descrizione;
        const char* tipoMov;
        // "C" loads the stock and "S" unloads it. The columns for provenance, destination, average
        // costs and valuation of unloads are derived from this letter, so it must be one of these
        // two: anything else would be treated as an unload.
        const char* carScar;
        const char* segno;
        const char* acqVen;
    } magazzino[] = {
        // Sales, returns and purchases are ordinary movements (TipoMov "N"): the stock engine reads "V" as the
        // opening values of the year and "O" as an order, neither of which moves the stock.
        {"VEN", "Vendita a cliente", "N", "S", "+", "V"},
        {"RES", "Reso da cliente", "N", "C", "+", "V"},
        {"ACQ", "Acquisto da fornitore", "N", "C", "+", "A"},
        {"INV", "Inventario iniziale", "I", "C", "+", "N"},
    };
    for (const auto& m : magazzino) {
        // The comparison goes through QLatin1String because == on two char pointers would compare
        // addresses, not letters.
        const bool carico = QLatin1String(m.carScar) == QLatin1String("C");
        // The last cost depends on acqVen and not on the direction, so that a customer's return,
        // though a load, does not overwrite the last purchase cost. RES gives AggMedioCar "S" but
        // AggCostoUlt "N"; ACQ gives "S" for both; VEN gives "N" for both.
        s.Inserisci("MagCausali",
                    {{"MagCausale", TestoFisso(m.codice)},
                     {"Descrizione", TestoFisso(m.descrizione)},
                     {"TipoMov", TestoFisso(m.tipoMov)},
                     {"CarScar", TestoFisso(m.carScar)},
                     {"Segno", TestoFisso(m.segno)},
                     {"Prov", TestoFisso(carico ? "F" : "M")},
                     {"Dest", TestoFisso(carico ? "M" : "N")},
                     {"QualeProgrQta", 0},
                     {"AggMedioCar", TestoFisso(carico ? "S" : "N")},
                     {"AggMedioPon", TestoFisso(carico ? "S" : "N")},
                     {"AggCostoUlt", TestoFisso(QLatin1String(m.acqVen) == QLatin1String("A") ? "S" : "N")},
                     {"AcqVen", TestoFisso(m.acqVen)},
                     {"ValorizzScarico", TestoFisso(carico ? "N" : "P")},
                     {"RipartSpese", TestoFisso("N")},
                     {"MagCausaleDiBa", Nullo},
                     {"MagScaricoComp", Nullo}});
    }
    struct {
        const char* codice;
        const char* descrizione;
        const char* tipo;
        const char* segno;
        const char* magazzino;
        // Null for the DDT, which moves stock through VEN but has no accounting causal of its own.
        // The loop turns the null pointer into a Null column.
        const char* causale;
    } documenti[] = {
        {"FV", "Fattura di vendita", "F", "+", "VEN", "FV"},
        {"NC", "Nota di credito", "F", "-", "RES", "NC"},
        {"DDT", "Documento di trasporto", "B", "+", "VEN", nullptr},
    };
    for (const auto& d : documenti) {
        s.Inserisci("FattDocumenti", {{"FattDocumento", TestoFisso(d.codice)},
                                      {"Descrizione", TestoFisso(d.descrizione)},
                                      {"Tipo", TestoFisso(d.tipo)},
                                      {"Interno", TestoFisso("N")},
                                      {"Segno", TestoFisso(d.segno)},
                                      {"RegimeMargine", TestoFisso("N")},
                                      {"MagCausale", TestoFisso(d.magazzino)},
                                      {"MagCausaleRientro", Nullo},
                                      {"Causale", d.causale ? TestoFisso(d.causale) : Nullo},
                                      {"CausaleSosp", Nullo},
                                      {"TabSconti", TestoFisso("1")}});
    }
}

// Defines the two standard charges and the stamp duty settings. The charges are set in Anagrafiche
// first and the rows are then read back from there, so code, amount and account are stated once
// for both uses.
void ScriviSpeseBolli(Scrittura& s, Anagrafiche& a)
{
    a.trasporto = {QStringLiteral("TRA"),
                   QStringLiteral("Spese di trasporto"),
                   Currency::fromInt(15),
                   {QStringLiteral("60"), QStringLiteral("05"), QStringLiteral("0001")}};
    a.incasso = {QStringLiteral("INC"),
                 QStringLiteral("Spese di incasso"),
                 Currency::fromRaw(25000),
                 {QStringLiteral("60"), QStringLiteral("05"), QStringLiteral("0002")}};
    // Walks over pointers to the two members, so the structs are not copied. The amount is passed
    // as a Currency inside the variant and so does not go through a double. The VAT code 22 and
    // the currency EUR are those written by ScriviIva and ScriviMonete.
    for (const SpesaDemo* spesa : {&a.trasporto, &a.incasso}) {
        s.Inserisci("Spese", {{"Spesa", spesa->codice},
                              {"Descrizione", spesa->descrizione},
                              {"Gruppo", spesa->conto.gruppo},
                              {"Mastro", spesa->conto.mastro},
                              {"Conto", spesa->conto.conto},
                              {"AddebitoIva", TestoFisso("N")},
                              {"RifStampa", Nullo},
                              {"TipoAddebito", TestoFisso("I")},
                              {"Percentuale", 0.0},
                              {"Importo", QVariant::fromValue(spesa->importo)},
                              {"ImportoLire", 0.0},
                              {"ImportoMin", 0.0},
                              {"ImportoMinLire", 0.0},
                              {"ImportoMax", 0.0},
                              {"ImportoMaxLire", 0.0},
                              {"SoggScontoPagam", TestoFisso("N")},
                              {"SoggRitAcc", TestoFisso("N")},
                              {"Iva", TestoFisso("22")},
                              {"Moneta", TestoFisso("EUR")}});
    }
    // A single row of settings. CodEseBollo must be a code that ScriviIva writes, and the account
    // follows those of the two charges: 60-05-0003 after 0001 and 0002. The lira columns restate
    // the euro ones at the fixed rate of 1936.27: 150000 lire make 77.47 euro, and 2 euro make
    // 3872.54, rounded to 3873.
    s.Inserisci("TaBolli", {{"CodEseBollo", TestoFisso("E15")},
                            {"GruppoBol", TestoFisso("60")},
                            {"MastroBol", TestoFisso("05")},
                            {"ContoBol", TestoFisso("0003")},
                            {"PercBolloTratte", 0.0},
                            {"MaxNoBollo", 77.47},
                            {"MaxNoBolloLire", 150000.0},
                            {"BolloEsente", 2.0},
                            {"BolloEsenteLire", 3873.0},
                            {"Arrotond", 0.01},
                            {"ArrotondLire", 1.0},
                            {"Sca1BolRB", 0.0},
                            {"Sca1BolRBLire", 0.0},
                            {"Sca2BolRB", 0.0},
                            {"Sca2BolRBLire", 0.0},
                            {"Sca3BolRB", 0.0},
                            {"Sca3BolRBLire", 0.0},
                            {"Sca4BolRB", 0.0},
                            {"Sca4BolRBLire", 0.0},
                            {"Sca5BolRB", 0.0},
                            {"Sca5BolRBLire", 0.0},
                            {"Bollo1RB", 0.0},
                            {"Bollo1RBLire", 0.0},
                            {"Bollo2RB", 0.0},
                            {"Bollo2RBLire", 0.0},
                            {"Bollo3RB", 0.0},
                            {"Bollo3RBLire", 0.0},
                            {"Bollo4RB", 0.0},
                            {"Bollo4RBLire", 0.0},
                            {"Bollo5RB", 0.0},
                            {"Bollo5RBLire", 0.0}});
}

// Code tables whose rows are a code and a description.
void ScriviCodici(Scrittura& s)
{
    struct Codice {
        const char* codice;
        const char* descrizione;
    };
    // The key column has a different name in each table, so it is passed in, while the second
    // column is the same "Descrizione" throughout. Tables that need further columns, such as
    // Listini, Zone and Vettori, cannot use this and are written directly below.
    const auto scrivi = [&](const char* tabella, const char* colonna, std::initializer_list<Codice> codici) {
        for (const Codice& c : codici) {
            s.Inserisci(tabella, {{colonna, TestoFisso(c.codice)}, {"Descrizione", TestoFisso(c.descrizione)}});
        }
    };
    scrivi("Magazzini", "Magazzino", {{"01", "Magazzino sede"}, {"02", "Deposito esterno"}});
    scrivi("CauTrasporti", "CauTrasporto", {{"VEN", "Vendita"}, {"CV", "Conto visione"}, {"RES", "Reso"}});
    scrivi("Rese", "Resa", {{"FRA", "Franco destino"}, {"ASS", "Porto assegnato"}});
    scrivi("Trasporti", "Trasporto", {{"MIT", "Mittente"}, {"DES", "Destinatario"}, {"VET", "Vettore"}});
    scrivi("Lingue", "Lingua", {{"IT", "Italiano"}, {"EN", "Inglese"}});
    scrivi("Banche", "Banca",
           {{"BAN01", "Banca Demo del Nord - filiale di Milano"},
            {"BAN02", "Cassa Rurale Demo - sede di Trento"},
            {"BAN03", "Banca Demo del Sud - filiale di Napoli"}});
    scrivi("CentriDiCosto", "CentroDiCosto",
           {{"COM", "Commerciale"}, {"AMM", "Amministrazione"}, {"MAG", "Magazzino"}});
    scrivi("Categorie", "Categoria", {{"DET", "Dettaglianti"}, {"ING", "Ingrossisti"}, {"PRI", "Privati"}});
    scrivi("ArtUnitaMisura", "ArtUM", {{"PZ", "Pezzi"}, {"KG", "Chilogrammi"}, {"MT", "Metri"}, {"CF", "Confezioni"}});
    scrivi("ArtGruppi", "ArtGruppo",
           {{"FERR", "Ferramenta"}, {"ABBI", "Abbigliamento"}, {"ALIM", "Alimentari"}, {"ELET", "Elettronica"}});
    // The public list states its prices with VAT, the dealers' list without.
    struct {
        const char* listino;
        const char* descrizione;
        const char* ivato;
    } listini[] = {{"1", "Listino al pubblico", "S"}, {"2", "Listino rivenditori", "N"}};
    for (const auto& l : listini) {
        s.Inserisci("Listini", {{"Listino", TestoFisso(l.listino)},
                                {"Descrizione", TestoFisso(l.descrizione)},
                                {"Moneta", TestoFisso("EUR")},
                                {"Ivato", TestoFisso(l.ivato)}});
    }
    // Only the first element spells out std::pair. It fixes the element type of the list as a pair
    // of char pointers, and the remaining braces are converted to it; without it the type could
    // not be deduced.
    for (const auto& [zona, descrizione] :
         {std::pair{"NO", "Nord Ovest"}, {"NE", "Nord Est"}, {"CE", "Centro"}, {"SU", "Sud e isole"}}) {
        s.Inserisci("Zone", {{"Zona", TestoFisso(zona)},
                             {"Descrizione", TestoFisso(descrizione)},
                             {"Sconto", 0.0},
                             {"ScontoLire", 0.0}});
    }
    s.Inserisci("Vettori", {{"Vettore", TestoFisso("V01")},
                            {"Descrizione", TestoFisso("Trasporti Rapidi Demo S.r.l.")},
                            {"CodTrascodifica", TestoFisso("TRD")},
                            {"Targa", TestoFisso("AB123CD")}});
    // Decodifiche holds several kinds of code told apart by TipoTab, so the rows for e-invoice
    // document types must carry that kind along with their code.
    for (const auto& [codice, descrizione] : {std::pair{"TD01", "Fattura"},
                                              {"TD04", "Nota di credito"},
                                              {"TD05", "Nota di debito"},
                                              {"TD24", "Fattura differita"}}) {
        s.Inserisci("Decodifiche", {{"TipoTab", TestoFisso("FETipDoc")},
                                    {"Codice", TestoFisso(codice)},
                                    {"Descrizione", TestoFisso(descrizione)}});
    }
}

// Writes the countries from a literal array and the regions from the list of towns, so that a
// region can be found from the start of a postal code.
void ScriviStatiRegioni(Scrittura& s)
{
    struct {
        const char* stato;
        const char* descrizione;
        const char* iso;
        const char* cee;
    } stati[] = {
        {"IT", "Italia", "IT", "S"},
        {"DE", "Germania", "DE", "S"},
        {"FR", "Francia", "FR", "S"},
        {"US", "Stati Uniti", "US", "N"},
    };
    for (const auto& st : stati) {
        s.Inserisci("Stati", {{"Stato", TestoFisso(st.stato)},
                              {"Descrizione", TestoFisso(st.descrizione)},
                              {"Iso", TestoFisso(st.iso)},
                              {"Cee", TestoFisso(st.cee)}});
    }
    // Remembers the prefixes already written, since towns with the same first two digits would
    // otherwise give the table the same IniCap twice.
    QSet<QString> prefissi;
    for (const ComuneDemo& c : ElencoComuni()) {
        // Two towns with codes 20121 and 20831 both give "20". The first in the order of
        // ElencoComuni writes the row and decides its region; later ones are skipped, even if
        // their region differs.
        const QString prefisso = c.cap.left(2);
        if (prefissi.contains(prefisso)) continue;
        prefissi.insert(prefisso);
        s.Inserisci("Cap", {{"IniCap", prefisso}, {"Regione", c.regione}});
    }
}

// Writes the VAT books and the yearly VAT settings. This is the only helper that uses the year, so
// a company with several years needs these rows once for each.
void ScriviRegistriIva(Scrittura& s, int anno)
{
    s.Inserisci(
        "LibriIva",
        {{"Anno", anno}, {"TipoReg", TestoFisso("V")}, {"Pref", TestoFisso("A")}, {"Attivita", TestoFisso("01")}});
    // The second sales book has the same year, type and activity as the first and differs only in
    // its prefix, which keeps the numbering of "NC" apart from that of "A".
    s.Inserisci(
        "LibriIva",
        {{"Anno", anno}, {"TipoReg", TestoFisso("V")}, {"Pref", TestoFisso("NC")}, {"Attivita", TestoFisso("01")}});
    // DitAttivita must be the same activity code, "01", that the two books above carry in
    // Attivita.
    s.Inserisci("IvaRiep", {{"Anno", anno},
                            {"DitAttivita", TestoFisso("01")},
                            {"TipoLiq", TestoFisso("M")},
                            {"IvaPerCassaDa", Nullo},
                            {"IvaPerCassaA", Nullo}});
}

// Maps internal codes to those of an external system. Codes not listed, such as VAT code E15,
// simply get no row.
void ScriviTrascodifiche(Scrittura& s)
{
    // Fills the second and third parts of the internal key, because the codes translated here have
    // one part. It contains a letter outside ASCII, so the source must be compiled with the
    // encoding it is saved in, or the stored marker changes.
    const QString assente = QStringLiteral("~ç~");
    struct {
        const char* tabella;
        const char* interno;
        const char* esterno;
    } righe[] = {
        {"TabIva", "22", "22"},   {"TabIva", "10", "10"},   {"TabIva", "4", "04"},         {"TabIva", "N8", "83"},
        {"Causali", "FV", "001"}, {"Causali", "NC", "002"}, {"Pagamenti", "RB3060", "R2"}, {"Monete", "EUR", "E"},
    };
    // The internal code must match the key of the named table exactly. The two sides may differ in
    // form: VAT code "4" goes out as "04", and payment RB3060 as "R2".
    for (const auto& r : righe) {
        s.Inserisci("TabTrascod", {{"Tabella", TestoFisso(r.tabella)},
                                   {"CodInt1", TestoFisso(r.interno)},
                                   {"CodInt2", assente},
                                   {"CodInt3", assente},
                                   {"CodExt", TestoFisso(r.esterno)}});
    }
}

}  // namespace

void ScriviTabelleDemo(Scrittura& s, int anno, Anagrafiche& anagrafiche)
{
    // No helper reads what another one recorded, as they share codes through literals alone. The
    // order mostly puts a code before the rows that name it, but not throughout: PagTipi names
    // causal IN, which ScriviCausali writes afterwards.
    ScriviMonete(s, anagrafiche);
    ScriviIva(s, anagrafiche);
    ScriviPagamenti(s, anagrafiche);
    ScriviCausali(s);
    ScriviSpeseBolli(s, anagrafiche);
    ScriviCodici(s);
    ScriviStatiRegioni(s);
    ScriviRegistriIva(s, anno);
    ScriviTrascodifiche(s);
}
