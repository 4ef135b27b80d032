/*
 * Fills the stock tables of a demo company in two steps, each inside its own InTransazione call.
 * The first step writes warehouses, causals, articles and lots; the second stages movements that
 * name those articles and lots through codes computed from the same index, so it must not be given
 * more articles than the first step wrote. Articles run in groups of three, of which the third has
 * levels, and the movements rely on that pattern to pick the kind they need.
 */
#include "tools/demogen/magazzinodemo.h"

#include "platform/util/errore.h"
#include "tools/demogen/casuale.h"
#include "tools/demogen/intransazione.h"
#include "tools/demogen/scrittura.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Goes into Livello2 of the level rows, since only Livello1 carries a size there.
const QString AssenteMagazzino = QStringLiteral("~ç~");
const QString Taglie[] = {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")};

// Indexes start at 0 and codes at 1: index 0 gives "MG00001" and index 14 gives "MG00015".
QString Articolo(int indice)
{
    return QStringLiteral("MG%1").arg(indice + 1, 5, 10, QLatin1Char('0'));
}
// True for indexes 2, 5, 8 and so on, that is "MG00003", "MG00006", "MG00009". ScriviMovimentiDemo
// builds its indexes on this same rule, so the two must change together.
bool ConLivelli(int indice)
{
    return indice % 3 == 2;
}

// Looks the header up by year and number; finding a row is enough, its content is not read. A
// failed query throws, which makes the caller's InTransazione roll back the whole batch.
bool TestataPresente(QSqlDatabase& db, int anno, long numero)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM MovMagTes WHERE Anno = ? AND NumReg = ?"));
    q.addBindValue(anno);
    q.addBindValue(static_cast<qlonglong>(numero));
    if (!q.exec()) throw ErroreRuntime(0, q.lastError().text(), QStringLiteral("Magazzino demo"));
    return q.next();
}

}  // namespace

void ScriviAnagraficheMagazzinoDemo(QSqlDatabase& db, Dialetto dialetto, const OpzioniMagazzino& opzioni)
{
    InTransazione(db, dialetto, QStringLiteral("Magazzino demo"), [&](Scrittura& s) {
        for (const char* magazzino : {"01", "02"})
            s.Inserisci("Magazzini", {{"Magazzino", QString::fromLatin1(magazzino)},
                                      {"Descrizione", QStringLiteral("Magazzino %1").arg(magazzino)}});
        // Lists just the fields in which the two causals differ; the loop below gives both the
        // same value for the others.
        const struct {
            const char *codice, *descrizione, *carScar, *prov, *dest, *acqVen, *valorizza;
        } causali[] = {{"MGC", "Carico da fornitore", "C", "F", "M", "A", "N"},
                       {"MGS", "Scarico a cliente", "S", "M", "F", "V", "P"}};
        for (const auto& c : causali)
            s.Inserisci("MagCausali", {{"MagCausale", QString::fromLatin1(c.codice)},
                                       {"Descrizione", QString::fromUtf8(c.descrizione)},
                                       {"TipoMov", QStringLiteral("N")},
                                       {"CarScar", QString::fromLatin1(c.carScar)},
                                       {"Segno", QStringLiteral("+")},
                                       {"Prov", QString::fromLatin1(c.prov)},
                                       {"Dest", QString::fromLatin1(c.dest)},
                                       {"QualeProgrQta", 0},
                                       {"AggMedioCar", QStringLiteral("S")},
                                       {"AggMedioPon", QStringLiteral("S")},
                                       {"AggCostoUlt", QStringLiteral("S")},
                                       {"AcqVen", QString::fromLatin1(c.acqVen)},
                                       {"ValorizzScarico", QString::fromLatin1(c.valorizza)},
                                       {"RipartSpese", QStringLiteral("V")}});
        // Only articles with levels get a LivGruppo1 and FlagLivLis 1; for the others the group is
        // left null.
        for (int i = 0; i < opzioni.articoli; ++i) {
            s.Inserisci("Articoli", {{"Articolo", Articolo(i)},
                                     {"Descrizione", QStringLiteral("Articolo di magazzino %1").arg(i + 1)},
                                     {"ArtUM", QStringLiteral("PZ")},
                                     {"ArtMag", QStringLiteral("S")},
                                     {"LivGruppo1", ConLivelli(i) ? QVariant(QStringLiteral("TAGLIE")) : QVariant()},
                                     {"FlagLivLis", ConLivelli(i) ? 1 : 0}});
            // One lot per article, numbered like its code: "L15" belongs to "MG00015". Supplier,
            // lot name and NrProgLotto 1 are the values the first lot row of a staged detail row
            // carries, so they must stay equal in both places.
            s.Inserisci("Lotti", {{"Articolo", Articolo(i)},
                                  {"GruppoCliFor", QStringLiteral("08")},
                                  {"MastroCliFor", QStringLiteral("01")},
                                  {"ContoCliFor", QStringLiteral("000002")},
                                  {"Lotto", QStringLiteral("L%1").arg(i + 1)},
                                  {"NrProgLotto", 1},
                                  {"Chiuso", QStringLiteral("A")}});
        }
    });
}

