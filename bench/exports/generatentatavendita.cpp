/*
 * Writes payment terms, customers of one agent, items, price-list rows and discounts in a single
 * transaction. Conto, Articolo and Listino turn a number into a key, and the later loops use them
 * to point at the customers and items written by the earlier ones. The other values come from
 * fixed lists and from the loop counter, so the same arguments give the same rows. `articoli` must
 * be above zero whenever there are prices or customers, because both later loops take a remainder
 * by it.
 */
#include "bench/exports/generatentatavendita.h"

#include "platform/data/dbazienda.h"
#include "tools/demogen/scrittura.h"

#include <QDate>
#include <QStringList>

namespace {

// Goes where a price or discount row names no level, item, category or group.
const QString Nessuno = QStringLiteral("~ç~");
const QStringList Gruppi = {QStringLiteral("FERR"), QStringLiteral("ABBI"), QStringLiteral("ALIM"),
                            QStringLiteral("ELET")};
const QStringList Pagamenti = {QStringLiteral("TV30"), QStringLiteral("TV60")};
const QStringList Categorie = {QStringLiteral("DET"), QStringLiteral("ING"), QStringLiteral("PRI")};
// Used both to name the lists and to spread the price rows over the items; the two uses must share
// one value for the pairs to come out distinct.
constexpr int Listini = 4;

// Zero-padded to six digits, 7 giving "000007", so the text order follows the numeric one up to
// 999999.
QString Conto(int n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QChar(u'0'));
}

QString Articolo(int n)
{
    return QStringLiteral("TVA%1").arg(n, 6, 10, QChar(u'0'));
}

// Wraps round the four lists: 0 gives "TV1", 3 gives "TV4" and 4 gives "TV1" again.
QString Listino(int n)
{
    return QStringLiteral("TV%1").arg(n % Listini + 1);
}

}  // namespace

void GeneraTentataVendita(DbAzienda& db, const QString& conn, const QString& agente, int clienti, int articoli,
                          int prezzi)
{
    db.BeginTrans(conn);
    {
        Scrittura s(db.Database(conn), db.DialettoConn(conn));
        s.Inserisci("Pagamenti", {{"Pagamento", Pagamenti[0]}, {"Descrizione", QStringLiteral("Rimessa 30 gg")}});
        s.Inserisci("Pagamenti", {{"Pagamento", Pagamenti[1]}, {"Descrizione", QStringLiteral("Rimessa 60 gg")}});
        for (int n = 1; n <= clienti; ++n) {
            s.Inserisci("PianoConti", {{"Gruppo", QStringLiteral("TV")},
                                       {"Mastro", QStringLiteral("01")},
                                       {"Conto", Conto(n)},
                                       {"Tipo", QStringLiteral("3")},
                                       {"Descrizione", QStringLiteral("Cliente %1 Snc").arg(n)},
                                       {"Indirizzo", QStringLiteral("Via Roma %1").arg(n % 200 + 1)},
                                       {"Localita", QStringLiteral("Milano")},
                                       {"Pr", QStringLiteral("MI")},
                                       {"PartIva", QStringLiteral("%1").arg(10000000000LL + n * 7919LL)},
                                       {"Pagamento", Pagamenti[n % Pagamenti.size()]},
                                       {"Categoria", Categorie[n % Categorie.size()]},
                                       {"Listino", Listino(n)},
                                       {"Fido", 1000.0 + n % 7 * 250.5},
                                       {"Telefono", QStringLiteral("02 %1").arg(n)},
                                       {"Rischio", n % 3 * 12.5},
                                       {"Zona", QStringLiteral("Z%1").arg(n % 5)},
                                       {"CAP", QStringLiteral("20100")},
                                       {"PersRiferimento", QStringLiteral("Sig. Bianchi")},
                                       {"CodFisc", QStringLiteral("%1").arg(10000000000LL + n * 7919LL)},
                                       {"Agente1", agente}});
        }
        for (int n = 1; n <= articoli; ++n) {
            s.Inserisci("Articoli", {{"Articolo", Articolo(n)},
                                     {"Descrizione", QStringLiteral("Articolo di prova %1").arg(n)},
                                     {"ArtGruppo", Gruppi[n % Gruppi.size()]},
                                     {"ArtSottoGru", QStringLiteral("S%1").arg(n % 3)},
                                     {"ArtUM", QStringLiteral("PZ")},
                                     {"IvaVendite", QStringLiteral("22")}});
        }
        for (int n = 0; n < prezzi; ++n) {
            // Four consecutive rows price one item on the four lists: n = 0 to 3 is item 1 on
            // "TV1" to "TV4", n = 4 to 7 is item 2. Pairs of item and list are distinct up to 4 *
            // articoli rows; past that the items start again from the first.
            s.Inserisci("ArtListini", {{"Articolo", Articolo(n / Listini % articoli + 1)},
                                       {"Listino", Listino(n)},
                                       {"Livello1", Nessuno},
                                       {"Livello2", Nessuno},
                                       {"DataInizio", QDate(2024, 1, 1)},
                                       {"DataFine", QDate(9999, 12, 31)},
                                       {"Prezzo", 1.0 + n % 9973 / 100.0}});
        }
        for (int n = 1; n <= clienti; ++n) {
            // Each customer gets two rows of different kinds. This one sets a net price for a
            // single item and leaves the discount Null; with 100 items, customer 1 gets item 8 at
            // 3.5.
            s.Inserisci("Sconti", {{"Articolo", Articolo(n * 7 % articoli + 1)},
                                   {"Gruppo", QStringLiteral("TV")},
                                   {"Mastro", QStringLiteral("01")},
                                   {"Conto", Conto(n)},
                                   {"Tipo", QStringLiteral("3")},
                                   {"Categoria", Nessuno},
                                   {"ArtGruppo", Nessuno},
                                   {"ArtSottoGru", Nessuno},
                                   {"Prezzo", 2.5 + n % 100},
                                   {"Sconto", QVariant()}});
            // The second kind names an item group in place of an item and carries a discount with
            // a Null price. Customer 1 gets group "ABBI", the same one that item 1 belongs to.
            s.Inserisci("Sconti", {{"Articolo", Nessuno},
                                   {"Gruppo", QStringLiteral("TV")},
                                   {"Mastro", QStringLiteral("01")},
                                   {"Conto", Conto(n)},
                                   {"Tipo", QStringLiteral("3")},
                                   {"Categoria", Nessuno},
                                   {"ArtGruppo", Gruppi[n % Gruppi.size()]},
                                   {"ArtSottoGru", Nessuno},
                                   {"Prezzo", QVariant()},
                                   {"Sconto", QStringLiteral("5+2")}});
        }
    }
    db.CommitTrans(conn);
}
