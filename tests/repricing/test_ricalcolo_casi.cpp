/*
 * Runs the repricing job on a small database and checks what it leaves in rows, size rows,
 * headers, messages and progress log. The fixture loads article ART at list price 10; a test then
 * adds its documents and calls Ricalcola with a SelezioneRicalcolo that says which families to
 * take and within which limits. Rows start with ValTotale 1, so a 10 shows that a row was repriced
 * and a 1 that it was left alone or rolled back. Whatever has to fail, such as a dropped table or
 * a trigger, is set up after the documents and before the run.
 */
#include "platform/util/utilcomuni.h"
#include "tests/repricing/aziendaricalcolo.h"
#include "tests/support/secondaazienda.h"

#include <QDate>
#include <QSet>

namespace {

const QDate kPrimoGennaio(2024, 1, 1);

class RicalcoloCasi : public SuRicalcolo {
protected:
    void SetUp() override
    {
        SuRicalcolo::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the insert below would still run with no database behind it.
        if (IsSkipped()) return;
        Prezzo("ART", "BASE", kPrimoGennaio, 10);
    }
    static QString Riga(int anno, int numRif, int rigDet = 1)
    {
        // Riga(2024, 1, 2) gives "Anno = 2024 AND NumRif = 1 AND RigDet = 2". The year is needed
        // because the same NumRif can exist in two years.
        return QStringLiteral("Anno = %1 AND NumRif = %2 AND RigDet = %3").arg(anno).arg(numRif).arg(rigDet);
    }
    static QString Doc(int numRif) { return QStringLiteral("Anno = 2024 AND NumRif = %1").arg(numRif); }
    // A document of one article row, of 2024 unless told.
    void DocumentoSemplice(const QString& famiglia, int numRif, const Valori& testata = {}, int anno = 2024)
    {
        // Header and row must get the same year: the checks look rows up by year and number.
        Documento(famiglia + "Test", numRif, testata + Valori{{"Anno", anno}});
        RigaArticolo(famiglia + "Dett", numRif, 1, "ART", 1, {{"Anno", anno}});
    }
    bool Ricalcolata(const QString& famiglia, int anno, int numRif)
    {
        // One piece at 10 gives exactly 10, a value a double holds without rounding, so == is
        // enough. A row left at 1 answers false.
        return Numero(famiglia + "Dett", Riga(anno, numRif), "ValTotale") == 10;
    }
};

TEST_P(RicalcoloCasi, LaSelezionePrendeIDocumentiNonStampatiCheIndica)
{
    Inserisci("FattDocumenti", {{"FattDocumento", "DDT"}, {"Segno", "+"}, {"RegimeMargine", "N"}});
    DocumentoSemplice("Ddt", 1, {{"PreDoc", "A"}, {"NumDoc", 1}, {"DataDoc", QDate(2024, 1, 10)}});
    // Ddt 2 (Tipo "2") and Ddt 3 (Stato "S") appear in no expected set below: even an empty
    // selection passes over them.
    DocumentoSemplice("Ddt", 2, {{"Tipo", "2"}});
    DocumentoSemplice("Ddt", 3, {{"Stato", "S"}});
    DocumentoSemplice("Ddt", 4, {{"PreDoc", "A'B"}, {"NumDoc", 5}, {"DataDoc", QDate(2024, 2, 15)}});
    DocumentoSemplice("Fat", 1, {{"PreDoc", "A"}});
    DocumentoSemplice("Fat", 2, {{"FattDocumento", "NC"}});
    DocumentoSemplice("Fat", 3, {}, 2023);
    // The lower-case "s" must exclude the invoice just as "S" excludes Ddt 3.
    DocumentoSemplice("Fat", 4, {{"Stato", "s"}});
    // Rows that are never priced: a description row and an article missing from the masters.
    RigaArticolo("FatDett", 1, 2, "ART", 1, {{"TipoRiga", "D"}});
    RigaArticolo("FatDett", 1, 3, "NONCE", 1);

    // One selection and the documents it should reprice. The keys of txt are the numbers of the
    // selection's text fields, and the names in ricalcolati have the form "Ddt 1" that the loop
    // below builds.
    struct Caso {
        const char* nome;
        bool ddt;
        bool fatture;
        QHash<int, QString> txt;
        QSet<QString> ricalcolati;
    };
    // DDT and invoices have separate limits. Key 50 with 01/02/2024 drops Ddt 1 of 10 January and
    // keeps Ddt 4 of 15 February, while the undated invoices all stay; key 5 with "2030" leaves no
    // DDT but the same three invoices. The prefix A'B would end an SQL literal early if it were
    // pasted in unescaped.
    const QList<Caso> casi{
        {"nothing filled", true, true, {}, {"Ddt 1", "Ddt 4", "Fat 1", "Fat 2", "Fat 3"}},
        {"invoices of one year", false, true, {{205, "2023"}}, {"Fat 3"}},
        {"prefix with a quote", true, false, {{70, "A'B"}}, {"Ddt 4"}},
        {"document type in lower case", false, true, {{300, "nc"}}, {"Fat 2"}},
        {"number up to only", false, true, {{240, "1"}, {205, "2024"}}, {"Fat 1"}},
        {"document date from", true, true, {{50, "01/02/2024"}}, {"Ddt 4", "Fat 1", "Fat 2", "Fat 3"}},
        {"the DDT block leaves the invoices alone", true, true, {{5, "2030"}}, {"Fat 1", "Fat 2", "Fat 3"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Both tables go back to 1 before each case, otherwise a 10 written by the previous case
        // would count as repriced in this one.
        Esegui("UPDATE DdtDett SET ValTotale = 1");
        Esegui("UPDATE FatDett SET ValTotale = 1");
        SelezioneRicalcolo selezione;
        selezione.ddt = c.ddt;
        selezione.fatture = c.fatture;
        selezione.txt = c.txt;
        ASSERT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Terminata);
        QSet<QString> ricalcolati;
        // Both families are read back even when the case selects only one, so a run that touched
        // the other family would add an unexpected name to the set.
        for (int n : {1, 2, 3, 4}) {
            if (Ricalcolata("Ddt", 2024, n)) ricalcolati.insert(QStringLiteral("Ddt %1").arg(n));
            // Fat 3 is the only document of 2023; looked up under 2024 its row would not be found.
            if (Ricalcolata("Fat", n == 3 ? 2023 : 2024, n)) ricalcolati.insert(QStringLiteral("Fat %1").arg(n));
        }
        EXPECT_EQ(ricalcolati, c.ricalcolati);
        EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, 1, 2), "ValTotale"), 1);
        EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, 1, 3), "ValTotale"), 1);
    }
}