// With the default options, 10 movements of 10 rows give 100 detail rows, 100 serials and 100 lot
// rows. Movements 0, 3, 6 and 9 use articles with levels, so their 40 detail rows add 80 level
// rows.
void ScriviMovimentiDemo(QSqlDatabase& db, Dialetto dialetto, const OpzioniMagazzino& opzioni)
{
    // Seeded afresh on each call, which is what makes equal options give equal rows. Adding,
    // removing or moving a draw changes the values of the rows after it.
    Casuale caso(opzioni.seme);
    InTransazione(db, dialetto, QStringLiteral("Magazzino demo"), [&](Scrittura& s) {
        for (int m = 0; m < opzioni.movimenti; ++m) {
            const long numero = opzioni.primoNumero + m;
            // With terziConLivelli at 1, movements 0, 3, 6 and so on have levels; 0 gives none and
            // 3 gives them to every movement. The choice holds for all rows of the movement.
            const bool livelli = m % 3 < opzioni.terziConLivelli;
            // The remainder keeps the date inside opzioni.anno: offsets run from 0 to 359, so the
            // last date is 26 December, or 25 December in a leap year, and movement 360 starts
            // again from 1 January.
            const QDate data = QDate(opzioni.anno, 1, 1).addDays(m % 360);
            // A header already there is kept as it is, and the staged rows are added under its
            // number.
            if (!TestataPresente(db, opzioni.anno, numero))
                s.Inserisci("MovMagTes", {{"Anno", opzioni.anno},
                                          {"NumReg", static_cast<qlonglong>(numero)},
                                          {"DataReg", data},
                                          {"MagCausale", QStringLiteral("MGC")},
                                          {"MagazzinoProv", QStringLiteral("01")},
                                          {"MagazzinoDest", QStringLiteral("01")},
                                          {"GruppoCliFor", QStringLiteral("08")},
                                          {"MastroCliFor", QStringLiteral("01")},
                                          {"ContoCliFor", QStringLiteral("000002")},
                                          {"Moneta", QStringLiteral("Euro")},
                                          {"Cambio", 1.0},
                                          {"ImportoSpese", 10.0}});
            for (int r = 1; r <= opzioni.righe; ++r) {
                // Draws a group of three articles, then a place within it: place 2 has levels,
                // places 0 and 1 do not. Group 4 gives index 14, "MG00015", for a movement with
                // levels, and 12 or 13 for one without.
                int indice = caso.Intero(0, opzioni.articoli / 3 - 1) * 3 + (livelli ? 2 : caso.Intero(0, 1));
                // An index past the last article falls back to the first one of the same kind.
                if (indice >= opzioni.articoli) indice = livelli ? 2 : 0;
                const int qta = caso.Intero(1, 20);
                // Drawn in whole cents and then divided, so a price has at most two decimals.
                const double prezzo = caso.Intero(100, 5000) / 100.0;
                const double totale = qta * prezzo;
                // Builds the quantity and value columns that detail and level rows share. The unit
                // price is the row's own, while quantity and amount are passed in, because a level
                // row holds just its part. Lire come from the fixed rate of 1936.27 per euro.
                const auto valori = [&](int quantita, double importo) {
                    return std::vector<Campo>{{"Qta", double(quantita)},         {"QtaAggMag", double(quantita)},
                                              {"ValUnitario", prezzo},           {"ValTotale", importo},
                                              {"ValLire", importo * 1936.27},    {"ValEuro", importo},
                                              {"FlagStato", QStringLiteral("0")}};
                };
                // The row number goes into both RigReg and RigLiv; level, serial and lot rows
                // carry only RigLiv, which ties them to this row.
                std::vector<Campo> riga{{"Anno", opzioni.anno},
                                        {"NumReg", static_cast<qlonglong>(numero)},
                                        {"RigReg", r},
                                        {"RigLiv", r},
                                        {"Articolo", Articolo(indice)},
                                        {"UM", QStringLiteral("PZ")},
                                        {"FatCon", 1.0}};
                for (const Campo& c : valori(qta, totale)) riga.push_back(c);
                s.Inserisci("MovMagDettApp", riga);
                if (livelli) {
                    // The second level takes what the halving leaves, so the two always add up to
                    // the row: 7 splits into 3 and 4, and 1 into 0 and 1.
                    const int prima = qta / 2;
                    for (int l = 0; l < 2; ++l) {
                        const int quantita = l == 0 ? prima : qta - prima;
                        // Adding l to the row number gives the two levels of a row different
                        // sizes: row 1 gets M and L, row 2 gets L and S.
                        std::vector<Campo> livello{{"Anno", opzioni.anno},
                                                   {"NumReg", static_cast<qlonglong>(numero)},
                                                   {"RigLiv", r},
                                                   {"Livello1", Taglie[(r + l) % 3]},
                                                   {"Livello2", AssenteMagazzino},
                                                   {"UM", QStringLiteral("PZ")}};
                        for (const Campo& c : valori(quantita, quantita * prezzo)) livello.push_back(c);
                        s.Inserisci("MovMagLivApp", livello);
                    }
                }
                // Movement, row and counter make up the serial, so none repeats within a run: the
                // first serial of row 3 in movement 12 is "S12-3-0". Their number does not depend
                // on the quantity.
                for (int k = 0; k < opzioni.matricole; ++k)
                    s.Inserisci("MovMagMatrApp", {{"Anno", opzioni.anno},
                                                  {"NumReg", static_cast<qlonglong>(numero)},
                                                  {"RigLiv", r},
                                                  {"Matricola", QStringLiteral("S%1-%2-%3").arg(numero).arg(r).arg(k)},
                                                  {"TipOpe", QStringLiteral("C")}});
                for (int k = 0; k < opzioni.lotti; ++k)
                    s.Inserisci("MovMagRintracciaApp", {{"Anno", opzioni.anno},
                                                        {"NumReg", static_cast<qlonglong>(numero)},
                                                        {"RigLiv", r},
                                                        {"Articolo", Articolo(indice)},
                                                        {"GruppoCliFor", QStringLiteral("08")},
                                                        {"MastroCliFor", QStringLiteral("01")},
                                                        {"ContoCliFor", QStringLiteral("000002")},
                                                        {"Lotto", QStringLiteral("L%1").arg(indice + 1)},
                                                        {"NrProgLotto", k + 1},
                                                        {"DataReg", data},
                                                        {"Qta", double(qta)},
                                                        {"TipOpe", QStringLiteral("C")}});
            }
        }
    });
}
