/*
 * Fills the test company with what a price recalculation reads, runs the recalculation on it and
 * reads single values back. SetUp writes the shared masters and menu parameters; a test then adds
 * prices, promotions, discounts and documents through the helpers, calls Ricalcola and checks the
 * stored rows with Leggi or Numero. The row helpers merge their defaults with the caller's values,
 * so a test names just the columns it cares about. The run gets the fixture's own connection and
 * menu, so a parameter set in m_menu before Ricalcola is the one the run finds.
 */
#include "tests/repricing/aziendaricalcolo.h"

#include "frame/arith/livello_assente.h"
#include "frame/core/globali.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

void SuRicalcolo::SetUp()
{
    SuPiede::SetUp();
    // GTEST_SKIP returns only from the function that calls it, so without this check the
    // statements below would still run after the base fixture had skipped the test.
    if (IsSkipped()) return;
    // These are updates, so the currency rows must already exist after SuPiede::SetUp: an UPDATE
    // that matches no row changes nothing and raises no SQL error.
    Esegui(QStringLiteral("UPDATE Monete SET NumDecGest = 3, Operatore = '/' WHERE Moneta = 'Euro'"));
    Esegui(QStringLiteral("UPDATE Monete SET NumDecGest = 0, Operatore = '/' WHERE Moneta = 'L.'"));
    Esegui(QStringLiteral("UPDATE Monete SET NumDecGest = 2, Operatore = '/' WHERE Moneta = 'USD'"));
    m_menu.parametri.insert(QStringLiteral("Mag.ListinoPrincipale"), QStringLiteral("BASE"));
    m_menu.parametri.insert(QStringLiteral("Personal.Ddt.§ScoZona"), QStringLiteral("S"));
    Listino(QStringLiteral("BASE"), QStringLiteral("N"), QString(), QStringLiteral("0"));
    Listino(QStringLiteral("CLI"), QStringLiteral("N"), QStringLiteral("5"), QStringLiteral("S"));
    Articolo(QStringLiteral("ART"));
    Inserisci(QStringLiteral("PianoConti"), {{"Gruppo", "06"},
                                             {"Mastro", "01"},
                                             {"Conto", "000001"},
                                             {"Listino", "CLI"},
                                             {"Categoria", "K1"},
                                             {"IndSped", "SP1"}});
    Inserisci(QStringLiteral("PianoConti"), {{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", "000002"}});
    Inserisci(QStringLiteral("Zone"), {{"Zona", "Z1"}, {"Sconto", 2.5}, {"ScontoLire", 5000.0}});
    Inserisci(QStringLiteral("Zone"), {{"Zona", "Z2"}, {"Sconto", 12.0}, {"ScontoLire", 20000.0}});
}

void SuRicalcolo::Listino(const QString& listino, const QString& ivato, const QString& sconto, const QString& modo)
{
    Inserisci(QStringLiteral("Listini"),
              {{"Listino", listino}, {"Ivato", ivato}, {"Sconto", sconto}, {"ScoSomSost", modo}});
}

void SuRicalcolo::Articolo(const QString& articolo, const Valori& altri)
{
    Inserisci(QStringLiteral("Articoli"),
              UnisciValori({{"Articolo", articolo}, {"ArtGruppo", "G1"}, {"ArtSottoGru", "S1"}}, altri));
}

// The price holds from inizio to the end of 9999, so two calls with different start dates leave
// overlapping periods unless altri gives DataFine. Prezzo and PrezzoLire take the same number; a
// test that must tell them apart passes PrezzoLire itself.
void SuRicalcolo::Prezzo(const QString& articolo, const QString& listino, const QDate& inizio, double prezzo,
                         const Valori& altri)
{
    Inserisci(QStringLiteral("ArtListini"), UnisciValori({{"Articolo", articolo},
                                                          {"Listino", listino},
                                                          {"Livello1", gsLivelloAssente},
                                                          {"Livello2", gsLivelloAssente},
                                                          {"DataInizio", inizio},
                                                          {"DataFine", QDate(9999, 12, 31)},
                                                          {"Prezzo", prezzo},
                                                          {"PrezzoLire", prezzo},
                                                          {"ScoSomSost", "0"}},
                                                         altri));
}

void SuRicalcolo::Promozione(const QString& articolo, const QString& listino, const QDate& inizio, const QDate& fine,
                             double prezzo, const Valori& altri)
{
    Inserisci(QStringLiteral("ArtLisPromozioni"), UnisciValori({{"Articolo", articolo},
                                                                {"Listino", listino},
                                                                {"Livello1", gsLivelloAssente},
                                                                {"Livello2", gsLivelloAssente},
                                                                {"DataInizioProm", inizio},
                                                                {"DataFineProm", fine},
                                                                {"PrezzoProm", prezzo},
                                                                {"PrezzoLireProm", prezzo},
                                                                {"ScontoClie", "N"},
                                                                {"MessProm", "N"}},
                                                               altri));
}

void SuRicalcolo::ScontoChiave(const QString& tabella, const Valori& valori)
{
    // Gruppo and Mastro are two characters wide ("06", "01"), so they take a two-character marker
    // instead of gsLivelloAssente. A row given only ArtGruppo and Categoria keeps markers in the
    // article and customer columns and so is not tied to one article or customer.
    Valori base{{"Articolo", gsLivelloAssente},
                {"Gruppo", "~ç"},
                {"Mastro", "~ç"},
                {"Conto", gsLivelloAssente},
                {"Categoria", gsLivelloAssente},
                {"ArtGruppo", gsLivelloAssente},
                {"ArtSottoGru", gsLivelloAssente}};
    // Only Sconti has Tipo in its key; every other table name takes the quantity branch and starts
    // from 0.
    if (tabella.compare(u"Sconti", Qt::CaseInsensitive) == 0)
        base.append(qMakePair(QStringLiteral("Tipo"), QVariant(QStringLiteral("~"))));
    else
        base.append(qMakePair(QStringLiteral("DaQuantita"), QVariant(0.0)));
    Inserisci(tabella, UnisciValori(base, valori));
}

void SuRicalcolo::Documento(const QString& testata, int numRif, const Valori& altri)
{
    Valori valori{{"Listino", "BASE"}, {"Tipo", "3"}};
    Testata(numRif, UnisciValori(valori, altri), testata);
}

// The 1.0 handed to Riga does not depend on qta, so a row of two units also starts from the old
// value 1. Tests recognise an untouched row by that 1, so the new price they set up should give
// another value.
void SuRicalcolo::RigaArticolo(const QString& dettagli, int numRif, int rigDet, const QString& articolo, double qta,
                               const Valori& altri)
{
    Riga(numRif, rigDet, QStringLiteral("22"), 1.0, UnisciValori({{"Articolo", articolo}, {"Qta", qta}}, altri),
         dettagli);
}

// Writes only the level rows, 6 pieces in total. The article row that owns them must be added by
// the test with the same NumRif and RigLiv.
void SuRicalcolo::TaglieFattura(int numRif, int rigLiv)
{
    int qta = 0;
    for (const char* l : {"S", "M", "L"})
        Inserisci("FatLiv", {{"Anno", 2024},
                             {"NumRif", numRif},
                             {"RigLiv", rigLiv},
                             {"Livello1", l},
                             {"Livello2", gsLivelloAssente},
                             {"Qta", double(++qta)},
                             {"ValUnitario", 0.0},
                             {"ValTotale", 0.0},
                             {"LivGruppo1", "TG"}});
}

// A new RicalcoloPrezzi is built for each call, so nothing held in that object passes to a second
// run in the same test; the database and m_avanzamento do carry over.
RicalcoloPrezzi::Esito SuRicalcolo::Ricalcola(const SelezioneRicalcolo& selezione)
{
    RicalcoloPrezzi ricalcolo(
        ContestoAzienda{.db = &Db(), .connessione = Conn(), .dialetto = DialettoDb(), .menu = &m_menu});
    return ricalcolo.Esegui(selezione, m_avanzamento);
}

SelezioneRicalcolo SuRicalcolo::Entrambe()
{
    SelezioneRicalcolo selezione;
    selezione.ddt = true;
    selezione.fatture = true;
    return selezione;
}

// The condition goes into the SQL as written, so text values need their own quotes. When several
// rows match, the first one returned is read, so the condition should pick out a single row.
QVariant SuRicalcolo::Leggi(const QString& tabella, const QString& condizione, const QString& colonna)
{
    RecDat rec;
    const QString rs =
        rec.Open(Db(), Conn(), QString(),
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(colonna, tabella, condizione), false, RsSolaLettura);
    // A missing row gives an invalid QVariant, which isNull() reports just like a stored Null; a
    // test that must tell the two apart has to count the rows.
    const QVariant valore = rec.NoRecords(rs) ? QVariant() : rec.ValueNull(rs, colonna);
    rec.Close(rs);
    return valore;
}

// Meant for rows known to exist: a missing row reaches ConvDouble as an invalid QVariant, so use
// Leggi where absence itself matters.
double SuRicalcolo::Numero(const QString& tabella, const QString& condizione, const QString& colonna)
{
    return UtilComuni::ConvDouble(Leggi(tabella, condizione, colonna));
}