TEST_P(RicalcoloCasi, PassaggiVuotiDiconoCosaNonHannoTrovato)
{
    // With no documents at all, each requested pass reports its own miss, DDT first, and the run
    // still counts as completed.
    ASSERT_EQ(Ricalcola(Entrambe()), RicalcoloPrezzi::Esito::Terminata);
    EXPECT_EQ(m_msg.Testi(), QStringList({"Non è stato trovato alcun DDT fra gli estremi di selezione",
                                          "Non è stato trovato nessuna Fattura fra gli estremi di selezione",
                                          "Elaborazione terminata"}));
    // A selection left at its defaults also ends as Terminata, with the closing message last.
    EXPECT_EQ(Ricalcola(SelezioneRicalcolo()), RicalcoloPrezzi::Esito::Terminata);
    EXPECT_EQ(m_msg.Ultimo().testo, "Elaborazione terminata");
}

TEST_P(RicalcoloCasi, AvanzamentoContaIRecordDiOgniPassaggio)
{
    DocumentoSemplice("Ddt", 1);
    DocumentoSemplice("Fat", 1);
    RigaArticolo("FatDett", 1, 2, "ART", 1);
    ASSERT_EQ(Ricalcola(Entrambe()), RicalcoloPrezzi::Esito::Terminata);
    // The count announced for a pass is of rows, not documents: invoice 1 has two rows, so the
    // pass opens with 2 and advances twice under the same number. Each pass closes before the next
    // one opens.
    EXPECT_EQ(m_avanzamento.Passi(), QStringList({"Inizia 1 DDT", "Avanza 1 Anno: 2024  Numero: 1  Riga: 1", "Chiudi",
                                                  "Inizia 2 Fatture", "Avanza 1 Anno: 2024  Numero: 1  Riga: 1",
                                                  "Avanza 2 Anno: 2024  Numero: 1  Riga: 2", "Chiudi"}));
    EXPECT_TRUE(m_avanzamento.Coerente());
}

