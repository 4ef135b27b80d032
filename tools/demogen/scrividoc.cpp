/*
 * Writes delivery notes and invoices with their dependent rows. ScriviDdt and ScriviFattura share
 * the same steps: Testata builds the header columns, then ScriviRighe and ScriviSpese write lines
 * and charges into the tables named by a FamigliaDoc. The invoice adds its own header columns, the
 * instalments and one FatTestFe row. Rows of a document are joined by doc.anno and doc.numRif, and
 * those below a line also by its line number. Since Scrittura fixes the columns of a table at its
 * first row, column lists must not vary from one document to another; absent values are written as
 * Null instead.
 */
#include "tools/demogen/scrividoc.h"

#include "tools/demogen/importi.h"
#include "tools/demogen/valoridemo.h"

#include <QDateTime>

namespace {

// The tables of one document family.
struct FamigliaDoc {
    const char* testa;
    const char* dett;
    // Gets a row for each LivelloDoc of a line, the split of its quantity over two level codes.
    const char* liv;
    const char* spese;
    const char* matr;
    // Gets a row for each lot of a line, with the supplier account the lot came from.
    const char* rintraccia;
};

// Names are written out in full because they don't follow from a prefix: the invoice tables start
// with "Fat", but the lot table with "Fatt".
const FamigliaDoc FamigliaDdt{"DdtTest", "DdtDett", "DdtLiv", "DdtSpese", "DdtMatr", "DdtRintraccia"};
const FamigliaDoc FamigliaFatture{"FatTest", "FatDett", "FatLiv", "FatSpese", "FatMatr", "FattRintraccia"};

// Quantities are kept as whole hundredths, so 1250 becomes 12.5. The cast comes before the
// division, which would otherwise drop the decimals.
double Qta(int64_t centesimi)
{
    return double(centesimi) / 100;
}

// Header columns shared by both families, in the order of the DDT header.
std::vector<Campo> Testata(const Documento& doc)
{
    const ClienteDemo& c = *doc.cliente;
    // Taken from the document, not from the function that is writing it: a document passed to
    // ScriviDdt must have fattura unset, or its shipping columns stay Null.
    const bool ddt = !doc.fattura;
    int colli = 0;
    double peso = 0;
    for (const RigaDoc& r : doc.righe) {
        // Packages are summed over all lines, the weight only over those measured in "KG". A
        // document sold by the piece therefore has a weight of 0.
        colli += r.colli;
        if (r.um == QLatin1String("KG")) peso += Qta(r.qtaCentesimi);
    }
    // Derives a departure time from the reference number, so the same document gets the same time
    // on each run. Number 123 gives hour 8 + 3 = 11 and minute 861 % 60 = 21, that is 11:21; hours
    // run from 8 to 17 and minutes stay below 60.
    const QDateTime partenza(doc.data, QTime(8 + doc.numRif % 10, (doc.numRif * 7) % 60));
    // Both kinds of document return the same columns in the same order; only the values depend on
    // ddt. Delivery address, carrier and transport data are filled for a delivery note and Null
    // for an invoice. DaFatturare is "N" on a delivery note in state "E" and "S" in any other
    // state. The note text appears on delivery notes whose number is a multiple of 20, such as 40
    // or 60.
    return {
        {"Anno", doc.anno},
        {"NumRif", doc.numRif},
        {"DataRif", doc.data},
        {"FattDocumento", doc.fattDocumento},
        {"PreDoc", Testo(doc.preDoc)},
        {"NumDoc", doc.numDoc},
        {"DataDoc", doc.data},
        {"Stato", Testo(doc.stato)},
        {"GruppoCli", c.conto.gruppo},
        {"MastroCli", c.conto.mastro},
        {"ContoCli", c.conto.conto},
        {"Tipo", QStringLiteral("3")},
        {"RifCli", Nullo},
        {"Iva", Nullo},
        {"IvaSosp", QStringLiteral("N")},
        {"DaFatturare",
         ddt ? QVariant(doc.stato == QLatin1String("E") ? QStringLiteral("N") : QStringLiteral("S")) : Nullo},
        {"Listino", c.listino},
        {"PrezziIvati", QStringLiteral("N")},
        {"Moneta", doc.moneta},
        {"Cambio", doc.cambio},
        {"Pagamento", c.pagamento},
        {"RagRB", Nullo},
        {"RagOrd", Nullo},
        {"RagDDT", Nullo},
        {"Banca", c.banca},
        {"ScontoCli", Nullo},
        {"ScontoPag", Nullo},
        {"PrezzoDDT", Nullo},
        {"MagazzProv", QStringLiteral("01")},
        {"MagazzDest", Nullo},
        {"Agente1", c.agente},
        {"Agente2", Nullo},
        {"TipoProvv", QStringLiteral("P")},
        {"TipoProvv2", Nullo},
        {"PercProvv1", doc.percProvv},
        {"PercProvv2", 0.0},
        {"Acconto", 0.0},
        {"Nota", ddt && doc.numRif % 20 == 0
                     ? QVariant(QStringLiteral("Consegnare al mattino.\r\nCitofonare al magazzino."))
                     : Nullo},
        {"StampoNota", Nullo},
        {"NumNota1", Nullo},
        {"NumNota2", Nullo},
        {"NumNota3", Nullo},
        {"IndSped", Nullo},
        {"RagSoc", ddt ? QVariant(c.ragSoc) : Nullo},
        {"RagSoc2", Nullo},
        {"IndirizzoSped", ddt ? QVariant(c.indirizzo) : Nullo},
        {"CAPSped", ddt ? QVariant(c.cap) : Nullo},
        {"LocalitaSped", ddt ? QVariant(c.localita) : Nullo},
        {"PrSped", ddt ? QVariant(c.pr) : Nullo},
        {"StatoSped", ddt ? QVariant(c.stato) : Nullo},
        {"AspettoBene", ddt ? QVariant(QStringLiteral("SCA")) : Nullo},
        {"DescAspetto", ddt ? QVariant(QStringLiteral("Scatole")) : Nullo},
        {"CauTrasporto", ddt ? QVariant(QStringLiteral("VEN")) : Nullo},
        {"DescCauTrasporto", ddt ? QVariant(QStringLiteral("Vendita")) : Nullo},
        {"Resa", ddt ? QVariant(QStringLiteral("FRA")) : Nullo},
        {"DescResa", ddt ? QVariant(QStringLiteral("Franco destino")) : Nullo},
        {"Trasporto", ddt ? QVariant(QStringLiteral("VET")) : Nullo},
        {"DescTrasporto", ddt ? QVariant(QStringLiteral("Vettore")) : Nullo},
        {"Vettore", ddt ? QVariant(QStringLiteral("V01")) : Nullo},
        {"RagSocVett", ddt ? QVariant(QStringLiteral("Trasporti Rapidi Demo S.r.l.")) : Nullo},
        {"IndirizzoVett", ddt ? QVariant(QStringLiteral("Via dei Trasporti 5")) : Nullo},
        {"CAPVett", ddt ? QVariant(QStringLiteral("20121")) : Nullo},
        {"LocalitaVett", ddt ? QVariant(QStringLiteral("Milano")) : Nullo},
        {"PrVett", ddt ? QVariant(QStringLiteral("MI")) : Nullo},
        {"TargaVett", ddt ? QVariant(QStringLiteral("AB123CD")) : Nullo},
        {"DataRitiroMerce", Nullo},
        {"DataInizioTrasp", ddt ? QVariant(doc.data) : Nullo},
        {"OraRitiroMerce", Nullo},
        {"OraInizioTrasp", ddt ? QVariant(partenza) : Nullo},
        {"Colli", colli},
        {"Peso", peso},
        {"TotMerce", Importo(doc.totMerce)},
        {"TotSpese", Importo(doc.totSpese)},
        {"TotIva", Importo(doc.totIva)},
        {"TotDocum", Importo(doc.totDocum)},
        {"TotImpon", Importo(doc.totImpon)},
        {"LiberoTest1", Nullo},
        {"LiberoTest2", Nullo},
        {"LiberoTest3", Nullo},
        {"LiberoTest4", Nullo},
        {"Lingua", QStringLiteral("IT")},
        {"Interno", QStringLiteral("N")},
        {"DescPers1", Nullo},
        {"DescPers2", Nullo},
        {"DescPers3", Nullo},
        {"Trasferito", doc.trasferito ? QVariant(QStringLiteral("S")) : Nullo},
        {"AnnoMovim", 0},
        {"NumMovim", 0},
        {"AnnoMovimRientro", 0},
        {"NumMovimRientro", 0},
        {"Provenienza", Nullo},
        {"ScoPagSuDett", QStringLiteral("N")},
        {"PercRitAcc", 0.0},
    };
}

// Writes each line followed by its levels, serial numbers and lots. The running number starts at 1
// and serves as both RigDet and RigLiv; the dependent rows repeat it as RigLiv, which is their
// only link to the line. Reordering doc.righe therefore renumbers all of them together.
void ScriviRighe(Scrittura& s, const Documento& doc, const FamigliaDoc& f)
{
    int numero = 0;
    for (const RigaDoc& r : doc.righe) {
        ++numero;
        // A "D" line keeps its description and package count, but its quantity, price and values
        // are stored as Null rather than 0.
        const bool valorizzata = r.tipoRiga != QLatin1String("D");
        // The lire amount is derived from this euro value, not from the document currency, so both
        // columns rest on the same conversion.
        const Currency euro = ValoreEuro(doc, r.valTotale);
        // The detail row has room for one lot, repeated in DescPers1 and DescPers3, and the last
        // one is taken. With lots L1 and L2 it shows L2, while TotLotti says 2 and the lot table
        // below receives both.
        const QString lotto = r.lotti.isEmpty() ? QString() : r.lotti.last().lotto;
        // A line without an article is allowed here and stores Null as its code. TotMatricole and
        // TotLotti hold the number of serial and lot rows written for the line, so they must keep
        // coming from the same lists as the loops below.
        s.Inserisci(f.dett, {{"Anno", doc.anno},
                             {"NumRif", doc.numRif},
                             {"RigDet", numero},
                             {"RigLiv", numero},
                             {"TipoRiga", r.tipoRiga},
                             {"FormatoRiga", Nullo},
                             {"DoveStampoDesLung", Nullo},
                             {"Articolo", r.articolo ? QVariant(r.articolo->codice) : Nullo},
                             {"Descrizione", r.descrizione},
                             {"UM", Testo(r.um)},
                             {"Qta", valorizzata ? QVariant(Qta(r.qtaCentesimi)) : Nullo},
                             {"FatCon", 1.0},
                             {"Colli", r.colli},
                             {"ValUnitario", valorizzata ? Importo(r.prezzo) : Nullo},
                             {"ValTotale", valorizzata ? Importo(r.valTotale) : Nullo},
                             {"ScontoTab", Nullo},
                             {"ScontoCli", Nullo},
                             {"ScontoArt", Nullo},
                             {"ScontoQuant", Nullo},
                             {"ScontoTot", Testo(TestoSconti(r.sconti))},
                             {"FlScontoPag", QStringLiteral("S")},
                             {"Promozione", QStringLiteral("N")},
                             {"Iva", Testo(r.iva)},
                             {"GruppoVen", Testo(r.ricavo.gruppo)},
                             {"MastroVen", Testo(r.ricavo.mastro)},
                             {"ContoVen", Testo(r.ricavo.conto)},
                             {"StatoRiga", Nullo},
                             {"Omaggio", QStringLiteral("N")},
                             {"PercProvv1", doc.percProvv},
                             {"PercProvv2", 0.0},
                             {"Lunghezza", 0.0},
                             {"Larghezza", 0.0},
                             {"Altezza", 0.0},
                             {"NotaSopra", Nullo},
                             {"NotaSotto", Nullo},
                             {"NotaSopraStamp", Nullo},
                             {"NotaSottoStamp", Nullo},
                             {"ValLire", valorizzata ? Importo(ValoreLire(euro)) : Nullo},
                             {"ValEuro", valorizzata ? Importo(euro) : Nullo},
                             {"FlagStato", Nullo},
                             {"DescPers1", Testo(lotto)},
                             {"DescPers2", Nullo},
                             {"DescPers3", Testo(lotto)},
                             {"DescPers4", Nullo},
                             {"DescPers5", Nullo},
                             {"DescPers6", Nullo},
                             {"DescPers7", Nullo},
                             {"DescPers8", Nullo},
                             {"DescPers9", Nullo},
                             {"DescPers10", Nullo},
                             {"CentroDiCosto", Nullo},
                             {"BeneUsato", Nullo},
                             {"SoggRitAcc", QStringLiteral("N")},
                             {"CompGiornMens", Nullo},
                             {"DataCompDa", Nullo},
                             {"DataCompA", Nullo},
                             {"TipoProv", Nullo},
                             {"AnnoRifProv", 0},
                             {"NumRifProv", 0},
                             {"RigaRifProv", 0},
                             {"QtaProv", 0.0},
                             {"TotMatricole", double(r.matricole.size())},
                             {"TotLotti", double(r.lotti.size())}});
        // The article is dereferenced for its level groups, so a line with levels must have one.
        // Unit price, discount and unit of measure are those of the line; quantity and total
        // belong to the level.
        for (const LivelloDoc& l : r.livelli) {
            // Converted from the level's own total instead of being split from the euro value of
            // the line.
            const Currency euroLiv = ValoreEuro(doc, l.valTotale);
            s.Inserisci(f.liv, {{"Anno", doc.anno},
                                {"NumRif", doc.numRif},
                                {"RigLiv", numero},
                                {"Livello1", l.livello1},
                                {"Livello2", l.livello2},
                                {"RigLivOrig", 0},
                                {"UM", r.um},
                                {"FatCon", 1.0},
                                {"Qta", Qta(l.qtaCentesimi)},
                                {"ValUnitario", Importo(r.prezzo)},
                                {"ValTotale", Importo(l.valTotale)},
                                {"ScontoTot", Testo(TestoSconti(r.sconti))},
                                {"FlagStato", Nullo},
                                {"StatoRiga", Nullo},
                                {"ValLire", Importo(ValoreLire(euroLiv))},
                                {"ValEuro", Importo(euroLiv)},
                                {"QtaProv", 0.0},
                                {"LivGruppo1", Testo(r.articolo->livGruppo1)},
                                {"LivGruppo2", Testo(r.articolo->livGruppo2)}});
        }
        // One row per serial number, with no quantity column; a line without serial numbers writes
        // nothing.
        for (const QString& matricola : r.matricole) {
            s.Inserisci(f.matr, {{"Anno", doc.anno},
                                 {"NumRif", doc.numRif},
                                 {"RigLiv", numero},
                                 {"Matricola", matricola},
                                 {"TipOpe", QStringLiteral("S")}});
        }
        // This table calls the document number NumReg, but it holds the same doc.numRif as the
        // other tables. As with levels, a line with lots must have an article. The quantity is
        // that of the single lot, not of the line.
        for (const LottoDoc& l : r.lotti) {
            s.Inserisci(f.rintraccia, {{"Anno", doc.anno},
                                       {"NumReg", doc.numRif},
                                       {"RigLiv", numero},
                                       {"Articolo", r.articolo->codice},
                                       {"GruppoCliFor", l.fornitore.gruppo},
                                       {"MastroCliFor", l.fornitore.mastro},
                                       {"ContoCliFor", l.fornitore.conto},
                                       {"Lotto", l.lotto},
                                       {"NrProgLotto", 1},
                                       {"DataReg", doc.data},
                                       {"Qta", Qta(l.qtaCentesimi)},
                                       {"TipOpe", QStringLiteral("S")},
                                       {"LottoPrec", Nullo},
                                       {"NrProgLottoPrec", 0},
                                       {"ArticoloProd", Nullo},
                                       {"GruppoProd", Nullo},
                                       {"MastroProd", Nullo},
                                       {"ContoProd", Nullo},
                                       {"LottoProd", Nullo},
                                       {"NrProgLottoProd", 0}});
        }
    }
}

// Numbers the charges from 1, separately from the document lines. VAT code and amount come from
// the document, while code and account come from the charge definition that sp.spesa points to,
// which must not be null. ScriviMovimentoFattura posts to that same account, so the stored charge
// and its ledger row agree.
void ScriviSpese(Scrittura& s, const Documento& doc, const FamigliaDoc& f)
{
    int riga = 0;
    for (const SpesaDoc& sp : doc.spese) {
        s.Inserisci(f.spese, {{"Anno", doc.anno},
                              {"NumRif", doc.numRif},
                              {"Riga", ++riga},
                              {"Spesa", sp.spesa->codice},
                              {"Iva", sp.iva},
                              {"Percentuale", 0.0},
                              {"Importo", Importo(sp.importo)},
                              {"ImportoMin", 0.0},
                              {"ImportoMax", 0.0},
                              {"SoggRitAcc", QStringLiteral("N")},
                              {"CassaPrev", QStringLiteral("N")},
                              {"TipoAddebito", QStringLiteral("I")},
                              {"Gruppo", sp.spesa->conto.gruppo},
                              {"Mastro", sp.spesa->conto.mastro},
                              {"Conto", sp.spesa->conto.conto},
                              {"Articolo", Nullo}});
    }
}

}  // namespace

