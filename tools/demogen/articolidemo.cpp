/*
 * Fills the article side of a demo company, in memory and in the database at the same time. The
 * size and colour levels come first, then the articles are made by going round a fixed table of
 * families and drawing name, variant and price within the family's bounds. A finished article is
 * appended to the shared Anagrafiche, from which documents are later composed, and then written
 * with its list prices and sometimes a promotion. The VAT rates and the euro's decimals must
 * already be in Anagrafiche, because the net prices are derived from them. All draws come from one
 * generator, so a change in their number or order changes the articles that follow.
 */
#include "tools/demogen/articolidemo.h"

#include "tools/demogen/importi.h"
#include "tools/demogen/valoridemo.h"

#include <QDate>

namespace {

// Goes in both level columns of the price and promotion rows, also for articles in sizes and
// colours: a price belongs to the whole article, not to one size or colour.
const QString AssenteArticoli = QStringLiteral("~ç~");

// A template from which many articles are made. The table below fills it by position, so a field
// added or moved here must be added or moved in all its entries too.
struct FamigliaArticoli {
    QString gruppo;
    QStringList nomi;
    QStringList varianti;
    QString um;
    // Must be a code present in Anagrafiche::aliquote: a code missing there reads as rate 0, and
    // the VAT would stay inside the net price.
    QString iva;
    bool qtaDecimale;
    // Bounds of the public price with VAT, both included, so 5 stands for 0,05 and 2500 for 25,00.
    // The minimum must not exceed the maximum.
    int prezzoMin;  // cents
    int prezzoMax;
    Tracciatura tracciatura;
    // Goes together with qtaDecimale false: rows with levels are split into whole pieces, and a
    // fraction of a piece would be lost in the split.
    bool taglie;
};

// The position in this list decides which article numbers belong to a family, so inserting or
// reordering entries changes the articles made from the same seed.
QList<FamigliaArticoli> Famiglie()
{
    return {
        {QStringLiteral("FERR"),
         {QStringLiteral("Vite autofilettante"), QStringLiteral("Tassello in nylon"),
          QStringLiteral("Chiave a brugola"), QStringLiteral("Cavo d'acciaio")},
         {QStringLiteral("4x20"), QStringLiteral("6x40"), QStringLiteral("8x60"), QStringLiteral("zincato")},
         QStringLiteral("PZ"),
         QStringLiteral("22"),
         false,
         5,
         2500,
         Tracciatura::Nessuna,
         false},
        {QStringLiteral("FERR"),
         {QStringLiteral("Filo di rame"), QStringLiteral("Catena zincata"), QStringLiteral("Tubo in PVC")},
         {QStringLiteral("diam. 2 mm"), QStringLiteral("diam. 6 mm"), QStringLiteral("diam. 32 mm")},
         QStringLiteral("MT"),
         QStringLiteral("22"),
         true,
         80,
         1800,
         Tracciatura::Nessuna,
         false},
        {QStringLiteral("ABBI"),
         {QStringLiteral("Maglia in cotone"), QStringLiteral("Felpa con cappuccio"), QStringLiteral("Giacca da lavoro"),
          QStringLiteral("Pantalone cargo")},
         {QStringLiteral("uomo"), QStringLiteral("donna"), QStringLiteral("unisex")},
         QStringLiteral("PZ"),
         QStringLiteral("22"),
         false,
         900,
         8900,
         Tracciatura::Nessuna,
         true},
        {QStringLiteral("ALIM"),
         {QStringLiteral("Parmigiano reggiano"), QStringLiteral("Prosciutto crudo"), QStringLiteral("Pasta di semola"),
          QStringLiteral("Caffè in grani")},
         {QStringLiteral("24 mesi"), QStringLiteral("stagionato"), QStringLiteral("biologico"),
          QStringLiteral("qualità più")},
         QStringLiteral("KG"),
         QStringLiteral("10"),
         true,
         150,
         3200,
         Tracciatura::Lotti,
         false},
        {QStringLiteral("ALIM"),
         {QStringLiteral("Pane integrale"), QStringLiteral("Latte fresco"), QStringLiteral("Farina tipo 00")},
         {QStringLiteral("confezione da 1"), QStringLiteral("confezione da 6")},
         QStringLiteral("CF"),
         QStringLiteral("4"),
         false,
         90,
         900,
         Tracciatura::Lotti,
         false},
        {QStringLiteral("ELET"),
         {QStringLiteral("Trapano avvitatore"), QStringLiteral("Smerigliatrice angolare"),
          QStringLiteral("Tablet 10 pollici")},
         {QStringLiteral("18V"), QStringLiteral("professionale"), QStringLiteral("64 GB")},
         QStringLiteral("PZ"),
         QStringLiteral("22"),
         false,
         3900,
         45000,
         Tracciatura::Matricole,
         false},
    };
}

// Keeps the levels in Anagrafiche as well as writing them, since document rows later pick their
// size-colour pairs from these two lists. Four sizes by three colours give twelve pairs.
void ScriviLivelli(Scrittura& s, Anagrafiche& a)
{
    a.taglie = {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L"), QStringLiteral("XL")};
    a.colori = {QStringLiteral("BIANCO"), QStringLiteral("NERO"), QStringLiteral("BLU")};
    for (const QString& t : a.taglie) {
        s.Inserisci("LivComp", {{"LivGruppo", QStringLiteral("TAGLIE")},
                                {"Livello", t},
                                {"Descrizione", QStringLiteral("Taglia %1").arg(t)}});
    }
    for (const QString& c : a.colori) {
        // The level keeps its capitals as key and the description gets only the first one:
        // "BIANCO" is described as "Bianco".
        s.Inserisci(
            "LivComp",
            {{"LivGruppo", QStringLiteral("COLORI")}, {"Livello", c}, {"Descrizione", c.left(1) + c.mid(1).toLower()}});
    }
}

void ScriviArticolo(Scrittura& s, const ArticoloDemo& art, const QString& gruppo)
{
    // Stock and sales share one unit, with conversion factors of 1, so a quantity sold is also the
    // quantity moved. Missing level groups are written as null, not as empty text.
    s.Inserisci("Articoli", {{"Articolo", art.codice},
                             {"Descrizione", art.descrizione},
                             {"ArtUM", art.um},
                             {"ArtUMVen", art.um},
                             {"FatConVen", 1.0},
                             {"FatConAcq", 1.0},
                             {"DistBase", Nullo},
                             {"Sconto", Nullo},
                             {"IvaAcquisti", art.iva},
                             {"IvaVendite", art.iva},
                             {"ArtMag", QStringLiteral("S")},
                             {"LivGruppo1", art.livGruppo1.isEmpty() ? Nullo : QVariant(art.livGruppo1)},
                             {"LivGruppo2", art.livGruppo2.isEmpty() ? Nullo : QVariant(art.livGruppo2)},
                             {"FlagLivLis", 0},
                             {"Maggior", 0.0},
                             {"Cauzione", QStringLiteral("N")},
                             {"MessProm", QStringLiteral("N")},
                             {"Inattivo", QStringLiteral("N")},
                             {"Settore", Nullo},
                             {"ArtGruppo", gruppo},
                             {"ArtSottoGru", Nullo},
                             {"GruppoForAb", Nullo},
                             {"MastroForAb", Nullo},
                             {"ContoForAb", Nullo}});
}

void ScriviPrezzi(Scrittura& s, const ArticoloDemo& art, int anno)
{
    for (int listino = 0; listino < 2; ++listino) {
        // One row per list, valid from the first day of the year with no practical end. The lire
        // price is the list price times 1936,27 rounded to whole lire: 12,20 gives 23622,494 and
        // so 23622.
        s.Inserisci("ArtListini",
                    {{"Articolo", art.codice},
                     {"Listino", QString::number(listino + 1)},
                     {"Livello1", AssenteArticoli},
                     {"Livello2", AssenteArticoli},
                     {"DataInizio", QDate(anno, 1, 1)},
                     {"DataFine", QDate(9999, 12, 31)},
                     {"Prezzo", art.prezzoListino[listino].toDouble()},
                     {"PrezzoLire", Arrotonda(art.prezzoListino[listino] * Currency::fromRaw(19362700), 0).toDouble()},
                     {"Sconto", Nullo},
                     {"ScoSomSost", Nullo}});
    }
}

}  // namespace

void ScriviArticoliDemo(Scrittura& s, Casuale& caso, int numero, int anno, Anagrafiche& a)
{
    // Done even when `numero` is 0, so that the level groups exist before any article refers to
    // them.
    ScriviLivelli(s, a);
    const QList<FamigliaArticoli> famiglie = Famiglie();
    for (int n = 1; n <= numero; ++n) {
        // With six families, articles 1, 7 and 13 come from the first one and article 6 from the
        // last. Six articles are enough to have them all.
        const FamigliaArticoli& f = famiglie[(n - 1) % famiglie.size()];
        ArticoloDemo art;
        art.indice = n;
        // The number is padded to five digits, as in ART00001, and is what makes an article
        // unique: names and variants are drawn, so descriptions can repeat.
        art.codice = QStringLiteral("ART%1").arg(n, 5, 10, QChar(u'0'));
        art.descrizione = QStringLiteral("%1 %2").arg(caso.Scegli(f.nomi), caso.Scegli(f.varianti));
        art.um = f.um;
        art.iva = f.iva;
        art.qtaDecimale = f.qtaDecimale;
        art.tracciatura = f.tracciatura;
        if (f.taglie) {
            art.livGruppo1 = QStringLiteral("TAGLIE");
            art.livGruppo2 = QStringLiteral("COLORI");
        }
        // The public list holds prices with VAT, to the cent; the documents take
        // them without VAT, small articles to four decimals. The dealers' list
        // holds prices without VAT, 15 % below the public ones.
        art.prezzoListino[0] = Currency::fromRaw(int64_t(caso.Intero(f.prezzoMin, f.prezzoMax)) * 100);
        // At 22 % a public price of 12,20 becomes 10,0000 here, and the dealers' price below
        // becomes 8,5000. The dealers' price starts from the net price, not from the one with VAT,
        // so its list and its documents hold the same figure.
        art.prezzo[0] = Imponibile(art.prezzoListino[0], a.aliquote.value(art.iva), a.euro.numDecGest);
        art.prezzo[1] = Arrotonda(art.prezzo[0] * Currency::fromRaw(8500), a.euro.numDecGest);
        art.prezzoListino[1] = art.prezzo[1];
        a.articoli << art;
        ScriviArticolo(s, art, f.gruppo);
        ScriviPrezzi(s, art, anno);
        // Articles 25, 50, 75 and so on get a June promotion on the public list, 10 % off the
        // price with VAT: 12,20 becomes 10,98. With fewer than 25 articles there is none. As 25 is
        // one more than a multiple of six, successive promotions fall on successive families.
        if (n % 25 == 0) {
            s.Inserisci(
                "ArtLisPromozioni",
                {{"Articolo", art.codice},
                 {"Listino", QStringLiteral("1")},
                 {"Livello1", AssenteArticoli},
                 {"Livello2", AssenteArticoli},
                 {"DataInizioProm", QDate(anno, 6, 1)},
                 {"DataFineProm", QDate(anno, 6, 30)},
                 {"PrezzoProm", QVariant::fromValue(Arrotonda(art.prezzoListino[0] * Currency::fromRaw(9000), 2))},
                 {"PrezzoLireProm", 0.0},
                 {"ScontoClie", QStringLiteral("N")},
                 {"MessProm", QStringLiteral("S")},
                 {"Descrizione", QStringLiteral("Promozione di giugno")}});
        }
    }
}