TEST_P(RicalcoloCasi, PromozioneDaAnnunciareAnnunciataPerLaCorsaEPerGliSconti)
{
    Promozione("ART", "BASE", kPrimoGennaio, QDate(2024, 12, 31), 6, {{"MessProm", "S"}, {"Descrizione", "Saldi"}});
    DocumentoSemplice("Fat", 1);
    SelezioneRicalcolo selezione;
    selezione.fatture = true;
    ASSERT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Terminata);
    // One price search in promotion gives two announcements, one from the pricing and one from the
    // discounts, so the count is 2 for a single row.
    EXPECT_EQ(m_msg.Testi().count("Articolo con prezzo in promozione: \r\nSaldi"), 2);
    // The promotion's 6 wins over the list price of 10.
    EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, 1), "ValTotale"), 6);
}

// A failing price search leaves the row as it was instead of pricing it at 0.
TEST_P(RicalcoloCasi, RicercaDelPrezzoFallitaLasciaLaRigaComEra)
{
    DocumentoSemplice("Fat", 1);
    // Dropping the table makes the search itself fail, which is a different case from finding no
    // promotion.
    Esegui("DROP TABLE ArtLisPromozioni");
    SelezioneRicalcolo selezione;
    selezione.fatture = true;
    // The failed search does not stop the run: it shows a message box first and the run still
    // reaches its normal end.
    ASSERT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Terminata);
    EXPECT_EQ(m_msg.Mostrati().first().tipo, MessaggiScriptati::Tipo::MsgBox);
    EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, 1), "ValTotale"), 1);
    EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, 1), "ValUnitario"), 1);
    EXPECT_DOUBLE_EQ(Numero("FatTest", Doc(1), "TotMerce"), 1);
}

// A footer that fails shows its errors and keeps the header's totals.
TEST_P(RicalcoloCasi, CalcoloDelPiedeFallitoConservaITotali)
{
    // 99 is a marker: a recalculated footer would put the row's 10 in its place, so finding 99
    // afterwards proves that the header was not rewritten.
    DocumentoSemplice("Fat", 1, {{"TotMerce", 99.0}, {"TotDocum", 99.0}});
    Esegui("DROP TABLE FatSpese");
    SelezioneRicalcolo selezione;
    selezione.fatture = true;
    ASSERT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Terminata);
    const QStringList testi = m_msg.Testi();
    // A fatal check, because testi[0] is read next and would be out of range on an empty list.
    ASSERT_EQ(testi.size(), 2);
    EXPECT_TRUE(testi[0].startsWith("Errore n°")) << testi[0].toStdString();
    EXPECT_TRUE(testi[0].endsWith("\r\nTotali non aggiornati")) << testi[0].toStdString();
    EXPECT_DOUBLE_EQ(Numero("FatTest", Doc(1), "TotMerce"), 99);
    EXPECT_DOUBLE_EQ(Numero("FatTest", Doc(1), "TotDocum"), 99);
    // The row keeps its new price although the footer failed, so the row says 10 while the header
    // still says 99.
    EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, 1), "ValTotale"), 10);
}

// An error that stops the run rolls back the document in progress; the documents before it stay done.
TEST_P(RicalcoloCasi, UnErroreAnnullaSoloIlDocumentoInCorso)
{
    // The empty Listino is a second marker: the run fills it with BASE, so a document that still
    // has it empty was not committed.
    for (int n : {1, 2, 3}) DocumentoSemplice("Fat", n, {{"Listino", ""}});
    // The trigger fires only on updates that name TotDocum and only for document 2, so other
    // writes to that document are not refused. SQLite takes the body inline, while PostgreSQL
    // needs a trigger function, created before the trigger that names it.
    if (DialettoDb() == Dialetto::Sqlite) {
        Esegui(
            "CREATE TRIGGER rifiuta BEFORE UPDATE OF TotDocum ON FatTest WHEN NEW.NumRif = 2 "
            "BEGIN SELECT RAISE(ABORT, 'aggiornamento rifiutato'); END");
    } else {
        Esegui(
            "CREATE FUNCTION rifiuta() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'aggiornamento rifiutato'; END $$ "
            "LANGUAGE plpgsql");
        Esegui(
            "CREATE TRIGGER rifiuta BEFORE UPDATE OF TotDocum ON FatTest FOR EACH ROW WHEN (NEW.NumRif = 2) "
            "EXECUTE FUNCTION rifiuta()");
    }
    SelezioneRicalcolo selezione;
    selezione.fatture = true;
    EXPECT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Errore);
    EXPECT_TRUE(m_msg.Ultimo().testo.startsWith("Errore(")) << m_msg.Ultimo().testo.toStdString();
    EXPECT_FALSE(m_msg.Testi().contains("Elaborazione terminata"));
    EXPECT_EQ(Leggi("FatTest", Doc(1), "Listino").toString(), "BASE");
    EXPECT_DOUBLE_EQ(Numero("FatTest", Doc(1), "TotMerce"), 10);
    // Document 2 must lose its Listino and its row price together, and document 3 must be as it
    // was before the run.
    for (int n : {2, 3}) {
        EXPECT_EQ(Leggi("FatTest", Doc(n), "Listino").toString(), "") << n;
        EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, n), "ValTotale"), 1) << n;
    }
}

