/*
 * Builds the four files in turn: each query's rows become sparse field lists that Campi places by
 * position, LineaTab turns them into bytes and FileSemplice writes them. The customer and article
 * passes also fill four CodiciSiaTab collections, so SIATAB can only be written once both have
 * finished. ARTLIS gathers three queries, for list prices, customers' prices and group discounts,
 * in that order. One LineaTab serves every section, so lines are built strictly one after another.
 * The values that tie the files together, such as accounts, the blank main list and group keys,
 * must be formed the same way wherever they appear.
 */
#include "bench/exports/tentatavenditasemplice.h"

#include "bench/exports/filesemplice.h"
#include "bench/exports/lineasemplice.h"
#include "bench/exports/nonscrivibile.h"
#include "bench/exports/righesemplici.h"
#include "platform/util/utilcomuni.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QStringList>
#include <utility>

namespace EsportazioniSemplici {

namespace {

// Compared with the group, subgroup and category columns of Sconti: equality in all three selects
// the single-article prices, inequality on ArtGruppo the group discounts.
const QString SenzaLegame = QStringLiteral("~ç~");
// Goes into field 17 of every ARTLIS line that carries a price, list or customer; the discount
// lines put ScontoDiGruppo there.
const QString PrezzoDiListino = QStringLiteral("10000000000000000000");
const QString ScontoDiGruppo = QStringLiteral("01000000000100000000");

// A TAB-separated line of the download; empty when one of its values
// cannot be written.
class LineaTab {
public:
    QByteArray Di(const QStringList& campi)
    {
        try {
            for (const QString& campo : campi) {
                // An empty value still takes up its position, so the values after it stay in their
                // own columns.
                if (campo.isEmpty())
                    m_riga.Vuoti(1);
                else
                    m_riga.Testo(campo);
            }
        } catch (const NonScrivibile&) {
            return QByteArray();
        }
        return m_riga.Fine(false);
    }

private:
    LineaSemplice m_riga{'\t'};
};

// The codes of one kind that SIATAB lists: each code once without regard to
// case, as first met, with the code to list (nothing when it is blank) and
// its description.
class CodiciSiaTab {
public:
    // The key decides whether a code was already met, and may differ from the code to list: for
    // VAT the key is the article's code and the listed one comes from TabIva. A blank code still
    // uses up its key, so later calls with that key add nothing.
    void Aggiungi(const QString& chiave, const QString& codice, const QString& descrizione)
    {
        // After "AB" has been added, "ab" returns here, and the spelling and description that came
        // with "AB" stay.
        if (m_visti.contains(chiave.toCaseFolded())) return;
        m_visti.insert(chiave.toCaseFolded());
        m_codici.append({codice, descrizione});
    }
    void Scrivi(FileSemplice& file, LineaTab& linea, const QString& blocco) const
    {
        for (const auto& [codice, descrizione] : m_codici) {
            // Only the test trims; a code with outer blanks is handed on as it was read.
            if (!codice.trimmed().isEmpty()) file.Scrivi(linea.Di({blocco, codice, descrizione}));
        }
    }

private:
    // The set answers whether a key was met, the list keeps the order, which a QSet does not.
    QSet<QString> m_visti;
    QList<std::pair<QString, QString>> m_codici;
};

// Positions count from 1 and must lie between 1 and `numero`, since they index the list directly.
// Campi(13, {{1, "A"}, {4, "G"}}) gives 13 strings with "A" at index 0, "G" at index 3 and the
// rest empty, so the lines of a file have the same number of fields whichever are filled.
QStringList Campi(qsizetype numero, std::initializer_list<std::pair<int, QString>> valori)
{
    QStringList campi(numero);
    for (const auto& [campo, valore] : valori) campi[campo - 1] = valore;
    return campi;
}

}  // namespace

void TentataVendita(const ContestoAzienda& contesto, const QString& agente, const QString& listinoPrincipale,
                    const QString& cartella)
{
    // Only the file name uses the padded agent code; the queries bind it as given. Agent "7"
    // writes ANACLI.007, and a code longer than three characters is kept whole.
    const auto file = [&](const char* tabella) {
        return cartella + u'/' + QLatin1String(tabella) + u'.' + agente.rightJustified(3, u'0');
    };
    // The main list is written as a blank list code both on the customers and on the prices. Both
    // must use this test, or a customer's list would no longer match its price lines.
    const auto principale = [&](const QString& listino) {
        return listino.compare(listinoPrincipale, Qt::CaseInsensitive) == 0;
    };
    LineaTab linea;
    CodiciSiaTab pagamenti;
    CodiciSiaTab categorie;
    CodiciSiaTab gruppi;
    CodiciSiaTab iva;

    // The agent's customers, by account.
    FileSemplice anacli(file("ANACLI"));
    {
        // The order of the columns fixes the indexes read below: 0 to 17 are those of PianoConti,
        // 18 the payment description, 19 the category description. A column added in between
        // shifts all that follow.
        Colonne c(*contesto.db, contesto.connessione);
        c.Alcune(QStringLiteral("PianoConti"),
                 {"Gruppo", "Mastro", "Conto", "Descrizione", "Indirizzo", "Localita", "Pr", "PartIva", "Pagamento",
                  "Categoria", "Listino", "Fido", "Telefono", "Rischio", "Zona", "CAP", "PersRiferimento", "CodFisc"})
            .Una(QStringLiteral("Pagamenti"), QStringLiteral("Descrizione"))
            .Una(QStringLiteral("Categorie"), QStringLiteral("Descrizione"));
        // The left joins keep a customer whose payment or category code has no row of its own;
        // only the description is then missing.
        Righe r(
            contesto,
            QStringLiteral("Select ") + c.Testo()
                + QStringLiteral(" From PianoConti Left Join Pagamenti On PianoConti.Pagamento = Pagamenti.Pagamento"
                                 " Left Join Categorie On PianoConti.Categoria = Categorie.Categoria"
                                 " Where PianoConti.Tipo = '3' And PianoConti.Agente1 = ?"
                                 " Order By PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto"),
            c, {agente});
        while (r.Avanza()) {
            const QString pagamento = r.Testo(8);
            const QString categoria = r.Testo(9);
            const QString listino = r.Testo(10);
            // The codes are collected whatever becomes of the customer's line, so SIATAB lists
            // them even when that line is left out.
            pagamenti.Aggiungi(pagamento, pagamento, r.Testo(18));
            categorie.Aggiungi(categoria, categoria, r.Testo(19));
            // The three account parts run together, so "01", "02" and "0003" give "01020003";
            // field 10 of the customers' ARTLIS lines is formed the same way.
            anacli.Scrivi(linea.Di(Campi(33, {{1, r.Testo(0) + r.Testo(1) + r.Testo(2)},
                                              {2, r.Testo(3)},
                                              {3, r.Testo(4)},
                                              {4, r.Testo(5)},
                                              {5, r.Testo(6)},
                                              {6, r.Testo(7)},
                                              {7, pagamento},
                                              {8, categoria},
                                              {9, principale(listino) ? QString() : listino},
                                              {11, r.Testo(11)},
                                              {14, r.Testo(12)},
                                              {16, r.Testo(13)},
                                              {17, r.Testo(14)},
                                              {18, r.Testo(15)},
                                              {25, QStringLiteral("1")},
                                              {26, r.Testo(16)},
                                              {31, r.Testo(17)}})));
        }
    }
    anacli.Chiudi();

    // Every article, by code.
    FileSemplice anapro(file("ANAPRO"));
    {
        // Indexes 0 to 5 are the article's own columns, 6 the group description, 7 and 8 the VAT
        // code and description from TabIva.
        Colonne c(*contesto.db, contesto.connessione);
        c.Alcune(QStringLiteral("Articoli"),
                 {"Articolo", "Descrizione", "ArtGruppo", "ArtSottoGru", "ArtUM", "IvaVendite"})
            .Una(QStringLiteral("ArtGruppi"), QStringLiteral("Descrizione"))
            .Una(QStringLiteral("TabIva"), QStringLiteral("Iva"))
            .Una(QStringLiteral("TabIva"), QStringLiteral("Descrizione"));
        Righe r(
            contesto,
            QStringLiteral("Select ") + c.Testo()
                + QStringLiteral(" From Articoli Left Join ArtGruppi On Articoli.ArtGruppo = ArtGruppi.ArtGruppo"
                                 " Left Join TabIva On Articoli.IvaVendite = TabIva.Iva Order By Articoli.Articolo"),
            c);
        while (r.Avanza()) {
            const QString gruppo = r.Testo(2);
            const QString ivaVendite = r.Testo(5);
            gruppi.Aggiungi(gruppo, gruppo, r.Testo(6));
            // The listed code is the one TabIva returns: an article code without a row there
            // yields a blank and no SIATAB line, while the article still shows it in field 9.
            iva.Aggiungi(ivaVendite, r.Testo(7), r.Testo(8));
            // Field 12 joins group and subgroup with a blank, "A" and "01" giving "A 01", the form
            // that field 22 of the group discounts also has.
            anapro.Scrivi(linea.Di(Campi(13, {{1, r.Testo(0)},
                                              {2, r.Testo(1)},
                                              {4, gruppo},
                                              {6, r.Testo(4)},
                                              {8, QStringLiteral("0")},
                                              {9, ivaVendite},
                                              {10, gruppo},
                                              {12, gruppo + u' ' + r.Testo(3)}})));
        }
    }
    anapro.Chiudi();

    // The current prices of the lists the agent's customers use, and of the
    // main list when any customer uses it: of several current periods of one
    // list and article, the one of the lowest levels.
    FileSemplice artlis(file("ARTLIS"));
    {
        Colonne c(*contesto.db, contesto.connessione);
        c.Alcune(QStringLiteral("ArtListini"), {"Listino", "Articolo", "Prezzo"});
        // Current means an end date of 31 December 9999. The levels and the start date are only
        // sorted on, not read: the first row of each list and article is the one kept, and with
        // equal levels that is the earliest start.
        Righe r(contesto,
                QStringLiteral("Select ") + c.Testo() + QStringLiteral(" From ArtListini Where ArtListini.DataFine = ")
                    + UtilComuni::ValoreSql(QDate(9999, 12, 31), TipoData, contesto.dialetto)
                    + QStringLiteral(
                        " And ArtListini.Listino In (Select PianoConti.Listino From PianoConti"
                        " Where PianoConti.Tipo = '3' And (PianoConti.Listino = ? Or PianoConti.Agente1 = ?))"
                        " Order By ArtListini.Listino, ArtListini.Articolo, ArtListini.Livello1, ArtListini.Livello2,"
                        " ArtListini.DataInizio"),
                c, {listinoPrincipale, agente});
        QString listinoPrima;
        QString articoloPrima;
        // Without this flag a first row with blank list and article would equal the still empty
        // previous values and be dropped as a repeat.
        bool primo = true;
        while (r.Avanza()) {
            const QString listino = r.Testo(0);
            const QString articolo = r.Testo(1);
            // Only the row just before is compared, so the query must keep the rows of one list
            // and article together.
            const bool ripetuto = !primo && listino.compare(listinoPrima, Qt::CaseInsensitive) == 0
                                  && articolo.compare(articoloPrima, Qt::CaseInsensitive) == 0;
            primo = false;
            listinoPrima = listino;
            articoloPrima = articolo;
            if (ripetuto) continue;
            artlis.Scrivi(linea.Di(Campi(26, {{1, principale(listino) ? QString() : listino},
                                              {2, articolo},
                                              {3, r.Testo(2)},
                                              {12, principale(listino) ? QStringLiteral("5") : QStringLiteral("2")},
                                              {17, PrezzoDiListino}})));
        }
    }

    // Shared by the two queries on Sconti. It has to follow a From that names Sconti, and it
    // brings in PianoConti, whose Agente1 both conditions test.
    const QString clientiDellAgente = QStringLiteral(
        " Inner Join PianoConti On Sconti.Gruppo = PianoConti.Gruppo And Sconti.Mastro = PianoConti.Mastro"
        " And Sconti.Conto = PianoConti.Conto");
    // The agent's customers' own prices of single articles.
    {
        Colonne c(*contesto.db, contesto.connessione);
        c.Alcune(QStringLiteral("Sconti"), {"Articolo", "Prezzo", "Gruppo", "Mastro", "Conto"});
        // The inner join on Articoli drops prices of articles that no longer have a row. The
        // parameters fill the question marks in order: group, subgroup, category, agent. A row
        // with a real discount is left out here even if it has a price.
        Righe r(contesto,
                QStringLiteral("Select ") + c.Testo()
                    + QStringLiteral(" From Sconti Inner Join Articoli On Sconti.Articolo = Articoli.Articolo")
                    + clientiDellAgente
                    + QStringLiteral(" Where Sconti.Tipo = '3' And Sconti.ArtGruppo = ? And Sconti.ArtSottoGru = ?"
                                     " And Sconti.Categoria = ? And Sconti.Prezzo Is Not Null And Sconti.Prezzo <> 0"
                                     " And (Sconti.Sconto Is Null Or Sconti.Sconto = '0') And PianoConti.Agente1 = ?"
                                     " Order By Sconti.Gruppo, Sconti.Mastro, Sconti.Conto, Sconti.Articolo"),
                c, {SenzaLegame, SenzaLegame, SenzaLegame, agente});
        while (r.Avanza()) {
            // "X" stands where list prices have their list code, and the customer's account goes
            // into field 10. Field 12 differs by kind of line: "1" here, "2" or "5" for lists, "4"
            // for group discounts.
            artlis.Scrivi(linea.Di(Campi(26, {{1, QStringLiteral("X")},
                                              {2, r.Testo(0)},
                                              {3, r.Testo(1)},
                                              {10, r.Testo(2) + r.Testo(3) + r.Testo(4)},
                                              {12, QStringLiteral("1")},
                                              {17, PrezzoDiListino}})));
        }
    }
    // The agent's customers' discounts on article groups.
    {
        Colonne c(*contesto.db, contesto.connessione);
        c.Alcune(QStringLiteral("Sconti"), {"Sconto", "Gruppo", "Mastro", "Conto", "ArtGruppo", "ArtSottoGru"});
        // Only the group must differ from SenzaLegame; the subgroup is not tested and is written
        // as found.
        Righe r(
            contesto,
            QStringLiteral("Select ") + c.Testo() + QStringLiteral(" From Sconti") + clientiDellAgente
                + QStringLiteral(" Where Sconti.Tipo = '3' And Sconti.ArtGruppo <> ? And Sconti.Categoria = ?"
                                 " And Sconti.Sconto Is Not Null And Sconti.Sconto <> '0' And PianoConti.Agente1 = ?"
                                 " Order By Sconti.Gruppo, Sconti.Mastro, Sconti.Conto, Sconti.ArtGruppo,"
                                 " Sconti.ArtSottoGru, Sconti.Articolo"),
            c, {SenzaLegame, SenzaLegame, agente});
        while (r.Avanza()) {
            // The discount goes into field 4 and the price in field 3 stays empty, the reverse of
            // the price lines.
            artlis.Scrivi(linea.Di(Campi(26, {{1, QStringLiteral("X")},
                                              {4, r.Testo(0)},
                                              {10, r.Testo(1) + r.Testo(2) + r.Testo(3)},
                                              {12, QStringLiteral("4")},
                                              {17, ScontoDiGruppo},
                                              {22, r.Testo(4) + u' ' + r.Testo(5)}})));
        }
    }
    artlis.Chiudi();

    // The codes the customers and the articles use, then the fixed row.
    FileSemplice siatab(file("SIATAB"));
    pagamenti.Scrivi(siatab, linea, QStringLiteral("PAG"));
    categorie.Scrivi(siatab, linea, QStringLiteral("CAN"));
    gruppi.Scrivi(siatab, linea, QStringLiteral("GRU"));
    iva.Scrivi(siatab, linea, QStringLiteral("IVA"));
    // This row bypasses LineaTab, so it carries its own TABs and line end.
    siatab.Scrivi(QByteArrayLiteral("PRB\t1\tPrezzo in DDt\r\n"));
    siatab.Chiudi();
}

}  // namespace EsportazioniSemplici
