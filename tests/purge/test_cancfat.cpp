/*
 * Runs the invoice purge on a seeded company and checks which rows survive. A test turns field
 * texts into a selection with Sel(), gets a run from Lavoro(), queues the answers to the message
 * boxes in a MessaggiScriptati and calls Esegui(), which returns how the run ended. The company's
 * fingerprint is then compared with an expected list, which Senza() derives from iniziale by
 * taking out the chosen invoices. A test that alters the company and relies on Senza() must
 * therefore take iniziale again before the run. Answers are consumed in the order the questions
 * come, so their sequence matters.
 */
#include "frame/core/globali.h"
#include "frame/forms/frminelab.h"
#include "jobs/purge/dialogs/avanzamentocancellazione.h"
#include "jobs/purge/dialogs/stampaelenco.h"
#include "jobs/purge/run/cancfat.h"
#include "tests/purge/casiprova.h"
#include "tests/support/secondaazienda.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <thread>

namespace {

// Answers count the buttons from one. The orphan question offers Elimina, Stampa and Ignora, so 1
// deletes the rows, 2 prints them and 3 leaves them alone.
constexpr int kIgnora = 3;

class CancFatTest : public CasoCancellazione {
protected:
    // The keys of txt are field indexes: 110 and 112 bound the years, 10 and 20 the entry dates,
    // 30 and 40 the entry numbers, 50 and 60 the document dates, 80 and 100 the document numbers;
    // 5 is the type and 70 the prefix. With optCanc 1 only posted invoices go, with 0 those of
    // every state. The working year matters because a span that reaches it gets a different
    // confirmation question.
    CancFat::Selezione Sel(const QHash<int, QString>& txt, int optCanc = 1, int annoLavoro = 2024)
    {
        CancFat::Selezione s;
        // Assigning through a reference to the base fills the shared fields inside s itself. A
        // cast by value would fill a temporary and leave s without them.
        static_cast<SelezioneCancellazione&>(s) = Campi(txt, annoLavoro);
        s.optCanc = optCanc;
        return s;
    }
    CancFat Lavoro()
    {
        // The callback stands in for the print dialog: the list goes to a PDF file that a test can
        // open afterwards. It captures this for FilePdf(), so the returned run must not outlive
        // the fixture.
        return CancFat(Contesto(), avanzamento, [this](const ElencoOrfani& elenco) {
            QPrinter stampante;
            stampante.setOutputFormat(QPrinter::PdfFormat);
            stampante.setOutputFileName(FilePdf());
            StampaElenco(elenco, stampante);
        });
    }