// Documents in lire and in euro with the same article, list and date each
// take the price of their own currency, whichever comes first.
TEST_P(RicalcoloCasi, StessoArticoloInLireEInEuroPrendeIlPrezzoDellaSuaMoneta)
{
    // LIR is priced by a list row and PRL, which has no list price, by a promotion only, so both
    // ways of finding a price are tried in both currencies.
    Articolo("LIR");
    Articolo("PRL");
    Prezzo("LIR", "BASE", QDate(2024, 1, 1), 10, {{"PrezzoLire", 19363.0}});
    Promozione("PRL", "BASE", QDate(2024, 1, 1), QDate(2024, 12, 31), 8, {{"PrezzoLireProm", 15490.0}});
    // The lire document sits between two euro ones, so each currency follows the other. A price
    // remembered by article, list and date alone would give document 2 the 10 of document 1, or
    // document 3 the 19363 of document 2.
    for (int n : {1, 2, 3}) {
        Documento("FatTest", n, {{"Moneta", n == 2 ? "L." : "Euro"}});
        RigaArticolo("FatDett", n, 1, "LIR", 1);
        RigaArticolo("FatDett", n, 2, "PRL", 1);
    }
    SelezioneRicalcolo selezione;
    selezione.fatture = true;
    ASSERT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Terminata);
    for (int n : {1, 2, 3}) {
        EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, n, 1), "ValUnitario"), n == 2 ? 19363 : 10) << n;
        EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, n, 2), "ValUnitario"), n == 2 ? 15490 : 8) << n;
    }
}

// The program closing during a document rolls that document back and ends the run without its final message.
TEST_P(RicalcoloCasi, LArrestoAnnullaIlDocumentoInCorso)
{
    DocumentoSemplice("Fat", 1, {{"Listino", ""}});
    DocumentoSemplice("Fat", 2, {{"Listino", ""}});
    // The second row gives document 2 a middle: the stop has to fall after document 1 is committed
    // and before document 2 is.
    RigaArticolo("FatDett", 2, 2, "ART", 1);
    m_avanzamento.InterrompiDopo(3);
    SelezioneRicalcolo selezione;
    selezione.fatture = true;
    EXPECT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Interrotta);
    EXPECT_TRUE(m_msg.Testi().isEmpty());
    EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, 1), "ValTotale"), 10);
    EXPECT_EQ(Leggi("FatTest", Doc(2), "Listino").toString(), "");
    EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, 2, 1), "ValTotale"), 1);
}

// "Fat.ScontoQta" "n" switches quantity discounts off, and a discount-table
// price then replaces the unit price; with them on, the quantity row keeps
// the price against the table row.
TEST_P(RicalcoloCasi, ScontiQuantitaDisattivabili)
{
    // Both discounts apply to ART: 5 for quantity, and a table row that carries a price of 8 as
    // well as a discount of 2.
    ScontoChiave("ScoQua", {{"Articolo", "ART"}, {"DaQuantita", 1.0}, {"Sconto", "5"}});
    ScontoChiave("Sconti", {{"Articolo", "ART"},
                            {"Gruppo", "06"},
                            {"Mastro", "01"},
                            {"Conto", "000001"},
                            {"Tipo", "3"},
                            {"Prezzo", 8.0},
                            {"Sconto", "2"},
                            {"SommaSost", "N"}});
    DocumentoSemplice("Fat", 1);
    struct Caso {
        const char* parametro;
        const char* scontoQuant;
        double valUnitario;
        double valTotale;
    };
    // With quantity discounts on, 10 less 5% is 9.50, and less 2% is 9.31. With them off the
    // table's 8 becomes the unit price, and 8 less 2% is 7.84. Both cases reprice the same row, so
    // the second run must also clear the "5" left by the first.
    const Caso casi[] = {{"", "5", 10, 9.31}, {"n", "", 8, 7.84}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.parametro);
        m_menu.parametri.insert("Fat.ScontoQta", c.parametro);
        SelezioneRicalcolo selezione;
        selezione.fatture = true;
        ASSERT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Terminata);
        EXPECT_EQ(Leggi("FatDett", Riga(2024, 1), "ScontoQuant").toString(), c.scontoQuant);
        EXPECT_EQ(Leggi("FatDett", Riga(2024, 1), "ScontoTab").toString(), "2");
        EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, 1), "ValUnitario"), c.valUnitario);
        EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, 1), "ValTotale"), c.valTotale);
    }
}

