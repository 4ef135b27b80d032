/*
 * Runs the DDT purge on a fixture company with scripted answers to its questions, then compares
 * the rows left with the rows expected. The answers are queued before the run in the order of the
 * questions: the confirmation first, then the four orphan checks. The tests cover which documents
 * are deleted, refusals that change nothing, the orphan rows, and the rollback and progress steps
 * of runs that fail. Where cases delete rows, SetUp is called again so that each starts from a
 * full company.
 */
#include "jobs/purge/run/cancddt.h"
#include "tests/purge/casiprova.h"
#include "tests/support/avanzamentoregistrato.h"

namespace {

// The third button of an orphan check, which leaves the orphans in place; 1 deletes them and 2
// asks for a printed list.
constexpr int kIgnoraDdt = 3;

CancDdt::Selezione SelDdt(const QHash<int, QString>& txt, bool cheTutti = false, bool cheAncheQuelli = false)
{
    CancDdt::Selezione s;
    // Assigning through the base reference copies the shared fields that Campi fills and leaves
    // the two flags to be set on their own.
    static_cast<SelezioneCancellazione&>(s) = Campi(txt);
    s.cheTutti = cheTutti;
    s.cheAncheQuelli = cheAncheQuelli;
    return s;
}

using CancDdtTest = CasoCancellazione;

TEST_F(CancDdtTest, SelezioniESecondoPassaggioCancellanoEsattamenteIDdtScelti)
{
    struct Caso {
        const char* nome;
        CancDdt::Selezione selezione;
        QStringList cancellati;
    };
    const QHash<int, QString> anno2023{{110, "2023"}, {112, "2023"}};
    // Fields 110 and 112 bound the years, and 110 alone means that one year. 70 and 90 bound the
    // prefixes; with 90 missing, "B" runs on through C. Numbers 3 to 1 over prefixes A to B are
    // accepted but match nothing, because the number range applies by itself, not together with
    // the prefix.
    const QList<Caso> casi{
        {"invoiced only", SelDdt(anno2023), {"2023/1", "2023/7"}},
        {"every state",
         SelDdt(anno2023, true),
         {"2023/1", "2023/2", "2023/3", "2023/4", "2023/5", "2023/6", "2023/7", "2023/8"}},
        {"every state makes the second pass moot",
         SelDdt(anno2023, true, true),
         {"2023/1", "2023/2", "2023/3", "2023/4", "2023/5", "2023/6", "2023/7", "2023/8"}},
        // Printed, DaFatturare not "S" (a Null is not), type without a return
        // causal and present in FattDocumenti; codes compared without case.
        {"second pass", SelDdt(anno2023, false, true), {"2023/1", "2023/7", "2023/2", "2023/8"}},
        {"second pass within the ranges",
         SelDdt({{110, "2023"}, {30, "1"}, {40, "2"}}, false, true),
         {"2023/1", "2023/2"}},
        {"equal prefixes in any case",
         SelDdt({{110, "2023"}, {70, "a"}, {90, "A"}}, true),
         {"2023/1", "2023/2", "2023/3"}},
        {"lower prefix only",
         SelDdt({{110, "2023"}, {70, "B"}}, true),
         {"2023/4", "2023/5", "2023/6", "2023/7", "2023/8"}},
        {"numbers in any order across prefixes",
         SelDdt({{110, "2023"}, {70, "A"}, {90, "B"}, {80, "3"}, {100, "1"}}, true),
         {}},
        {"span of years", SelDdt({{110, "2022"}, {112, "2024"}}), {"2022/1", "2023/1", "2023/7", "2024/1"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        {
            MessaggiScriptati msg;
            // One confirmation, then "Ignora" to the four orphan checks: the orphans stay, as
            // Senza expects.
            msg.Rispondi(1).Rispondi(kIgnoraDdt).Rispondi(kIgnoraDdt).Rispondi(kIgnoraDdt).Rispondi(kIgnoraDdt);
            EXPECT_EQ(CancDdt(Contesto()).Esegui(caso.selezione), EsitoCancellazione::Terminata);
            EXPECT_EQ(msg.Ultimo().testo, QStringLiteral("Elaborazione terminata"));
        }
        EXPECT_TRUE(StessaImpronta(azienda->Impronta(), Senza(QStringLiteral("Ddt"), caso.cancellati)));
    }
}

TEST_F(CancDdtTest, RifiutiNonCambianoNulla)
{
    // The year 2022 lies inside the span 2021 to 2023 of one case and outside the other spans, so
    // the lock stops that case alone.
    azienda->Blocca(QStringLiteral("D"), 2022);
    struct Caso {
        const char* nome;
        CancDdt::Selezione selezione;
        int annoLavoro;
        QStringList testi;
    };
    const QString domanda = QStringLiteral("Confermi cancellazione dei Ddt?");
    const QList<Caso> casi{
        {"cancelled in the working year",
         SelDdt({{110, "2023"}, {112, "2024"}}),
         2024,
         {"Confermi cancellazione dei Ddt anche dell'anno corrente?"}},
        {"DDT lock within the span",
         SelDdt({{110, "2021"}, {112, "2023"}}),
         2024,
         {domanda, "Ci sono dei Ddt in elaborazione\r\nImpossibile lanciare la cancellazione"}},
        {"document dates descending",
         SelDdt({{110, "2023"}, {50, "02/02/2023"}, {60, "01/02/2023"}}),
         2024,
         {domanda, "Si prega di inserire le date di ddt in ordine crescente"}},
        {"prefixes descending",
         SelDdt({{110, "2023"}, {70, "B"}, {90, "A"}}),
         2024,
         {domanda, "Si prega di inserire i prefissi in ordine crescente"}},
        {"numbers descending within one prefix",
         SelDdt({{110, "2023"}, {70, "a"}, {90, "A"}, {80, "100"}, {100, "50"}}),
         2024,
         {domanda, "Si prega di inserire i numeri documento in ordine crescente"}},
        {"number not whole",
         SelDdt({{110, "2023"}, {40, "1;DROP"}}),
         2024,
         {domanda, "Numero Errato: inserire un numero intero"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A refused run must change nothing, so the cases share one company without calling SetUp
        // again.
        const QStringList prima = azienda->Impronta();
        MessaggiScriptati msg;
        // A single expected text means the user says no to the first question, with 2. With two
        // texts the answer is 1, and the run goes on to refuse by itself with the second message.
        msg.Rispondi(caso.testi.size() == 1 ? 2 : 1);
        CancDdt::Selezione s = caso.selezione;
        s.annoLavoro = caso.annoLavoro;
        EXPECT_EQ(CancDdt(Contesto()).Esegui(s), EsitoCancellazione::Interrotta);
        // The texts must match as a whole list, so a refused run must not get as far as the orphan
        // questions.
        EXPECT_EQ(msg.Testi(), caso.testi);
        EXPECT_TRUE(StessaImpronta(azienda->Impronta(), prima));
    }
}

TEST_F(CancDdtTest, BloccoFattureNonFermaLaCancellazioneDdt)
{
    azienda->Blocca(QStringLiteral("F"), 2023);
    MessaggiScriptati msg;
    msg.Rispondi(1).Rispondi(kIgnoraDdt).Rispondi(kIgnoraDdt).Rispondi(kIgnoraDdt).Rispondi(kIgnoraDdt);
    EXPECT_EQ(CancDdt(Contesto()).Esegui(SelDdt({{110, "2024"}})), EsitoCancellazione::Terminata);
    // 2024/1 is the one DDT of that year in the fixture, and its state is "E".
    EXPECT_TRUE(StessaImpronta(azienda->Impronta(), Senza(QStringLiteral("Ddt"), {"2024/1"})));
}

TEST_F(CancDdtTest, ControlliDegliOrfaniNelleTabelleDdt)
{
    MessaggiScriptati msg;
    msg.Rispondi(1).Rispondi(1).Rispondi(1).Rispondi(1).Rispondi(1);
    // The fixture has no DDT of 2020, so the purge itself finds nothing and any row that goes is
    // an orphan.
    EXPECT_EQ(CancDdt(Contesto()).Esegui(SelDdt({{110, "2020"}})), EsitoCancellazione::Terminata);
    // Text 0 is the confirmation; texts 1 to 4 are the orphan checks, in their fixed order.
    EXPECT_EQ(msg.Testi().mid(1, 4),
              QStringList({"Ci sono dei dettagli senza Testata", "Ci sono delle spese senza Testata",
                           "Ci sono delle righe di Livelli  senza il Dettaglio corrispondente",
                           "Ci sono delle matricole senza il Dettaglio corrispondente"}));
    // Only the Ddt orphans go: "FatDett 2021/9 1" and the other invoice orphans must stay.
    QStringList attesa = iniziale;
    for (const char* riga : {"DdtDett 2021/9 1", "DdtSpese 2021/9 1", "DdtLiv 2023/1 99", "DdtMatr 2023/1 98"})
        attesa.removeOne(QString::fromLatin1(riga));
    EXPECT_TRUE(StessaImpronta(azienda->Impronta(), attesa));
}

TEST_F(CancDdtTest, UnSecondoPassaggioFallitoAnnullaIlPrimo)
{
    // Without the document types the second pass cannot run: the invoiced
    // DDTs of the first pass must come back.
    azienda->Esegui(QStringLiteral("DROP TABLE FattDocumenti"));
    MessaggiScriptati msg;
    msg.Rispondi(1).Rispondi(kIgnoraDdt).Rispondi(kIgnoraDdt).Rispondi(kIgnoraDdt).Rispondi(kIgnoraDdt);
    EXPECT_EQ(CancDdt(Contesto()).Esegui(SelDdt({{110, "2023"}}, false, true)), EsitoCancellazione::Errore);
    EXPECT_TRUE(msg.Ultimo().testo.startsWith(QStringLiteral("Errore(")));
    // FattDocumenti is not among the tables of the fingerprint, so dropping it leaves iniziale
    // valid, and 2023/1 and 2023/7 must be back.
    EXPECT_TRUE(StessaImpronta(azienda->Impronta(), iniziale));
}

// The progress opens once the checks have passed, shows the run's title and
// step text, and is closed again whether the run completes or fails; a run
// refused by its checks never opens it. The orphan rows the user chose to
// delete go with the purge's own transaction: a purge that fails keeps them,
// also those of a check answered before the failing one. On PostgreSQL the
// run starts deleting while a second connection counts the orphan rows: the
// fixture has some, so the progress of that first try closes again before
// the questions.
TEST_F(CancDdtTest, AvanzamentoECancellazioneDegliOrfaniSeguonoLEsitoDellaCorsa)
{
    const QStringList passi{"Inizia 0 Cancellazione Ddt", "Avanza 0 Cancellazione DDT in corso", "Chiudi"};
    // A completed run thus expects three steps on SQLite and six on PostgreSQL.
    const QStringList prova = Contesto().dialetto == Dialetto::Postgres ? passi : QStringList();
    struct Caso {
        const char* nome;
        bool senzaTipi;
        QList<int> risposte;
        EsitoCancellazione esito;
        QStringList passi;
        bool orfaniEliminati;
    };
    // The failing case relies on the second pass, which needs FattDocumenti and is switched on for
    // every case. The printing case confirms, chooses to delete the orphan details, then asks for
    // a list at the second check.
    const QList<Caso> casi{
        {"completed", false, {1, 1, 1, 1, 1}, EsitoCancellazione::Terminata, prova + passi, true},
        {"cancelled at the question", false, {2}, EsitoCancellazione::Interrotta, {}, false},
        {"failing statement", true, {1, 1, 1, 1, 1}, EsitoCancellazione::Errore, prova + passi, false},
        // A run given no way to print refuses "Stampa" rather than skip the list.
        {"print without a printer", false, {1, 1, 2}, EsitoCancellazione::Errore, prova, false},
    };
    const QStringList orfani{"DdtDett 2021/9 1", "DdtSpese 2021/9 1", "DdtLiv 2023/1 99", "DdtMatr 2023/1 98"};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        if (caso.senzaTipi) azienda->Esegui(QStringLiteral("DROP TABLE FattDocumenti"));
        const QStringList prima = azienda->Impronta();
        AvanzamentoRegistrato avanzamento;
        {
            MessaggiScriptati msg;
            for (int risposta : caso.risposte) msg.Rispondi(risposta);
            EXPECT_EQ(CancDdt(Contesto(), avanzamento, {}).Esegui(SelDdt({{110, "2020"}}, false, true)), caso.esito);
        }
        EXPECT_EQ(avanzamento.Passi(), caso.passi);
        EXPECT_TRUE(avanzamento.Coerente());
        QStringList attesa = prima;
        if (caso.orfaniEliminati)
            for (const QString& riga : orfani) attesa.removeOne(riga);
        EXPECT_TRUE(StessaImpronta(azienda->Impronta(), attesa));
    }
}

}  // namespace