    // One progress object serves every run of a test, since Lavoro() builds a new CancFat on each
    // call.
    AvanzamentoCancellazione avanzamento;
};

TEST_F(CancFatTest, SelezioniCancellanoEsattamenteLeFattureScelte)
{
    struct Caso {
        const char* nome;
        QHash<int, QString> txt;
        int optCanc;
        // Invoices are written as Anno/NumRif, so "2023/1" is the row with Anno 2023 and NumRif 1.
        QStringList cancellate;
    };
    // Entry numbers bound NumRif, so 2 to 4 picks 2023/2, 2023/3 and 2023/4. Document numbers are
    // another column: 2 to 5 picks 2023/2, 2023/4 and 2023/5 but not 2023/3, and the blanks in "
    // 2" and "5 " are ignored. A bound given alone leaves the other side open. The type with a
    // quote must end as a normal run that matches nothing, not as an SQL error.
    const QList<Caso> casi{
        {"posted invoices of one year", {{110, "2023"}, {112, "2023"}}, 1, {"2023/1", "2023/3", "2023/4", "2023/6"}},
        {"every state of one year",
         {{110, "2023"}, {112, "2023"}},
         0,
         {"2023/1", "2023/2", "2023/3", "2023/4", "2023/5", "2023/6"}},
        {"empty last year is the first", {{110, "2022"}, {112, ""}}, 0, {"2022/1"}},
        {"span of years", {{110, "2022"}, {112, "2023"}}, 1, {"2022/1", "2023/1", "2023/3", "2023/4", "2023/6"}},
        {"type typed in lower case", {{110, "2022"}, {112, "2024"}, {5, "nc"}}, 0, {"2023/3"}},
        {"type stored in lower case", {{110, "2023"}, {112, "2023"}, {5, "FV"}}, 1, {"2023/1", "2023/4", "2023/6"}},
        {"blank type selects every type",
         {{110, "2023"}, {112, "2023"}, {5, "   "}},
         1,
         {"2023/1", "2023/3", "2023/4", "2023/6"}},
        {"prefix is a lower bound without case",
         {{110, "2023"}, {112, "2023"}, {70, "B"}},
         0,
         {"2023/3", "2023/4", "2023/5", "2023/6"}},
        {"entry numbers", {{110, "2023"}, {112, "2023"}, {30, "2"}, {40, "4"}}, 0, {"2023/2", "2023/3", "2023/4"}},
        {"entry dates from only",
         {{110, "2023"}, {112, "2023"}, {10, "01/03/2023"}},
         0,
         {"2023/3", "2023/4", "2023/5", "2023/6"}},
        {"document dates to only", {{110, "2023"}, {112, "2023"}, {60, "28/02/2023"}}, 0, {"2023/1", "2023/2"}},
        {"document numbers",
         {{110, "2023"}, {112, "2023"}, {80, " 2"}, {100, "5 "}},
         0,
         {"2023/2", "2023/4", "2023/5"}},
        {"quote in a text field is a literal", {{110, "2023"}, {112, "2023"}, {5, "F'V"}}, 0, {}},
        {"nothing matches", {{110, "2020"}, {112, "2020"}}, 0, {}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // GoogleTest calls SetUp() once per test, but each case deletes rows, so the company has
        // to be built afresh for every pass.
        SetUp();
        {
            MessaggiScriptati msg;
            // The first answer confirms the purge. The other four ignore the orphan questions,
            // which come even when the selection matches no invoice, so that only the chosen
            // invoices can make a difference below.
            msg.Rispondi(1).Rispondi(kIgnora).Rispondi(kIgnora).Rispondi(kIgnora).Rispondi(kIgnora);
            EXPECT_EQ(Lavoro().Esegui(Sel(caso.txt, caso.optCanc)), EsitoCancellazione::Terminata);
            EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Elaborazione terminata"));
            EXPECT_EQ(msg.Ultimo().richiesta.pvFontSize, 24);
        }
        // Comparing the whole fingerprint catches both a chosen row left behind and a row deleted
        // from an invoice outside the selection.
        EXPECT_TRUE(StessaImpronta(azienda->Impronta(), Senza(QStringLiteral("Fat"), caso.cancellate)));
    }
}

TEST_F(CancFatTest, RigheConLegameDiLivelloCondivisoOSenzaLegameVannoConLaLoroFattura)
{
    // Two rows of one invoice may name the same level rows, and a row may
    // name none: the invoice goes wholly, and the level rows of a row that is
    // not there stay.
    azienda->Esegui(
        QStringLiteral("INSERT INTO FatDett (Anno, NumRif, RigDet, RigLiv, Articolo) VALUES (2023, 1, 3, 1, 'ART1')"));
    azienda->Esegui(QStringLiteral("INSERT INTO FatDett (Anno, NumRif, RigDet, Articolo) VALUES (2023, 1, 4, 'NOTA')"));
    // The fingerprint has to be taken after the two inserts: Senza() can then expect rows 3 and 4
    // to go together with invoice 2023/1.
    iniziale = azienda->Impronta();
    MessaggiScriptati msg;
    msg.Rispondi(1).Rispondi(kIgnora).Rispondi(kIgnora).Rispondi(kIgnora).Rispondi(kIgnora);
    EXPECT_EQ(Lavoro().Esegui(Sel({{110, "2023"}, {112, "2023"}})), EsitoCancellazione::Terminata);
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Elaborazione terminata"));
    EXPECT_TRUE(
        StessaImpronta(azienda->Impronta(), Senza(QStringLiteral("Fat"), {"2023/1", "2023/3", "2023/4", "2023/6"})));
}

TEST_F(CancFatTest, OgniViaDellaCascataCancellaLeFattureScelteETieneGliOrfani)
{
    // Whichever way each table goes (by the span of years when nothing lacks
    // its parent row and no invoice of the years is left out, by the
    // document's key, through the rows), the chosen invoices go wholly, the
    // others stay, and so does a row hanging on a missing row.
    struct Caso {
        const char* nome;
        QStringList prima;  // statements run on the company before
        int optCanc;
        QList<int> risposte;  // after the confirmation
        QStringList cancellate;
        QStringList eliminati;  // orphan rows deleted as well
    };
    const QString tutte2023 = QStringLiteral("2023/1 2023/2 2023/3 2023/4 2023/5 2023/6");
    // One orphan for each question, in the order of the questions: a row and an expense of invoice
    // 2021/9, which has no header, then level 99 and serial entry 98 of invoice 2023/1, whose
    // detail rows do not exist.
    const QStringList visti{"FatDett 2021/9 1", "FatSpese 2021/9 1", "FatLiv 2023/1 99", "FatMatr 2023/1 98"};
    const QStringList togliVisti{"DELETE FROM FatDett WHERE Anno = 2021", "DELETE FROM FatSpese WHERE Anno = 2021",
                                 "DELETE FROM FatLiv WHERE RigLiv = 99", "DELETE FROM FatMatr WHERE RigLiv = 98"};
    // These two orphans raise no question. They must go as well before the company can count as
    // having no orphan at all.
    const QStringList togliTutti =
        togliVisti + QStringList{"DELETE FROM FatDetFe WHERE RigLiv = 97", "DELETE FROM FatScadenze WHERE Anno = 2021"};
    // In the second case, state 'C' adds 2023/2 to the posted invoices, which are otherwise 1, 3,
    // 4 and 6. That leaves 2023/5 as the one invoice of the year not chosen, and its presence
    // alone has to keep the run from clearing the tables by year.
    const QList<Caso> casi{
        {"no orphan row anywhere", togliTutti, 0, {}, tutte2023.split(u' '), {}},
        {"no orphan row, an invoice of the year left out by a state without value",
         togliTutti + QStringList{"UPDATE FatTest SET Stato = 'C' WHERE Anno = 2023 AND NumRif = 2"},
         1,
         {},
         {"2023/1", "2023/2", "2023/3", "2023/4", "2023/6"},
         {}},
        {"only an e-invoice row without its row, which no check asks about",
         togliVisti,
         0,
         {},
         tutte2023.split(u' '),
         {}},
        {"orphans deleted at the user's choice", {}, 0, {1, 1, 1, 1}, tutte2023.split(u' '), visti},
        {"orphans ignored", {}, 0, {kIgnora, kIgnora, kIgnora, kIgnora}, tutte2023.split(u' '), {}},
        // Deleting the row leaves its e-invoice row without one: looked at
        // once the row is gone, that table keeps it.
        {"a row without header deleted at the user's choice, its e-invoice row kept",
         togliTutti
             + QStringList{"INSERT INTO FatDett (Anno, NumRif, RigDet, RigLiv, Articolo) VALUES (2023, 99, 1, 5, "
                           "'ORFANO')",
                           "INSERT INTO FatDetFe (Anno, NumRif, RigLiv) VALUES (2023, 99, 5)"},
         0,
         {1},
         tutte2023.split(u' '),
         {"FatDett 2023/99 1"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        for (const QString& istruzione : caso.prima) azienda->Esegui(istruzione);
        // Taken after the preparing statements, so that the rows they removed or added are already
        // part of what the run is measured against.
        iniziale = azienda->Impronta();
        {
            MessaggiScriptati msg;
            msg.Rispondi(1);
            for (const int risposta : caso.risposte) msg.Rispondi(risposta);
            EXPECT_EQ(Lavoro().Esegui(Sel({{110, "2023"}}, caso.optCanc)), EsitoCancellazione::Terminata);
            // Besides the orphan questions there are two messages, the confirmation and the
            // closing one: four answers mean six texts, none means two. A question too many or too
            // few shows up here even when the rows come out right.
            EXPECT_EQ(msg.Testi().size(), caso.risposte.size() + 2);
            EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Elaborazione terminata"));
        }
        QStringList attesa = Senza(QStringLiteral("Fat"), caso.cancellate);
        // Senza() takes out only the rows of the chosen invoices, so the orphans the user agreed
        // to delete are removed from the expected list one by one.
        for (const QString& riga : caso.eliminati) attesa.removeOne(riga);
        EXPECT_TRUE(StessaImpronta(azienda->Impronta(), attesa));
    }
}

TEST_F(CancFatTest, SenzaIlConteggioAccantoLaCorsaContaPrimaDiCancellare)
{
    // On PostgreSQL the orphan rows are counted on a second connection while
    // the run deletes. Here no session opened later can see the company's
    // tables: that count fails, and the run must not keep what it deleted
    // meanwhile, but count on its own connection and delete accordingly
    // (keeping the orphan rows no check asks about).
    if (Contesto().dialetto != Dialetto::Postgres) GTEST_SKIP() << "solo PostgreSQL conta su una seconda connessione";
    const QStringList togliVisti{"DELETE FROM FatDett WHERE Anno = 2021", "DELETE FROM FatSpese WHERE Anno = 2021",
                                 "DELETE FROM FatLiv WHERE RigLiv = 99", "DELETE FROM FatMatr WHERE RigLiv = 98"};
    const QStringList togliTutti =
        togliVisti + QStringList{"DELETE FROM FatDetFe WHERE RigLiv = 97", "DELETE FROM FatScadenze WHERE Anno = 2021"};
    // The first state has no orphan left. The second still holds the e-invoice row 97 and the 2021
    // schedule, which raise no question and must survive the run.
    for (const QStringList& prima : {togliTutti, togliVisti}) {
        // The trace shows the number of preparing statements: 6 for the state without orphans, 4
        // for the one that keeps two.
        SCOPED_TRACE(prima.size());
        SetUp();
        for (const QString& istruzione : prima) azienda->Esegui(istruzione);
        iniziale = azienda->Impronta();
        // ALTER DATABASE takes the name as an identifier, not as a bound value, so the name is
        // read first and put into the text.
        const QString database =
            Contesto()
                .db->LeggiRigaConValori(Contesto().connessione, QStringLiteral("SELECT current_database()"), {})
                .value(0)
                .toString();
        // A search_path set on the database is only the default for sessions that start later. The
        // company's connection, already open, keeps its own path and still finds the tables.
        azienda->Esegui(QStringLiteral("ALTER DATABASE %1 SET search_path TO nessuno").arg(database));
        {
            MessaggiScriptati msg;
            msg.Rispondi(1);
            EXPECT_EQ(Lavoro().Esegui(Sel({{110, "2023"}}, 0)), EsitoCancellazione::Terminata);
            // Only the confirmation and the closing message appear: starting over after the failed
            // count must not put the question to the user a second time.
            EXPECT_EQ(msg.Testi().size(), 2);
            EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Elaborazione terminata"));
        }
        // The default stays with the database after the run ends, so it is cleared here to let
        // sessions opened from now on find the tables again.
        azienda->Esegui(QStringLiteral("ALTER DATABASE %1 RESET search_path").arg(database));
        EXPECT_TRUE(StessaImpronta(azienda->Impronta(), Senza(QStringLiteral("Fat"), {"2023/1", "2023/2", "2023/3",
                                                                                      "2023/4", "2023/5", "2023/6"})));
    }
}

TEST_F(CancFatTest, UnaRichiestaDellaTabellaInteraDietroLaCorsaNonLaBlocca)
{
    // Another program asks for a table of the purge all to itself once the
    // run has locked it: its request waits for the run's commit, and the
    // second connection's count, queued behind that request, for the
    // request. The commit waits for the count, so the count must give up:
    // the run rolls back, the other program has its turn, and the run counts
    // first and completes.
    if (Contesto().dialetto != Dialetto::Postgres) GTEST_SKIP() << "solo PostgreSQL conta su una seconda connessione";
    // With these four orphans gone the run asks nothing after the confirmation, so the single
    // scripted answer is enough.
    for (const char* istruzione : {"DELETE FROM FatDett WHERE Anno = 2021", "DELETE FROM FatSpese WHERE Anno = 2021",
                                   "DELETE FROM FatLiv WHERE RigLiv = 99", "DELETE FROM FatMatr WHERE RigLiv = 98"})
        azienda->Esegui(QString::fromLatin1(istruzione));
    iniziale = azienda->Impronta();
    // pronto holds back the purge until the other session is connected; presa records that this
    // session did get its lock.
    std::atomic<bool> pronto = false;
    std::atomic<bool> presa = false;
    // The database name is copied before the thread starts, so the thread does not touch the
    // fixture. It opens its own connection, because the lock request must come from a session
    // other than the run's.
    std::thread altro([&pronto, &presa, nome = azienda->Prova().NomeDb()] {
        DbAzienda db;
        const QString conn = db.ApriConnessione(nome);
        pronto = true;
        QElapsedTimer attesa;
        attesa.start();
        // The relation name is in lower case because PostgreSQL folds unquoted names, so FatDett
        // is stored as fatdett. Asking for a granted lock matters: one that is still waited for
        // does not show that the run holds the table.
        const QString bloccata = QStringLiteral(
            "SELECT COUNT(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation WHERE c.relname = 'fatdett'"
            " AND l.mode = 'ShareRowExclusiveLock' AND l.granted");
        // Polls every millisecond until the run's lock is seen. After 20000 ms the loop gives up,
        // so that the thread can end and join() can return.
        while (db.LeggiRigaConValori(conn, bloccata, {}).value(0).toLongLong() == 0 && attesa.elapsed() < 20000)
            QThread::msleep(1);
        db.BeginTrans(conn);
        // ACCESS EXCLUSIVE conflicts with every other lock mode, even that of a plain SELECT, so
        // later readers of the table queue behind this request while it waits.
        db.Execute(conn, QStringLiteral("LOCK TABLE FatDett IN ACCESS EXCLUSIVE MODE"));
        presa = true;
        db.CommitTrans(conn);
        db.ChiudiConnessione(conn);
    });
    while (!pronto) QThread::msleep(1);
    {
        MessaggiScriptati msg;
        msg.Rispondi(1);
        EXPECT_EQ(Lavoro().Esegui(Sel({{110, "2023"}}, 0)), EsitoCancellazione::Terminata);
        EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Elaborazione terminata"));
    }
    // The thread has to finish before presa is read and the rows are compared. Destroying a
    // std::thread that is still joinable would also end the whole program.
    altro.join();
    EXPECT_TRUE(presa);
    EXPECT_TRUE(StessaImpronta(azienda->Impronta(), Senza(QStringLiteral("Fat"), {"2023/1", "2023/2", "2023/3",
                                                                                  "2023/4", "2023/5", "2023/6"})));
}

TEST_F(CancFatTest, RifiutiNonCambianoNulla)
{
    struct Caso {
        const char* nome;
        CancFat::Selezione selezione;
        QList<int> risposte;
        QStringList testi;
        // Index of the field the run is expected to highlight, or -1 when the refusal points to no
        // field.
        int campo;
    };
    const QString domanda = QStringLiteral("Confermi cancellazione delle fatture?");
    const QString corrente = QStringLiteral("Confermi cancellazione delle fatture anche dell'anno corrente?");
    // The year checks come before the confirmation, so those cases need no answer and show just
    // one text; the other checks run once the user has said 1. In "entry numbers descending" the
    // pair 9 and 10 is accepted, because it is compared as numbers and not as text, where "9"
    // sorts after "10". The refusal there comes from fields 80 and 100, with 3 above 2.
    const QList<Caso> casi{
        {"first year empty", Sel({{110, ""}, {112, "2023"}}), {}, {"L'anno di elaborazione è obbligatorio"}, -1},
        {"first year not a number", Sel({{110, "anno"}}), {}, {"L'anno di elaborazione è obbligatorio"}, -1},
        {"years descending",
         Sel({{110, "2024"}, {112, "2023"}}),
         {},
         {"Si prega di inserire gli anni in ordine crescente"},
         -1},
        {"cancelled", Sel({{110, "2023"}, {112, "2023"}}), {2}, {domanda}, -1},
        {"cancelled in the working year", Sel({{110, "2023"}, {112, "2024"}}), {2}, {corrente}, -1},
        {"entry dates descending",
         Sel({{110, "2023"}, {10, "02/02/2023"}, {20, "01/02/2023"}}),
         {1},
         {domanda, "Si prega di inserire le date di inserimento in ordine crescente"},
         -1},
        {"entry numbers descending",
         Sel({{110, "2023"}, {30, "9"}, {40, "10"}, {80, "3"}, {100, "2"}}),
         {1},
         {domanda, "Si prega di inserire i numeri documento in ordine crescente"},
         -1},
        {"document dates descending",
         Sel({{110, "2023"}, {50, "31/12/2023"}, {60, "1/1/2023"}}),
         {1},
         {domanda, "Si prega di inserire le date fatture in ordine crescente"},
         -1},
        {"numbers descending",
         Sel({{110, "2023"}, {30, "10"}, {40, "9"}}),
         {1},
         {domanda, "Si prega di inserire i numeri di inserimento in ordine crescente"},
         -1},
        {"wrong date", Sel({{110, "2023"}, {50, "31/02/2023"}}), {1}, {domanda, "Data Errata"}, 50},
        {"date field shown in error",
         [&] {
             auto s = Sel({{110, "2023"}, {10, "01/01/1800"}});
             // The selection can carry the index of a field already shown in error. The run must
             // refuse it and name that same field, 10, as the one to highlight.
             s.campoInErrore = 10;
             return s;
         }(),
         {1},
         {domanda, "Data Errata"},
         10},
        {"number with a letter",
         Sel({{110, "2023"}, {30, "12a"}}),
         {1},
         {domanda, "Numero Errato: inserire un numero intero"},
         30},
        {"number with SQL text",
         Sel({{110, "2023"}, {100, "1 OR 1=1"}}),
         {1},
         {domanda, "Numero Errato: inserire un numero intero"},
         100},
        {"number with decimals",
         Sel({{110, "2023"}, {80, "2,5"}}),
         {1},
         {domanda, "Numero Errato: inserire un numero intero"},
         80},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        MessaggiScriptati msg;
        for (int r : caso.risposte) msg.Rispondi(r);
        // Starts at -1 so that a callback that is not called matches the cases without a field.
        int evidenziato = -1;
        EXPECT_EQ(Lavoro().Esegui(caso.selezione, [&](int i) { evidenziato = i; }), EsitoCancellazione::Interrotta);
        EXPECT_EQ(msg.Testi(), caso.testi);
        EXPECT_EQ(evidenziato, caso.campo);
        // The loop does not call SetUp(): a refused run must leave the company untouched, so the
        // next case can start from the same rows.
        EXPECT_TRUE(StessaImpronta(azienda->Impronta(), iniziale));
    }
}

TEST_F(CancFatTest, BloccoFattureInUnAnnoQualsiasiDellIntervalloRifiuta)
{
    // The locked year 2023 lies strictly inside the span 2022 to 2024, so a check of the first and
    // last year alone would miss it.
    azienda->Blocca(QStringLiteral("D"), 2023);
    azienda->Blocca(QStringLiteral("F"), 2023);
    MessaggiScriptati msg;
    msg.Rispondi(1);
    EXPECT_EQ(Lavoro().Esegui(Sel({{110, "2022"}, {112, "2024"}, {70, "Z"}})), EsitoCancellazione::Interrotta);
    EXPECT_EQ(msg.Ultimo().testo,
              QStringLiteral("Ci sono delle fatture in elaborazione\r\nImpossibile lanciare la cancellazione fatture"));
    EXPECT_TRUE(StessaImpronta(azienda->Impronta(), iniziale));
}

TEST_F(CancFatTest, ControlliDegliOrfaniChiedonoInOrdineEdEliminaCancellaOgniOrfano)
{
    MessaggiScriptati msg;
    msg.Rispondi(1).Rispondi(1).Rispondi(1).Rispondi(1).Rispondi(1);
    // No invoice belongs to 2020, so the orphans are the only rows this run can delete. It also
    // shows that the checks are not limited to the chosen years, as the orphans are of 2021 and
    // 2023.
    EXPECT_EQ(Lavoro().Esegui(Sel({{110, "2020"}})), EsitoCancellazione::Terminata);
    const QStringList domande{"Ci sono dei dettagli senza Testata", "Ci sono delle spese senza Testata",
                              "Ci sono delle righe di Livelli  senza il Dettaglio corrispondente",
                              "Ci sono delle Matricole senza il Dettaglio corrispondente"};
    // Text 0 is the confirmation, so the four orphan questions are texts 1 to 4.
    EXPECT_EQ(msg.Testi().mid(1, 4), domande);
    const auto& orfani = msg.Mostrati()[1];
    EXPECT_EQ(orfani.pulsanti, QStringList({"Elimina", "Stampa", "Ignora"}));
    EXPECT_EQ(orfani.richiesta.pvFontSize, 16);
    // The expected list still holds the orphans no question mentions, so deleting those too would
    // fail the comparison.
    QStringList attesa = iniziale;
    for (const char* riga : {"FatDett 2021/9 1", "FatSpese 2021/9 1", "FatLiv 2023/1 99", "FatMatr 2023/1 98"})
        attesa.removeOne(QString::fromLatin1(riga));
    EXPECT_TRUE(StessaImpronta(azienda->Impronta(), attesa));
}

// The run works on the company it is given: with the program's globals on a
// second, empty company (a SQLite file, so that on the PostgreSQL run the
// global dialect differs too) the journal check, the orphan rows, their
// deletion and the purge all reach the first, and nothing the second.
TEST_F(CancFatTest, LaCancellazioneToccaSoloLaPropriaAzienda)
{
    SecondaAzienda seconda(Motore::Sqlite);
    MessaggiScriptati msg;
    msg.Rispondi(1).Rispondi(1).Rispondi(1).Rispondi(1).Rispondi(1);
    EXPECT_EQ(Lavoro().Esegui(Sel({{110, "2023"}}, 0)), EsitoCancellazione::Terminata);
    EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Elaborazione terminata"));
    // Every question is answered with 1, so the six invoices of 2023 and the four orphans asked
    // about must all leave the first company.
    QStringList attesa = Senza(QStringLiteral("Fat"), {"2023/1", "2023/2", "2023/3", "2023/4", "2023/5", "2023/6"});
    for (const char* riga : {"FatDett 2021/9 1", "FatSpese 2021/9 1", "FatLiv 2023/1 99", "FatMatr 2023/1 98"})
        attesa.removeOne(QString::fromLatin1(riga));
    EXPECT_TRUE(StessaImpronta(azienda->Impronta(), attesa));
    const QStringList tocchi = seconda.Tocchi();
    EXPECT_TRUE(tocchi.isEmpty()) << tocchi.join(u'\n').toStdString();
}

TEST_F(CancFatTest, StampaProduceLElencoTieneLeRigheELaCorsaProsegue)
{
    MessaggiScriptati msg;
    // The 2 prints the orphan expenses, the second of the four questions. Printing settles that
    // question: the next answer already belongs to the levels, and the printed rows stay in the
    // company.
    msg.Rispondi(1).Rispondi(kIgnora).Rispondi(2).Rispondi(kIgnora).Rispondi(kIgnora);
    EXPECT_EQ(Lavoro().Esegui(Sel({{110, "2024"}})), EsitoCancellazione::Terminata);
    QFile pdf(FilePdf());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with these four characters, which is enough to tell that a document was
    // written without depending on its layout.
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    EXPECT_TRUE(StessaImpronta(azienda->Impronta(), Senza(QStringLiteral("Fat"), {"2024/1"})));
}

TEST_F(CancFatTest, ElencoDelleSpeseStampaIlCodiceArticolo)
{
    // The checks are indexed in the order of their questions, so 1 is the expenses and 2 the
    // levels. The third column depends on the check: the article code for an expense, the number
    // 99 for a level.
    const ElencoOrfani spese = LeggiOrfani(Contesto(), CancFat::ControlliOrfani()[1]);
    EXPECT_EQ(spese.titolo, QStringLiteral("Elenco delle spese senza Testata"));
    EXPECT_EQ(spese.intestazione3, QStringLiteral("Cod. articolo"));
    ASSERT_EQ(spese.righe.size(), 1);
    EXPECT_EQ(spese.righe[0], (std::array<QString, 3>{"2021", "9", "ART-SPESA"}));
    const ElencoOrfani livelli = LeggiOrfani(Contesto(), CancFat::ControlliOrfani()[2]);
    ASSERT_EQ(livelli.righe.size(), 1);
    EXPECT_EQ(livelli.righe[0], (std::array<QString, 3>{"2023", "1", "99"}));
}

TEST_F(CancFatTest, IstruzioneFallitaAnnullaLInteraCancellazione)
{
    // The accumulated-row links go after the rows, the expenses and the
    // schedules: without their table the eighth statement fails. PostgreSQL
    // counts that table's orphan rows with the checks' own, before the
    // questions: there the run stops at that count.
    azienda->Esegui(QStringLiteral("DROP TABLE FatAccum"));
    // Taken after the table is dropped, so the comparison shows only what the run itself changed.
    const QStringList prima = azienda->Impronta();
    MessaggiScriptati msg;
    msg.Rispondi(1);
    // SQLite reaches the failing statement only after the four orphan questions, so it needs their
    // answers; on PostgreSQL the run ends before asking them.
    if (Contesto().dialetto == Dialetto::Sqlite)
        msg.Rispondi(kIgnora).Rispondi(kIgnora).Rispondi(kIgnora).Rispondi(kIgnora);
    EXPECT_EQ(Lavoro().Esegui(Sel({{110, "2023"}}, 0)), EsitoCancellazione::Errore);
    EXPECT_TRUE(msg.Ultimo().testo.startsWith(QStringLiteral("Errore(")));
    EXPECT_EQ(msg.Ultimo().pulsanti, QStringList({"&Ok"}));
    EXPECT_FALSE(msg.Testi().contains(QStringLiteral("Elaborazione terminata")));
    // The processing window must be closed on the error path too, not only when the run completes.
    EXPECT_FALSE(frmInElab()->isVisible());
    EXPECT_TRUE(StessaImpronta(azienda->Impronta(), prima));
}

TEST_F(CancFatTest, OgniCorsaLasciaLaConnessioneComeLaTrova)
{
    // On PostgreSQL the run reads without parallel workers within its own
    // transactions only: whichever way it ends (without questions, after
    // them, on an error), the company's connection plans as before.
    if (Contesto().dialetto != Dialetto::Postgres) GTEST_SKIP() << "solo PostgreSQL pianifica in parallelo";
    // The setting belongs to a session, so it has to be read on the very connection the run uses.
    const auto lavoratori = [this] {
        return Contesto()
            .db->LeggiRigaConValori(Contesto().connessione, QStringLiteral("SHOW max_parallel_workers_per_gather"), {})
            .value(0)
            .toString();
    };
    const QString prima = lavoratori();
    // If the server were already set to 0, a run that left the setting at 0 would look the same as
    // one that restored it.
    ASSERT_NE(prima, QStringLiteral("0"));
    struct Caso {
        const char* nome;
        QStringList prima;    // statements run on the company before
        QList<int> risposte;  // after the confirmation
        EsitoCancellazione esito;
    };
    const QStringList senzaOrfani{"DELETE FROM FatDett WHERE Anno = 2021", "DELETE FROM FatSpese WHERE Anno = 2021",
                                  "DELETE FROM FatLiv WHERE RigLiv = 99", "DELETE FROM FatMatr WHERE RigLiv = 98"};
    // The trigger has no FOR EACH ROW, so it fires once per DELETE statement, even when no row
    // matches. That makes the purge fail at FatAccum whatever the table holds, while the orphan
    // counts, which only read, still work.
    const QList<Caso> casi{
        {"orphan rows ignored", {}, {kIgnora, kIgnora, kIgnora, kIgnora}, EsitoCancellazione::Terminata},
        {"no orphan row", senzaOrfani, {}, EsitoCancellazione::Terminata},
        {"a failed statement after the questions",
         {"CREATE FUNCTION rifiuta() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RAISE EXCEPTION ''rifiutata''; END'",
          "CREATE TRIGGER rifiuta BEFORE DELETE ON FatAccum EXECUTE FUNCTION rifiuta()"},
         {kIgnora, kIgnora, kIgnora, kIgnora},
         EsitoCancellazione::Errore},
        {"a failed statement without questions",
         senzaOrfani
             + QStringList{"CREATE FUNCTION rifiuta() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RAISE EXCEPTION "
                           "''rifiutata''; END'",
                           "CREATE TRIGGER rifiuta BEFORE DELETE ON FatAccum EXECUTE FUNCTION rifiuta()"},
         {},
         EsitoCancellazione::Errore},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        for (const QString& istruzione : caso.prima) azienda->Esegui(istruzione);
        {
            MessaggiScriptati msg;
            msg.Rispondi(1);
            for (const int risposta : caso.risposte) msg.Rispondi(risposta);
            EXPECT_EQ(Lavoro().Esegui(Sel({{110, "2023"}}, 0)), caso.esito);
        }
        // Read after each ending, so a setting that outlives a commit or a rollback shows up in
        // the case that caused it.
        EXPECT_EQ(lavoratori(), prima);
    }
}

}  // namespace