// The run reads only the company it is given: its menu's parameters (sizes,
// quantity discounts off, zone discount on) and literals in its dialect,
// while the program's globals name a second, empty company whose menu
// answers nothing, and the dialect of the global literals is another (on
// SQLite a date literal of the server's would fail the price search).
TEST_P(RicalcoloCasi, LeggeSoloLAziendaCheRiceve)
{
    m_menu.parametri.insert("Mag.GesTaglie", "S");
    m_menu.parametri.insert("Fat.ScontoQta", "N");
    Articolo("TAG", {{"LivGruppo1", "TG"}, {"FlagLivLis", 1}});
    // The price without a size is a decoy: six pieces at 5 would make 30 instead of the 76
    // expected below.
    Prezzo("TAG", "BASE", kPrimoGennaio, 5);
    Prezzo("TAG", "BASE", kPrimoGennaio, 10, {{"Livello1", "S"}});
    Prezzo("TAG", "BASE", kPrimoGennaio, 12, {{"Livello1", "M"}});
    Prezzo("TAG", "BASE", kPrimoGennaio, 14, {{"Livello1", "L"}});
    // This discount must have no effect. It would show in ScontoQuant if the run missed the "N" in
    // its own menu.
    ScontoChiave("ScoQua", {{"Articolo", "ART"}, {"DaQuantita", 1.0}, {"Sconto", "5"}});
    Documento("FatTest", 1);
    RigaArticolo("FatDett", 1, 1, "TAG", 6);
    TaglieFattura(1, 1);
    Documento("FatTest", 2, {{"DescPers1", "Z1"}});
    RigaArticolo("FatDett", 2, 1, "ART", 1);

    SecondaAzienda seconda(Motore::Sqlite);
    // The global dialect is set to the opposite of the database's, so it is wrong on either
    // engine.
    UtilComuni::ImpostaDialetto(DialettoDb() == Dialetto::Sqlite ? Dialetto::Postgres : Dialetto::Sqlite);
    SelezioneRicalcolo selezione;
    selezione.fatture = true;
    ASSERT_EQ(Ricalcola(selezione), RicalcoloPrezzi::Esito::Terminata);
    EXPECT_EQ(m_msg.Ultimo().testo, "Elaborazione terminata");

    // Each size at its own list price: 10 + 2 x 12 + 3 x 14.
    const auto livello = [&](const char* l) {
        return Numero("FatLiv", QStringLiteral("NumRif = 1 AND Livello1 = '%1'").arg(l), "ValTotale");
    };
    EXPECT_DOUBLE_EQ(livello("S"), 10);
    EXPECT_DOUBLE_EQ(livello("M"), 24);
    EXPECT_DOUBLE_EQ(livello("L"), 42);
    // The main row is the sum of its sizes: 10 + 24 + 42 = 76.
    EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, 1), "ValTotale"), 76);
    // The zone's 2.50 off, no quantity discount.
    EXPECT_EQ(Leggi("FatDett", Riga(2024, 2), "ScontoQuant").toString(), "");
    EXPECT_DOUBLE_EQ(Numero("FatDett", Riga(2024, 2), "ValTotale"), 7.5);

    // The second company lists the accesses made to it; an empty list means the run never went
    // there.
    const QStringList tocchi = seconda.Tocchi();
    EXPECT_TRUE(tocchi.isEmpty()) << tocchi.join(u'\n').toStdString();
}

// TEST_P only defines the cases; they run through this instantiation, which supplies the engine as
// their parameter.
ISTANZIA_SU_MOTORE(RicalcoloCasi);

}  // namespace