// Writes the header before the rows that refer to its year and number. A failed insert throws and
// skips the remaining rows; no transaction is opened here, so undoing the earlier ones is up to
// the caller.
void ScriviDdt(Scrittura& s, const Documento& doc)
{
    s.Inserisci(FamigliaDdt.testa, Testata(doc));
    ScriviRighe(s, doc, FamigliaDdt);
    ScriviSpese(s, doc, FamigliaDdt);
}

// Follows the sequence of ScriviDdt on the invoice tables, then adds the rows that only an invoice
// has. The ledger entry is not written here but by ScriviMovimentoFattura.
void ScriviFattura(Scrittura& s, const Documento& doc)
{
    std::vector<Campo> testata = Testata(doc);
    // These columns exist only in the invoice header and go after the shared ones. The two headers
    // can differ in length because they are separate tables, each with its own prepared statement.
    // An original document number of 0 or an invalid original date becomes Null, as in the ledger
    // header.
    testata.insert(testata.end(), {{"AnnoMovProd", 0},
                                   {"NumMovProd", 0},
                                   {"AnnoMovDiBa", 0},
                                   {"NumMovDiBa", 0},
                                   {"Riepilogativa", QStringLiteral("N")},
                                   {"Abbuono", 0.0},
                                   {"Bolli", QStringLiteral("N")},
                                   {"ImponRitAcc", 0.0},
                                   {"AnnoCont", 0},
                                   {"NumCont", 0},
                                   {"PreDocOrig", Testo(doc.preDocOrig)},
                                   {"NumDocOrig", doc.numDocOrig ? QVariant(QString::number(doc.numDocOrig)) : Nullo},
                                   {"DataDocOrig", doc.dataDocOrig.isValid() ? QVariant(doc.dataDocOrig) : Nullo},
                                   {"PeriodoIva", doc.data.month()},
                                   {"AnnoIva", doc.data.year()},
                                   {"RifAnniPrec", Nullo},
                                   {"Contratto", Nullo},
                                   {"CIG", Nullo},
                                   {"CUP", Nullo},
                                   {"FattAccomp", Nullo},
                                   {"CentroDiCosto", Nullo}});
    s.Inserisci(FamigliaFatture.testa, testata);
    ScriviRighe(s, doc, FamigliaFatture);
    ScriviSpese(s, doc, FamigliaFatture);
    int rata = 0;
    // Instalments are written as already computed in doc.rate and numbered from 1 in that order.
    // Each is converted to euro on its own, and the payment type is the same on all of them. An
    // empty list writes no rows.
    for (const RataDoc& r : doc.rate) {
        s.Inserisci("FatScadenze", {{"Anno", doc.anno},
                                    {"NumRif", doc.numRif},
                                    {"Rata", ++rata},
                                    {"DataScad", r.data},
                                    {"Importo", Importo(r.importo)},
                                    {"ImportoEuro", Importo(ValoreEuro(doc, r.importo))},
                                    {"PagTipo", Testo(doc.pagTipo)}});
    }
    // Each invoice gets exactly one row here, even though all columns beyond the key are Null.
    s.Inserisci("FatTestFe", {{"Anno", doc.anno},
                              {"NumRif", doc.numRif},
                              {"FENumeroBollo", Nullo},
                              {"FEImportoBollo", Nullo},
                              {"FEOrdAcqCIG", Nullo},
                              {"FEOrdAcqCUP", Nullo}});
}
