/*
 * Fills a database with made-up company data in which documents carry rows in the LockGest journal
 * under the user UtenteAggiornamento. There are two independent generators:
 * GeneraAziendaAggiornamento writes invoices with agents and payment bands,
 * GeneraMovimentiAggiornamento writes invoices tied to stock movements, delivery notes or orders.
 * Both go through InTransazione, which hands them the Scrittura that every row passes through, and
 * both write the code tables before the documents. Documents refer to one another by plain numbers
 * worked out in the loops, so a change in one numbering must be carried to each row that repeats
 * it.
 */
#include "tools/demogen/aggiornamentodemo.h"

#include "tools/demogen/casuale.h"
#include "tools/demogen/intransazione.h"

#include <QDate>
#include <QDateTime>

namespace {

// Used both to write the customers and to pick one for an invoice: sharing the constant keeps each
// invoice on a customer that exists in PianoConti.
constexpr int kClienti = 50;

// Index 0 gives "000001" and 49 gives "000050": the code is one more than the index, padded to six
// digits.
QString CodiceClienteDemo(int indice)
{
    return QStringLiteral("%1").arg(indice + 1, 6, 10, QChar(u'0'));
}

// Writes the codes that Fatture then repeats as literals: Euro, 22, FT, RD, T1 and R1. Renaming
// one here without changing it there leaves invoices pointing at a code that has no row.
void ScriviAnagrafiche(Scrittura& s)
{
    s.Inserisci("Monete", {{"Moneta", "Euro"}, {"NumDec", 2}, {"NumDecGest", 2}, {"Operatore", "/"}});
    s.Inserisci("Monete", {{"Moneta", "L."}, {"NumDec", 0}, {"NumDecGest", 0}, {"Operatore", "/"}});
    s.Inserisci("TabIva", {{"Iva", "22"}, {"Aliquota", 22.0}, {"TipoIva", "1"}, {"ApplBolloEse", "S"}});
    s.Inserisci("TabIva", {{"Iva", "E2"}, {"Aliquota", 0.0}, {"TipoIva", "4"}, {"ApplBolloEse", "N"}});
    s.Inserisci("FattDocumenti", {{"FattDocumento", "FT"}, {"Segno", "+"}, {"RegimeMargine", "N"}});
    s.Inserisci("PagTipi", {{"PagTipo", "BO"}, {"TipoEffetto", "0"}, {"AddBolli", "N"}});
    s.Inserisci("Spese", {{"Spesa", "SC"},
                          {"Gruppo", "04"},
                          {"Mastro", "05"},
                          {"Conto", "000001"},
                          {"AddebitoIva", "N"},
                          {"RifStampa", "SC"},
                          {"TipoAddebito", "R"},
                          {"Importo", 2.0},
                          {"ImportoLire", 4000.0},
                          {"Iva", "22"},
                          {"SoggRitAcc", "N"},
                          {"Moneta", "Euro"}});
    // The two payments differ in both things that matter to a band change: RD has one instalment
    // and a null expense, RB3C has three instalments and the expense SC written above.
    s.Inserisci("Pagamenti", {{"Pagamento", "RD"}, {"PagTipo", "BO"}, {"NumScad", 1}, {"Spesa", QVariant()}});
    s.Inserisci("Pagamenti", {{"Pagamento", "RB3C"}, {"PagTipo", "BO"}, {"NumScad", 3}, {"Spesa", "SC"}});
    const struct {
        const char* agente;
        const char* sub;
        const char* tipo;
        double provv;
    } agenti[] = {{"T1", "", "T", 0}, {"R1", "S1", "R", 0}, {"S1", "", "R", 2}};
    // An empty `sub` is stored as NULL and not as an empty string. R1 names S1 as its sub-agent,
    // and S1 has its own row, the only one with a percentage other than zero.
    for (const auto& a : agenti)
        s.Inserisci("Agenti", {{"Agente", a.agente},
                               {"SubAgente", *a.sub ? QVariant(a.sub) : QVariant()},
                               {"TipoCalcolo", a.tipo},
                               {"TipoLiquid", "F"},
                               {"Valuta", "N"},
                               {"Provv", a.provv}});
    for (int c = 0; c < kClienti; ++c) {
        s.Inserisci(
            "PianoConti",
            {{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", CodiceClienteDemo(c)}, {"Tipo", "C"}, {"SpeseBan", "S"}});
        // Each customer gets two bands, RD from 0 and RB3C from 1,000. Fatture straddles this
        // bound with its amounts, so the two must be changed together.
        for (const auto& [da, pagamento] : {std::pair{0.0, "RD"}, std::pair{1000.0, "RB3C"}})
            s.Inserisci("0Kes_TabCliPag", {{"Gruppo", "06"},
                                           {"Mastro", "01"},
                                           {"Conto", CodiceClienteDemo(c)},
                                           {"ImportoDa", da},
                                           {"Pagamento", pagamento}});
    }
}

void Fatture(Scrittura& s, const OpzioniAggiornamento& o)
{
    // The generator is built once from the seed in the options, and the loop draws one amount from
    // it for each invoice, in invoice order.
    Casuale caso(o.seme);
    // The journal's time comes from the year in the options and not from the clock, so the rows do
    // not depend on the day they are generated.
    const QDateTime ora(QDate(o.anno, 12, 31), QTime(18, 0));
    for (int f = 1; f <= o.fatture; ++f) {
        // Half the invoices below the band bound of 1.000, half well above it.
        const bool sopra = f % 2 == 0;
        // The amounts are cents with VAT included: 1,100.00 to 4,000.00 for even invoices, 200.00
        // to 800.00 for odd ones. The bound is straddled by the document's total, not by the
        // goods: 1,100.00 with VAT is about 901.64 without.
        const int centesimi = sopra ? caso.Intero(110000, 400000) : caso.Intero(20000, 80000);
        // Splits the drawn total over the rows and takes off 22% VAT. With 122000 cents and 10
        // rows, each row gets 12200 cents, that is 122.00 with VAT and 100.00 net. `righe` must be
        // at least 1, since it divides here.
        const double riga = double(centesimi / o.righe) / 100.0 / 1.22;
        // Rounding to the cent comes before the totals are computed, so that TotMerce is this same
        // value times the number of rows and agrees with the sum of the FatDett rows.
        const double valore = double(qRound(riga * 100)) / 100.0;
        // The day runs from 1 to 28, so the date is valid in any month: invoice 1 falls on 2
        // February, invoice 12 on 13 January. The payment is RD for all of them, including those
        // above 1,000, where the customer's band says RB3C. The customer rotates with f: invoice 1
        // takes "000002" and invoice 50 takes "000001".
        s.Inserisci("FatTest", {{"Anno", o.anno},
                                {"NumRif", f},
                                {"DataDoc", QDate(o.anno, 1 + f % 12, 1 + f % 28)},
                                {"FattDocumento", "FT"},
                                {"NumDoc", f},
                                {"GruppoCli", "06"},
                                {"MastroCli", "01"},
                                {"ContoCli", CodiceClienteDemo(f % kClienti)},
                                {"Moneta", "Euro"},
                                {"Cambio", 1.0},
                                {"Pagamento", "RD"},
                                {"PrezziIvati", "N"},
                                {"Bolli", "N"},
                                {"TipoProvv", "S"},
                                {"Agente1", o.dueAgentiPerRiga ? "R1" : "T1"},
                                {"PercProvv1", 3.0},
                                {"TipoProvv2", "S"},
                                {"Agente2", "R1"},
                                {"PercProvv2", 0.0},
                                {"TotMerce", valore * o.righe},
                                {"TotDocum", valore * o.righe * 1.22},
                                {"Acconto", 0.0}});
        // All rows of an invoice have the same value, but their percentages rotate: PercProvv2 is
        // 2, 3, 4, 5, 1 for rows 1 to 5. PercProvv1 is 2, 3, 1 for rows 1 to 3 with
        // `dueAgentiPerRiga`, and 0 without it, when the header keeps its own 3.
        for (int r = 1; r <= o.righe; ++r)
            s.Inserisci("FatDett", {{"Anno", o.anno},
                                    {"NumRif", f},
                                    {"RigDet", r},
                                    {"RigLiv", r},
                                    {"TipoRiga", "A"},
                                    {"Articolo", "ART"},
                                    {"Descrizione", "Articolo"},
                                    {"Qta", 1.0},
                                    {"ValUnitario", valore},
                                    {"ValTotale", valore},
                                    {"Iva", "22"},
                                    {"GruppoVen", "04"},
                                    {"MastroVen", "01"},
                                    {"ContoVen", "000001"},
                                    {"Omaggio", "N"},
                                    {"SoggRitAcc", "N"},
                                    {"PercProvv1", o.dueAgentiPerRiga ? double(1 + r % 3) : 0.0},
                                    {"PercProvv2", double(1 + r % 5)}});
        // One journal row for each invoice, with the invoice's number as NumReg. `listaChiusura`
        // changes Stato and Gestione together, and goes with the DocDaElab row written below: the
        // three describe one situation and must stay in step.
        s.Inserisci("LockGest", {{"Tipo", "F"},
                                 {"Anno", o.anno},
                                 {"NumReg", f},
                                 {"Utente", UtenteAggiornamento},
                                 {"Stato", o.listaChiusura ? "1" : "C"},
                                 {"Ora", ora},
                                 {"Gestione", o.listaChiusura ? "0" : "F"}});
        if (o.listaChiusura)
            s.Inserisci("DocDaElab", {{"Utente", UtenteAggiornamento},
                                      {"Programma", "EVADDT"},
                                      {"Comando", "C"},
                                      {"Anno", o.anno},
                                      {"NumReg", f}});
    }
}

}  // namespace

void GeneraAziendaAggiornamento(QSqlDatabase& db, Dialetto dialetto, const OpzioniAggiornamento& opzioni)
{
    // The code tables come first because the invoices name their codes. The lambda captures by
    // reference, and uses `opzioni` only during this call.
    InTransazione(db, dialetto, QStringLiteral("GeneraAziendaAggiornamento"), [&](Scrittura& scrittura) {
        ScriviAnagrafiche(scrittura);
        Fatture(scrittura, opzioni);
    });
}

namespace {

// The remainder keeps the code within ART01 to ART20 however many rows a document has: index 0
// gives ART01, 19 gives ART20, and 20 gives ART01 again. Callers pass a row number counted from 1,
// so row 1 is ART02.
QString CodiceArticoloDemo(int indice)
{
    return QStringLiteral("ART%1").arg(indice % 20 + 1, 2, 10, QChar(u'0'));
}

// The counterpart of ScriviAnagrafiche for the second generator. Both document types, FT and OV,
// point to the one movement reason SCA, which TestataMovimento names too.
void AnagraficheMagazzino(Scrittura& s, int anno)
{
    s.Inserisci("Monete", {{"Moneta", "Euro"}, {"NumDec", 2}, {"NumDecGest", 2}, {"Operatore", "/"}});
    s.Inserisci("TabIva", {{"Iva", "22"}, {"Aliquota", 22.0}, {"TipoIva", "1"}});
    s.Inserisci("FattDocumenti", {{"FattDocumento", "FT"}, {"Segno", "+"}, {"MagCausale", "SCA"}});
    s.Inserisci("FattDocumenti", {{"FattDocumento", "OV"}, {"Segno", "+"}, {"MagCausale", "SCA"}});
    s.Inserisci("MagCausali", {{"MagCausale", "SCA"},
                               {"TipoMov", "N"},
                               {"CarScar", "S"},
                               {"Segno", "+"},
                               {"Prov", "M"},
                               {"Dest", "F"},
                               {"QualeProgrQta", 0},
                               {"ValorizzScarico", "N"}});
    // The 20 here is the same as the remainder in CodiceArticoloDemo: with fewer articles, some
    // document rows would name one that does not exist.
    for (int a = 0; a < 20; ++a) {
        s.Inserisci("Articoli",
                    {{"Articolo", CodiceArticoloDemo(a)}, {"ArtUM", "PZ"}, {"ArtMag", "S"}, {"FlagLivLis", 0}});
        // The row is for the year of the documents and for magazzino "01", the same that the
        // movements and the orders name. QtaImpCli starts from zero.
        s.Inserisci("ArticoliProg", {{"Anno", anno},
                                     {"Magazzino", "01"},
                                     {"Articolo", CodiceArticoloDemo(a)},
                                     {"Livello1", "~ç~"},
                                     {"Livello2", "~ç~"},
                                     {"QtaImpCli", 0.0}});
    }
}

// A journal row; every row names the same columns, parent or not.
void Lock(Scrittura& s, const char* tipo, int anno, int numero, const char* stato, const char* gestione, int padre = 0)
{
    // `padre` 0 means no parent and leaves the three parent columns NULL. Otherwise the parent is
    // a row of type D of the same year, with that number. Both branches are wrapped in QVariant
    // because the conditional needs one common type.
    s.Inserisci("LockGest", {{"Tipo", tipo},
                             {"Anno", anno},
                             {"NumReg", numero},
                             {"Utente", UtenteAggiornamento},
                             {"Stato", stato},
                             {"Ora", QDateTime(QDate(anno, 12, 31), QTime(18, 0))},
                             {"Gestione", gestione},
                             {"PadreTipo", padre ? QVariant("D") : QVariant()},
                             {"PadreAnno", padre ? QVariant(anno) : QVariant()},
                             {"PadreNumReg", padre ? QVariant(padre) : QVariant()}});
}

// The movement has no number of its own to work out: callers pass the number of the delivery note
// or of the invoice it belongs to, and find it again through NumMovim.
void TestataMovimento(Scrittura& s, int anno, int numero)
{
    s.Inserisci("MovMagTes", {{"Anno", anno},
                              {"NumReg", numero},
                              {"DataReg", QDate(anno, 3, 15)},
                              {"MagCausale", "SCA"},
                              {"MagazzinoProv", "01"},
                              {"GruppoCliFor", "06"},
                              {"MastroCliFor", "01"},
                              {"ContoCliFor", "000001"},
                              {"Moneta", "Euro"},
                              {"Cambio", 1.0}});
}

// `movim` is a whole column with its value, placed among the others. Callers pass NumMovim with
// the movement's number when the invoice has its own, or with 0 when its goods come from delivery
// notes or orders.
void TestataFattura(Scrittura& s, int anno, int numero, const Campo& movim, const char* riepilogativa,
                    const char* provenienza, double cambio, const char* ragDdt = "N")
{
    s.Inserisci("FatTest", {{"Anno", anno},
                            {"NumRif", numero},
                            {"FattDocumento", "FT"},
                            {"NumDoc", numero},
                            {"GruppoCli", "06"},
                            {"MastroCli", "01"},
                            {"ContoCli", "000001"},
                            {"Moneta", "Euro"},
                            {"Cambio", cambio},
                            {"PrezziIvati", "N"},
                            {"AnnoMovim", anno},
                            movim,
                            {"Riepilogativa", riepilogativa},
                            {"Provenienza", provenienza},
                            {"RagDDT", ragDdt}});
}

// `valore` is the total of the row, and the unit price is derived from it, so `qta` must not be
// zero. RigDet and RigLiv are both the row number, which the accessory tables use as their key.
void RigaFattura(Scrittura& s, int anno, int numero, int riga, double qta, double valore, const char* tipoProv,
                 int numProv, int rigaProv)
{
    // The lire are rounded to whole units: 10.00 euro times 1936.27 is 19362.7, stored as 19363.
    // An empty `tipoProv` becomes NULL, while the year and the numbers of the source are written
    // all the same, the latter as the caller gives them (0 for none).
    s.Inserisci("FatDett", {{"Anno", anno},
                            {"NumRif", numero},
                            {"RigDet", riga},
                            {"RigLiv", riga},
                            {"TipoRiga", "A"},
                            {"Articolo", CodiceArticoloDemo(riga)},
                            {"UM", "PZ"},
                            {"Qta", qta},
                            {"FatCon", 1.0},
                            {"ValUnitario", valore / qta},
                            {"ValTotale", valore},
                            {"ValEuro", valore},
                            {"ValLire", double(qRound(valore * 1936.27))},
                            {"Iva", "22"},
                            {"Omaggio", "N"},
                            {"TipoProv", *tipoProv ? QVariant(tipoProv) : QVariant()},
                            {"AnnoRifProv", anno},
                            {"NumRifProv", numProv},
                            {"RigaRifProv", rigaProv},
                            {"QtaProv", qta}});
}

// The source is the delivery note with the same number and row as the movement. This holds because
// callers give note d the movement d; numbering them apart would need one more parameter.
void RigaMovimento(Scrittura& s, int anno, int numero, int riga, double qta, double valore)
{
    s.Inserisci("MovMagDett", {{"Anno", anno},
                               {"NumReg", numero},
                               {"RigReg", riga},
                               {"RigLiv", riga},
                               {"Articolo", CodiceArticoloDemo(riga)},
                               {"UM", "PZ"},
                               {"FatCon", 1.0},
                               {"Qta", qta},
                               {"QtaAggMag", qta},
                               {"ValUnitario", valore / qta},
                               {"ValTotale", valore},
                               {"ValLire", double(qRound(valore * 1936.27))},
                               {"ValEuro", valore},
                               {"FlagStato", "0"},
                               {"TipoProv", "D"},
                               {"AnnoRifProv", anno},
                               {"NumRifProv", numero},
                               {"RigaRifProv", riga},
                               {"ValUnitDocOrig", 0.0},
                               {"ValTotDocOrig", 0.0}});
}

// What an invoice of the run carries besides its rows: expenses, e-invoice
// data, instalment, and a serial number and a lot on its first row.
void AccessoriFattura(Scrittura& s, int anno, int numero)
{
    // The expense, the e-invoice data and the instalment hang on the invoice's number alone, so
    // they can be written before its rows.
    s.Inserisci("FatSpese", {{"Anno", anno}, {"NumRif", numero}, {"Riga", 1}, {"Spesa", "SC"}, {"Importo", 2.0}});
    s.Inserisci("FatTestFe", {{"Anno", anno}, {"NumRif", numero}, {"FEOrdAcqCIG", "Z0A1B2C3D4"}});
    s.Inserisci("FatScadenze",
                {{"Anno", anno}, {"NumRif", numero}, {"Rata", 1}, {"DataScad", QDate(anno, 12, 31)}, {"Importo", 1.0}});
    // Serial number and lot are tied to row 1, which the caller writes afterwards.
    // CodiceArticoloDemo(1) is the article RigaFattura puts on that row, ART02. The lot's code
    // holds an apostrophe, which has to be escaped wherever it is copied into the text of a
    // statement.
    s.Inserisci("FatMatr", {{"Anno", anno}, {"NumRif", numero}, {"RigLiv", 1}, {"Matricola", "SN-0001"}});
    s.Inserisci("FattRintraccia", {{"Anno", anno},
                                   {"NumReg", numero},
                                   {"RigLiv", 1},
                                   {"Articolo", CodiceArticoloDemo(1)},
                                   {"GruppoCliFor", "06"},
                                   {"MastroCliFor", "01"},
                                   {"ContoCliFor", "000001"},
                                   {"Lotto", "L'01"},
                                   {"NrProgLotto", 1}});
}

// For each invoice it writes the header, the accessories, then its delivery notes with their
// movements, and the invoice rows that come from them. The journal gets a row for each note,
// movement and invoice, and the movement's row has its note as parent.
void EvasioneInterrotta(Scrittura& s, const OpzioniMovimenti& o)
{
    const int anno = o.anno;
    for (int f = 1; f <= o.fatture; ++f) {
        TestataFattura(s, anno, f, {"NumMovim", 0}, "N", "D", 1.0, o.accumulata ? "A" : "N");
        AccessoriFattura(s, anno, f);
        int rigaFattura = 0;
        // Gives each invoice its own run of notes, with no overlap: with 3 notes an invoice, the
        // first takes 1 to 3 and the second 4 to 6. `rigaFattura` goes on counting across the
        // notes, while r starts again from 1 in each.
        for (int d = (f - 1) * o.documenti + 1; d <= f * o.documenti; ++d) {
            s.Inserisci(
                "DdtTest",
                {{"Anno", anno}, {"NumRif", d}, {"NumDoc", d}, {"Stato", "E"}, {"AnnoMovim", anno}, {"NumMovim", d}});
            TestataMovimento(s, anno, d);
            for (int r = 1; r <= o.righe; ++r) {
                const double qta = 1 + r % 4;
                // The unit price is 10 plus r % 7 and the quantity 1 plus r % 4. Row 1 has
                // quantity 2 at 11.00, so 22.00, and row 4 has quantity 1 at 14.00.
                const double valore = (10.0 + r % 7) * qta;
                RigaMovimento(s, anno, d, r, qta, valore);
                ++rigaFattura;
                // With `accumulata` the row keeps the source type D but has 0 as the note's number
                // and row. The link to the note is then in FatAccum, written below with both row
                // numbers.
                RigaFattura(s, anno, f, rigaFattura, qta, valore, "D", o.accumulata ? 0 : d, o.accumulata ? 0 : r);
                // One e-invoice row for each invoice row, paired by RigLiv: it must use the
                // invoice's count and not r, which repeats from one note to the next.
                s.Inserisci("FatDetFe", {{"Anno", anno}, {"NumRif", f}, {"RigLiv", rigaFattura}});
                if (o.accumulata)
                    s.Inserisci("FatAccum", {{"FatAnno", anno},
                                             {"FatNumRif", f},
                                             {"FatRigDet", rigaFattura},
                                             {"DdtAnno", anno},
                                             {"DdtNumRif", d},
                                             {"DdtRigDet", r}});
            }
            Lock(s, "D", anno, d, "5", "0");
            Lock(s, "M", anno, d, "0", "E", d);
        }
        // Even invoices get one more row, at the end, with no source: its type is NULL and its
        // numbers are 0, so it leads back to no delivery note.
        if (o.altraRiga && f % 2 == 0) {
            ++rigaFattura;
            RigaFattura(s, anno, f, rigaFattura, 1, 5.0, "", 0, 0);
            s.Inserisci("FatDetFe", {{"Anno", anno}, {"NumRif", f}, {"RigLiv", rigaFattura}});
        }
        Lock(s, "F", anno, f, "0", "0");
        // Invoices 1 to `chiuse` are also put in DocDaElab and the later ones are not, so one run
        // can hold both situations. With `chiuse` 0 none is listed.
        if (f <= o.chiuse)
            s.Inserisci("DocDaElab", {{"Utente", UtenteAggiornamento},
                                      {"Programma", "EvaRipriEddt"},
                                      {"Comando", "C"},
                                      {"Anno", anno},
                                      {"NumReg", f}});
    }
}

// Each case writes documents and journal rows that agree with each other; they differ in where the
// goods of an invoice come from and in the states left in the journal.
void Movimenti(Scrittura& s, const OpzioniMovimenti& o)
{
    const int anno = o.anno;
    switch (o.tipo) {
    case OpzioniMovimenti::MovimentoProprio:
        // The number of invoices here is `documenti`, not `fatture`, since each one is a document
        // of its own. Invoice f has movement f, which gets a header and no rows.
        for (int f = 1; f <= o.documenti; ++f) {
            TestataFattura(s, anno, f, {"NumMovim", f}, "N", "", 1.0);
            // The value passed is the total of the row and not the unit price: row 1 has quantity
            // 2 and total 11.00, so a unit price of 5.50.
            for (int r = 1; r <= o.righe; ++r) RigaFattura(s, anno, f, r, 1 + r % 4, 10.0 + r % 7, "", 0, 0);
            TestataMovimento(s, anno, f);
            Lock(s, "F", anno, f, "C", "F");
            Lock(s, "M", anno, f, "0", "F");
        }
        break;
    case OpzioniMovimenti::Riepilogativa:
        for (int f = 1; f <= o.fatture; ++f) {
            // The invoice has an exchange rate of 1.25 while its movements have 1.0. Invoice rows
            // are therefore written at 1.25 times the value of the movement's row: 22.00 there
            // becomes 27.50 here.
            TestataFattura(s, anno, f, {"NumMovim", 0}, "S", "D", 1.25);
            int rigaFattura = 0;
            for (int d = (f - 1) * o.documenti + 1; d <= f * o.documenti; ++d) {
                s.Inserisci("DdtTest", {{"Anno", anno},
                                        {"NumRif", d},
                                        {"NumDoc", d},
                                        {"Stato", "E"},
                                        {"AnnoMovim", anno},
                                        {"NumMovim", d}});
                TestataMovimento(s, anno, d);
                for (int r = 1; r <= o.righe; ++r) {
                    const double qta = 1 + r % 4;
                    const double valore = (10.0 + r % 7) * qta;
                    RigaMovimento(s, anno, d, r, qta, valore);
                    // The row number is raised before use, so the rows of an invoice go from 1
                    // without gaps over all its notes, while d and r lead back to the note's own
                    // row.
                    RigaFattura(s, anno, f, ++rigaFattura, qta, valore * 1.25, "D", d, r);
                }
                Lock(s, "M", anno, d, "0", "F");
            }
            Lock(s, "F", anno, f, "C", "F");
        }
        break;
    case OpzioniMovimenti::DaOrdini:
        // This case writes no movements: the invoice rows refer straight to the order rows, with
        // type O.
        for (int f = 1; f <= o.fatture; ++f) {
            TestataFattura(s, anno, f, {"NumMovim", 0}, "N", "O", 1.0);
            int rigaFattura = 0;
            for (int o2 = (f - 1) * o.documenti + 1; o2 <= f * o.documenti; ++o2) {
                s.Inserisci("OrdVenTest", {{"Anno", anno},
                                           {"NumRif", o2},
                                           {"FattDocumento", "OV"},
                                           {"MagazzProv", "01"},
                                           {"PrezziIvati", "N"},
                                           {"NumDoc", o2},
                                           {"Stato", "E"}});
                for (int r = 1; r <= o.righe; ++r) {
                    const double qta = 2 + r % 5;
                    // The order row is fulfilled in full, QtaEvasa being the whole quantity, and
                    // the invoice row takes that same quantity. The price is 10 a unit: row 1 has
                    // quantity 3 and value 30.00. ValLire uses 19362.7, which is 10 times 1936.27,
                    // and is not rounded here, unlike in RigaFattura.
                    s.Inserisci("OrdVenDett", {{"Anno", anno},
                                               {"NumRif", o2},
                                               {"RigLiv", r},
                                               {"TipoRiga", "A"},
                                               {"StatoRiga", "E"},
                                               {"Articolo", CodiceArticoloDemo(r)},
                                               {"Iva", "22"},
                                               {"Qta", qta},
                                               {"QtaEvasa", qta},
                                               {"ValEuro", qta * 10},
                                               {"ValLire", qta * 19362.7}});
                    RigaFattura(s, anno, f, ++rigaFattura, qta, qta * 10, "O", o2, r);
                }
                Lock(s, "O", anno, o2, "D", "F");
            }
            Lock(s, "F", anno, f, "D", "F");
        }
        break;
    // The options `accumulata`, `altraRiga` and `chiuse` have an effect in this case alone.
    case OpzioniMovimenti::EvasioneInterrotta: EvasioneInterrotta(s, o); break;
    }
}

}  // namespace

void GeneraMovimentiAggiornamento(QSqlDatabase& db, Dialetto dialetto, const OpzioniMovimenti& opzioni)
{
    // The articles are written for the same year as the documents, since ArticoliProg is keyed by
    // year too. Euro, 22 and FT are inserted here as in GeneraAziendaAggiornamento but with other
    // columns: neither generator builds on the rows of the other.
    InTransazione(db, dialetto, QStringLiteral("GeneraMovimentiAggiornamento"), [&](Scrittura& scrittura) {
        AnagraficheMagazzino(scrittura, opzioni.anno);
        Movimenti(scrittura, opzioni);
    });
}
