// The recovery steps killed between any two of their statements, on the
// engine of the executable: each run again as a new program must reach the
// end of the run that was not killed.
//
// A case for every variant the recovery decides on: every phase of every
// entry of its decision tables (RamiPasso, RamiPassoContab), every answer its
// step offers there, and every phase at which a job the table runs leaves its
// document, so the variants inside a step (a summary invoice or not, its
// movements at "0" or past it, each mode of the posting) have theirs too. The
// job the case names is stopped where the branch takes it over (a suite
// program killed right after a phase write, then the rows a fixture writes),
// the journal is checked to be the one the branch reads, the recovery is run
// undisturbed for the end, then killed after its writing statements and run
// again. The checks below fail on a variant added without its case:
//  - RamiDelleTabelle, from the tables: an entry or a phase of an entry;
//  - the case itself, from the questions its undisturbed recovery asks: an
//    answer that acts with no case giving it at the same point;
//  - FasiDeiLavoriUccisi, from the phases each job writes as it runs: a phase
//    at which the job leaves its document (a kill right after its first write
//    finds the document there) with no case of that job at that phase. A
//    phase committed with the next, or with the end of the document's row,
//    leaves nothing of its own and needs none. The posting is run in each of
//    its modes ("Fat.ContFatt" "N", "A", "D").
#include "jobs/recovery/run/eseguipasso.h"
#include "jobs/recovery/run/passicontab.h"
#include "platform/data/dbazienda.h"
#include "tests/recovery/basecaso.h"
#include "tests/support/aziendacopiabile.h"
#include "tests/support/guastoiniettato.h"
#include "tests/support/interruzione.h"
#include "tests/support/istantanea.h"
#include "tests/support/sumotore.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

class UccisioniPassi : public MotoreDisponibile {};

// A DDT's stock movement of four rows undone by the recovery (RipriMovDdt),
// killed after each of its statements (after the reversal of a row, after the
// header's delete and before the lock's): run again, the undo ends as the
// whole one did, and the movement's lock is gone.
TEST_P(UccisioniPassi, AnnullamentoDelMovimentoUccisoAOgniScritturaSiCompleta)
{
    const QString programma = QStringLiteral(CARDELLO_RIPRISTINO_PROCESSO);
    AziendaCopiabile azienda(GetParam(), [](DbAzienda& db, const QString& conn) {
        QSqlDatabase sql = db.Database(conn);
        GeneraMovimentiAggiornamento(sql, db.DialettoConn(conn), {.documenti = 1, .righe = 1});
    });
    const QString postata = azienda.Copia(QStringLiteral("postata"));
    ASSERT_TRUE(CorsaFinita(programma, {postata, QStringLiteral("posta"), QStringLiteral("4")}));
    const QString completa = azienda.Copia(QStringLiteral("completa"), postata);
    ASSERT_TRUE(CorsaFinita(programma, {completa, QStringLiteral("annulla")}));
    const Istantanea attesa = AziendaCopiabile::Foto(completa);
    ASSERT_NE(TabelleCambiate(AziendaCopiabile::Foto(postata), attesa), QStringList());
    EXPECT_GT(UccidiERiprendi(azienda, postata, programma, {QStringLiteral("annulla")}, {QStringLiteral("annulla")},
                              200, attesa),
              0);
}

INSTANTIATE_TEST_SUITE_P(Motore, UccisioniPassi, ::testing::Values(CARDELLO_MOTORE_PROVA), NomeParametroMotore);

// The statements of a case's recovery killed after, per engine: every one up
// to that many, else that many spread from the first to the last. Each kill
// costs a copy of the company and four programs, a fraction of a second on
// SQLite, seconds on PostgreSQL: a recovery of up to 25 statements on SQLite
// (about ten seconds) is killed after every one; a longer one, one on a large
// company (the ledger's) or one on PostgreSQL gets a spread.
struct Uccisioni {
    int sqlite = 25;
    int postgres = 3;
};

// A fault while the case's jobs run: an insert into `tabella` whose row meets
// `condizione` fails (GuastoIniettato); gone before the fixture and the recovery.
struct GuastoDeiLavori {
    const char* tabella = nullptr;
    const char* condizione = nullptr;
};

// The button that acts on nothing: no case gives it, none needs it.
const QString kAnnulla = QStringLiteral("&Annulla");

struct CasoUccisione {
    const char* nome;
    const char* gestione;  // the job's code and phase on the document's journal row
    const char* fase;
    Base base;
    // The jobs run on the company before the recovery, each its arguments
    // after the company, "; " between jobs: run to its end, or with "@<n>"
    // killed right after its n-th committed phase write.
    const char* lavori = "";
    GuastoDeiLavori guasto = {};
    QStringList fixture = {};   // statements run on the company after the jobs
    const char* giornale = "";  // the journal the recovery finds: "Tipo/NumReg/Gestione@Stato", by type, year, number
    // The recovery's arguments after the company, before the answer (the
    // print program takes none: it answers every question with its first
    // button); none for the ledger, whose are read from the journal.
    const char* recupero = "";
    int risposta = 1;  // the button that answers every question of the recovery
    Uccisioni uccisioni = {};
    const char* dopo = "";                                   // the journal the recovery leaves
    bool orfano = false;                                     // the DDT dialog's row whose parent lock is gone
    DialogoRipristino dialogo = DialogoRipristino::Fatture;  // set by the dialog's table
};

// The cases of one dialog's table.
std::vector<CasoUccisione> DelDialogo(DialogoRipristino dialogo, std::vector<CasoUccisione> casi)
{
    for (CasoUccisione& caso : casi) caso.dialogo = dialogo;
    return casi;
}

// Test names: the case, then the engine.
std::string NomeUccisione(const ::testing::TestParamInfo<CasoUccisione>& info)
{
    return std::string(info.param.nome) + '_' + NomeMotore(CARDELLO_MOTORE_PROVA).toStdString();
}

void PrintTo(const CasoUccisione& caso, std::ostream* os)
{
    *os << caso.nome;
}

// A journal row as the suite's programs write it, without time; `padre` "Tipo/Anno/NumReg".
QString Riga(const char* tipo, int numero, const char* gestione, const char* fase, const char* padre = nullptr)
{
    const QStringList p = QString::fromLatin1(padre ? padre : "NULL/NULL/NULL").split(u'/');
    return QStringLiteral(
               "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, PadreTipo, PadreAnno, "
               "PadreNumReg) VALUES ('%1', 2024, %2, 'DEMO', '%3', '%4', %5, %6, %7)")
        .arg(QLatin1String(tipo))
        .arg(numero)
        .arg(QLatin1String(fase), QLatin1String(gestione), padre ? u'\'' + p[0] + u'\'' : p[0], p[1], p[2]);
}

// The commissions of a printed invoice taken away, its journal row set back
// to `fase`: the print stopped before it wrote them.
QStringList SenzaProvvigioni(const char* fase)
{
    return {QStringLiteral("DELETE FROM FattProvDett"), QStringLiteral("DELETE FROM FattProvTes"),
            QStringLiteral("UPDATE LockGest SET Stato = '%1' WHERE Tipo = 'F'").arg(QLatin1String(fase))};
}

constexpr auto kDialogoFat = DialogoRipristino::Fatture;
constexpr auto kDialogoDdt = DialogoRipristino::Ddt;
constexpr auto kDialogoCon = DialogoRipristino::Contabilita;
constexpr auto Stampa = Base::Stampa;
constexpr auto Modifica = Base::Modifica;
constexpr auto Contabilita = Base::Contabilita;

// --- invoice dialog -------------------------------------------------------

std::vector<CasoUccisione> CasiFatture()
{
    const char* evasione =
        "D/1/0@5 D/2/0@5 D/3/0@5 D/4/0@5 F/1/0@0 F/2/0@0 F/3/0@0 F/4/0@0 M/1/E@0 M/2/E@0 M/3/E@0 M/4/E@0";
    // Recovered from the row of DDT 3: the invoices are undone, the other DDTs' rows stay for their own runs.
    const char* altriDdt = "D/1/0@5 D/2/0@5 D/4/0@5 M/1/E@0 M/2/E@0 M/4/E@0";
    const char* fattura1 = "recuperofattura 2024 1";
    const char* fattura2 = "recuperofattura 2024 2";
    std::vector<CasoUccisione> casi = {
        // Print update of invoice 1 (its own movement 4) and of summary invoice 2 (DDTs 1 .. 3).
        {.nome = "StampaFase5",
         .gestione = "F",
         .fase = "5",
         .base = Stampa,
         .lavori = "stampafattura 2024 1 @1",
         .giornale = "F/1/F@5",
         .recupero = fattura1},
        {.nome = "StampaFase5Riepilogativa",
         .gestione = "F",
         .fase = "5",
         .base = Stampa,
         .lavori = "stampafattura 2024 2 @1",
         .giornale = "F/2/F@5",
         .recupero = fattura2},
        {.nome = "StampaFase1ConMovimentoA0",
         .gestione = "F",
         .fase = "1",
         .base = Stampa,
         .lavori = "stampafattura 2024 1 @3",
         .giornale = "F/1/F@1 M/4/F@0",
         .recupero = fattura1},
        {.nome = "StampaFase1RiepilogativaConFigliA0",
         .gestione = "F",
         .fase = "1",
         .base = Stampa,
         .lavori = "stampafattura 2024 2 @5",
         .giornale = "F/2/F@1 M/1/F@0 M/2/F@0 M/3/F@0",
         .recupero = fattura2},
        {.nome = "StampaFase2MovimentoA0",
         .gestione = "F",
         .fase = "2",
         .base = Stampa,
         .lavori = "stampafattura 2024 1 @4",
         .giornale = "F/1/F@2 M/4/F@0",
         .recupero = fattura1},
        // The linked movements not begun: the update is cancelled.
        {.nome = "StampaFaseCRiepilogativaNonIniziataAnnullata",
         .gestione = "F",
         .fase = "C",
         .base = Stampa,
         .lavori = "stampafattura 2024 2 @6",
         .giornale = "F/2/F@C M/1/F@0 M/2/F@0 M/3/F@0",
         .recupero = fattura2},
        {.nome = "StampaFaseCRiepilogativaRipresa",
         .gestione = "F",
         .fase = "C",
         .base = Stampa,
         .lavori = "stampafattura 2024 2 @13",
         .giornale = "F/2/F@C M/2/F@9 M/3/F@0",
         .recupero = fattura2},
        {.nome = "StampaFase3MovimentoA0",
         .gestione = "F",
         .fase = "3",
         .base = Stampa,
         .lavori = "stampafattura 2024 1 @5",
         .giornale = "F/1/F@3 M/4/F@0",
         .recupero = fattura1},
        {.nome = "StampaFase3MovimentoInRegistrazione",
         .gestione = "F",
         .fase = "3",
         .base = Stampa,
         .lavori = "stampafattura 2024 1 @7",
         .giornale = "F/1/F@3 M/4/F@3",
         .recupero = fattura1},
        // Posted and its lock released, the commissions not yet begun.
        {.nome = "StampaFase3MovimentoRegistrato",
         .gestione = "F",
         .fase = "3",
         .base = Stampa,
         .lavori = "stampafattura 2024 1 @8",
         .fixture = SenzaProvvigioni("3"),
         .giornale = "F/1/F@3",
         .recupero = fattura1},
        // Here phase "E" and the commissions are one transaction; a suite program that commits "E" alone leaves
        // this.
        {.nome = "StampaFaseE",
         .gestione = "F",
         .fase = "E",
         .base = Stampa,
         .lavori = "stampafattura 2024 1 @8",
         .fixture = SenzaProvvigioni("E"),
         .giornale = "F/1/F@E",
         .recupero = fattura1},
        {.nome = "StampaFaseF",
         .gestione = "F",
         .fase = "F",
         .base = Stampa,
         .lavori = "stampafattura 2024 1 @8",
         .giornale = "F/1/F@F",
         .recupero = fattura1},
        {.nome = "StampaFaseFRiepilogativa",
         .gestione = "F",
         .fase = "F",
         .base = Stampa,
         .lavori = "stampafattura 2024 2 @25",
         .giornale = "F/2/F@F",
         .recupero = fattura2},
        // Edit of invoice 37: lock "0", then "9", "U", "7", "A", "P", "B", "8".
        {.nome = "ModificaFase0",
         .gestione = "F",
         .fase = "0",
         .base = Modifica,
         .lavori = "modifica @1",
         .giornale = "F/37/F@0",
         .recupero = "recupera"},
        {.nome = "ModificaFase9",
         .gestione = "F",
         .fase = "9",
         .base = Modifica,
         .lavori = "modifica @2",
         .giornale = "F/37/F@9",
         .recupero = "recupera"},
        {.nome = "ModificaFaseU",
         .gestione = "F",
         .fase = "U",
         .base = Modifica,
         .lavori = "modifica @3",
         .giornale = "F/37/F@U",
         .recupero = "recupera"},
        {.nome = "ModificaFase7Salva",
         .gestione = "F",
         .fase = "7",
         .base = Modifica,
         .lavori = "modifica @4",
         .giornale = "F/37/F@7",
         .recupero = "recupera"},
        {.nome = "ModificaFase7Cancella",
         .gestione = "F",
         .fase = "7",
         .base = Modifica,
         .lavori = "modifica @4",
         .giornale = "F/37/F@7",
         .recupero = "recupera",
         .risposta = 2},
        {.nome = "ModificaFaseASalva",
         .gestione = "F",
         .fase = "A",
         .base = Modifica,
         .lavori = "modifica @5",
         .giornale = "F/37/F@A",
         .recupero = "recupera"},
        {.nome = "ModificaFaseACancella",
         .gestione = "F",
         .fase = "A",
         .base = Modifica,
         .lavori = "modifica @5",
         .giornale = "F/37/F@A",
         .recupero = "recupera",
         .risposta = 2},
        {.nome = "ModificaFasePSalva",
         .gestione = "F",
         .fase = "P",
         .base = Modifica,
         .lavori = "modifica @6",
         .giornale = "F/37/F@P",
         .recupero = "recupera"},
        {.nome = "ModificaFasePCancella",
         .gestione = "F",
         .fase = "P",
         .base = Modifica,
         .lavori = "modifica @6",
         .giornale = "F/37/F@P",
         .recupero = "recupera",
         .risposta = 2},
        {.nome = "ModificaFaseB",
         .gestione = "F",
         .fase = "B",
         .base = Modifica,
         .lavori = "modifica @7",
         .giornale = "F/37/F@B",
         .recupero = "recupera"},
        {.nome = "ModificaFase8",
         .gestione = "F",
         .fase = "8",
         .base = Modifica,
         .lavori = "modifica @8",
         .giornale = "F/37/F@8",
         .recupero = "recupera"},
        {.nome = "SpeseFaseS",
         .gestione = "F",
         .fase = "S",
         .base = Modifica,
         .fixture = {Riga("F", 37, "F", "S")},
         .giornale = "F/37/F@S",
         .recupero = "recupera"},
        // Deletion of invoice 1, made from orders: its orders given back at "D", then "6", its tables, its lock.
        {.nome = "CancellazioneFaseD",
         .gestione = "F",
         .fase = "D",
         .base = Base::Cancellazione,
         .lavori = "cancella 1 @2",
         .giornale = "F/1/F@D O/1/F@M O/2/F@D",
         .recupero = "recupera F F 1"},
        {.nome = "CancellazioneFase6Completa",
         .gestione = "F",
         .fase = "6",
         .base = Base::Cancellazione,
         .lavori = "cancella 1 @5",
         .giornale = "F/1/F@6",
         .recupero = "recupera F F 1"},
        // At "6" its orders are open again: the invoice cannot be re-enabled. Once they are deleted, no source
        // has given it up: it can.
        {.nome = "CancellazioneFase6OrdiniCancellatiCompleta",
         .gestione = "F",
         .fase = "6",
         .base = Base::Cancellazione,
         .lavori = "cancella 1 @5",
         .fixture = {QStringLiteral("DELETE FROM OrdVenDett"), QStringLiteral("DELETE FROM OrdVenTest")},
         .giornale = "F/1/F@6",
         .recupero = "recupera F F 1"},
        {.nome = "CancellazioneFase6OrdiniCancellatiRiabilita",
         .gestione = "F",
         .fase = "6",
         .base = Base::Cancellazione,
         .lavori = "cancella 1 @5",
         .fixture = {QStringLiteral("DELETE FROM OrdVenDett"), QStringLiteral("DELETE FROM OrdVenTest")},
         .giornale = "F/1/F@6",
         .recupero = "recupera F F 1",
         .risposta = 2},
        // Restore from print of invoice 1 and of summary invoice 2, printed first.
        {.nome = "RipristinoFase0Annullato",
         .gestione = "2",
         .fase = "0",
         .base = Stampa,
         .lavori = "stampafattura 2024 1; ripristinofattura 2024 1 @2",
         .giornale = "F/1/2@0 M/4/2@0",
         .recupero = fattura1},
        {.nome = "RipristinoFase0RiepilogativaAnnullato",
         .gestione = "2",
         .fase = "0",
         .base = Stampa,
         .lavori = "stampafattura 2024 2; ripristinofattura 2024 2 @2",
         .giornale = "F/2/2@0 M/1/2@0 M/2/2@0 M/3/2@0",
         .recupero = fattura2},
        // The linked movements not begun: the restore is cancelled.
        {.nome = "RipristinoFaseCRiepilogativaNonIniziataAnnullato",
         .gestione = "2",
         .fase = "C",
         .base = Stampa,
         .lavori = "stampafattura 2024 2; ripristinofattura 2024 2 @5",
         .giornale = "F/2/2@C M/1/2@0 M/2/2@0 M/3/2@0",
         .recupero = fattura2},
        {.nome = "RipristinoFaseCRiepilogativaRipreso",
         .gestione = "2",
         .fase = "C",
         .base = Stampa,
         .lavori = "stampafattura 2024 2; ripristinofattura 2024 2 @12",
         .giornale = "F/2/2@C M/2/2@9 M/3/2@0",
         .recupero = fattura2},
        {.nome = "RipristinoFase1MovimentoA0",
         .gestione = "2",
         .fase = "1",
         .base = Stampa,
         .lavori = "stampafattura 2024 1; ripristinofattura 2024 1 @3",
         .giornale = "F/1/2@1 M/4/2@0",
         .recupero = fattura1},
        {.nome = "RipristinoFase1MovimentoIniziato",
         .gestione = "2",
         .fase = "1",
         .base = Stampa,
         .lavori = "stampafattura 2024 1; ripristinofattura 2024 1 @4",
         .giornale = "F/1/2@1 M/4/2@6",
         .recupero = fattura1},
        {.nome = "RipristinoFaseG",
         .gestione = "2",
         .fase = "G",
         .base = Stampa,
         .lavori = "stampafattura 2024 1; ripristinofattura 2024 1 @5",
         .giornale = "F/1/2@G",
         .recupero = fattura1},
        {.nome = "RipristinoFaseGRiepilogativa",
         .gestione = "2",
         .fase = "G",
         .base = Stampa,
         .lavori = "stampafattura 2024 2; ripristinofattura 2024 2 @24",
         .giornale = "F/2/2@G",
         .recupero = fattura2},
        {.nome = "RipristinoFase4",
         .gestione = "2",
         .fase = "4",
         .base = Stampa,
         .lavori = "stampafattura 2024 1; ripristinofattura 2024 1 @6",
         .giornale = "F/1/2@4",
         .recupero = fattura1},
        {.nome = "RipristinoFase4Riepilogativa",
         .gestione = "2",
         .fase = "4",
         .base = Stampa,
         .lavori = "stampafattura 2024 2; ripristinofattura 2024 2 @25",
         .giornale = "F/2/2@4",
         .recupero = fattura2},
        // A DDT-to-invoice run of four invoices from four DDTs stopped halfway, as the demo writes it, each
        // invoice of one DDT or summing its DDT.
        {.nome = "EvasioneUnaFatturaPerDdt",
         .gestione = "0",
         .fase = "0",
         .base = Base::EvasionePerDdt,
         .giornale = evasione,
         .recupero = "recupera F D 3",
         .uccisioni = {15, 5},
         .dopo = altriDdt},
        {.nome = "EvasioneAccumulata",
         .gestione = "0",
         .fase = "0",
         .base = Base::EvasioneAccumulata,
         .giornale = evasione,
         .recupero = "recupera F D 3",
         .uccisioni = {15, 5},
         .dopo = altriDdt},
    };
    return DelDialogo(kDialogoFat, std::move(casi));
}

// --- DDT dialog -----------------------------------------------------------

std::vector<CasoUccisione> CasiDdt()
{
    const char* ddt4 = "recuperoddt 2024 4";
    std::vector<CasoUccisione> casi = {
        // Print update of DDT 4 (its movement 4).
        {.nome = "StampaFase5",
         .gestione = "D",
         .fase = "5",
         .base = Stampa,
         .lavori = "stampaddt 2024 4 @1",
         .giornale = "D/4/D@5",
         .recupero = ddt4},
        {.nome = "StampaFase1ConMovimentoA0",
         .gestione = "D",
         .fase = "1",
         .base = Stampa,
         .lavori = "stampaddt 2024 4 @3",
         .giornale = "D/4/D@1 M/4/D@0",
         .recupero = ddt4},
        {.nome = "StampaFase2MovimentoA0",
         .gestione = "D",
         .fase = "2",
         .base = Stampa,
         .lavori = "stampaddt 2024 4 @4",
         .giornale = "D/4/D@2 M/4/D@0",
         .recupero = ddt4},
        {.nome = "StampaFase3MovimentoA0",
         .gestione = "D",
         .fase = "3",
         .base = Stampa,
         .lavori = "stampaddt 2024 4 @5",
         .giornale = "D/4/D@3 M/4/D@0",
         .recupero = ddt4},
        {.nome = "StampaFase3MovimentoInRegistrazione",
         .gestione = "D",
         .fase = "3",
         .base = Stampa,
         .lavori = "stampaddt 2024 4 @7",
         .giornale = "D/4/D@3 M/4/D@3",
         .recupero = ddt4},
        // Posted and its lock released, the header not yet printed.
        {.nome = "StampaFase3MovimentoRegistrato",
         .gestione = "D",
         .fase = "3",
         .base = Stampa,
         .lavori = "stampaddt 2024 4",
         .fixture = {QStringLiteral("UPDATE DdtTest SET Stato = NULL WHERE Anno = 2024 AND NumRif = 4"),
                     Riga("D", 4, "D", "3")},
         .giornale = "D/4/D@3",
         .recupero = ddt4},
        // Edit of DDT 37, as that of invoice 37.
        {.nome = "ModificaFase0",
         .gestione = "D",
         .fase = "0",
         .base = Modifica,
         .lavori = "modificaddt @1",
         .giornale = "D/37/D@0",
         .recupero = "recuperaddt"},
        {.nome = "ModificaFase9",
         .gestione = "D",
         .fase = "9",
         .base = Modifica,
         .lavori = "modificaddt @2",
         .giornale = "D/37/D@9",
         .recupero = "recuperaddt"},
        {.nome = "ModificaFaseU",
         .gestione = "D",
         .fase = "U",
         .base = Modifica,
         .lavori = "modificaddt @3",
         .giornale = "D/37/D@U",
         .recupero = "recuperaddt"},
        {.nome = "ModificaFase7Salva",
         .gestione = "D",
         .fase = "7",
         .base = Modifica,
         .lavori = "modificaddt @4",
         .giornale = "D/37/D@7",
         .recupero = "recuperaddt"},
        {.nome = "ModificaFase7Cancella",
         .gestione = "D",
         .fase = "7",
         .base = Modifica,
         .lavori = "modificaddt @4",
         .giornale = "D/37/D@7",
         .recupero = "recuperaddt",
         .risposta = 2},
        {.nome = "ModificaFaseASalva",
         .gestione = "D",
         .fase = "A",
         .base = Modifica,
         .lavori = "modificaddt @5",
         .giornale = "D/37/D@A",
         .recupero = "recuperaddt"},
        {.nome = "ModificaFaseACancella",
         .gestione = "D",
         .fase = "A",
         .base = Modifica,
         .lavori = "modificaddt @5",
         .giornale = "D/37/D@A",
         .recupero = "recuperaddt",
         .risposta = 2},
        {.nome = "ModificaFasePSalva",
         .gestione = "D",
         .fase = "P",
         .base = Modifica,
         .lavori = "modificaddt @6",
         .giornale = "D/37/D@P",
         .recupero = "recuperaddt"},
        {.nome = "ModificaFasePCancella",
         .gestione = "D",
         .fase = "P",
         .base = Modifica,
         .lavori = "modificaddt @6",
         .giornale = "D/37/D@P",
         .recupero = "recuperaddt",
         .risposta = 2},
        {.nome = "ModificaFaseB",
         .gestione = "D",
         .fase = "B",
         .base = Modifica,
         .lavori = "modificaddt @7",
         .giornale = "D/37/D@B",
         .recupero = "recuperaddt"},
        {.nome = "ModificaFase8",
         .gestione = "D",
         .fase = "8",
         .base = Modifica,
         .lavori = "modificaddt @8",
         .giornale = "D/37/D@8",
         .recupero = "recuperaddt"},
        {.nome = "SpeseFaseS",
         .gestione = "D",
         .fase = "S",
         .base = Modifica,
         .fixture = {Riga("D", 37, "D", "S")},
         .giornale = "D/37/D@S",
         .recupero = "recuperaddt"},
        // Deletion of DDT 37, which has no source documents: stopped before its sources, or before its tables.
        {.nome = "CancellazioneFaseD",
         .gestione = "D",
         .fase = "D",
         .base = Modifica,
         .fixture = {Riga("D", 37, "D", "D")},
         .giornale = "D/37/D@D",
         .recupero = "recuperaddt"},
        {.nome = "CancellazioneFase6Completa",
         .gestione = "D",
         .fase = "6",
         .base = Modifica,
         .fixture = {Riga("D", 37, "D", "6")},
         .giornale = "D/37/D@6",
         .recupero = "recuperaddt"},
        {.nome = "CancellazioneFase6Riabilita",
         .gestione = "D",
         .fase = "6",
         .base = Modifica,
         .fixture = {Riga("D", 37, "D", "6")},
         .giornale = "D/37/D@6",
         .recupero = "recuperaddt",
         .risposta = 2},
        // Restore from print of DDT 4, printed first.
        {.nome = "RipristinoFase0Annullato",
         .gestione = "1",
         .fase = "0",
         .base = Stampa,
         .lavori = "stampaddt 2024 4; ripristinoddt 2024 4 @2",
         .giornale = "D/4/1@0 M/4/1@0",
         .recupero = ddt4},
        {.nome = "RipristinoFase1MovimentoA0",
         .gestione = "1",
         .fase = "1",
         .base = Stampa,
         .lavori = "stampaddt 2024 4; ripristinoddt 2024 4 @3",
         .giornale = "D/4/1@1 M/4/1@0",
         .recupero = ddt4},
        {.nome = "RipristinoFase1MovimentoIniziato",
         .gestione = "1",
         .fase = "1",
         .base = Stampa,
         .lavori = "stampaddt 2024 4; ripristinoddt 2024 4 @4",
         .giornale = "D/4/1@1 M/4/1@6",
         .recupero = ddt4},
        {.nome = "RipristinoFase4",
         .gestione = "1",
         .fase = "4",
         .base = Stampa,
         .lavori = "stampaddt 2024 4; ripristinoddt 2024 4 @5",
         .giornale = "D/4/1@4",
         .recupero = ddt4},
        // A DDT locked under an invoice whose lock is gone.
        {.nome = "SenzaPadre",
         .gestione = "F",
         .fase = "5",
         .base = Stampa,
         .fixture = {Riga("D", 4, "F", "5", "F/2024/9")},
         .giornale = "D/4/F@5",
         .recupero = ddt4,
         .orfano = true},
    };
    return DelDialogo(kDialogoDdt, std::move(casi));
}

// --- ledger dialog --------------------------------------------------------

std::vector<CasoUccisione> CasiContabilita()
{
    const QString carico = QStringLiteral(
        "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) SELECT 'T', Anno, MIN(NumReg), 'prova', "
        "'0', 'A' FROM MovPnTesFatt WHERE IvaPerCassa IS NOT NULL GROUP BY Anno");
    // Invoice 1 un-posted: its lock and its transit entry's child lock "T" are taken, at "0" then "7", together.
    const char* decontabilizzata = "A S contabilizza; A S decontabilizza 1 @2";
    std::vector<CasoUccisione> casi = {
        // The posting in mode "A" done, a load of its first transit entry stopped before it began: loaded, or its
        // row released.
        {.nome = "CaricoTransitoEseguito",
         .gestione = "A",
         .fase = "0",
         .base = Contabilita,
         .lavori = "A S contabilizza",
         .fixture = {carico},
         .giornale = "T/1/A@0",
         .uccisioni = {8, 4}},
        {.nome = "CaricoTransitoSbloccato",
         .gestione = "A",
         .fase = "0",
         .base = Contabilita,
         .lavori = "A S contabilizza",
         .fixture = {carico},
         .giornale = "T/1/A@0",
         .risposta = 2},
        // The posting stopped at its first invoice (13) in each mode: locked, then (but in mode "N") its transit
        // entry written ("1", "2" at once).
        {.nome = "ContabilizzazioneNFase0",
         .gestione = "4",
         .fase = "0",
         .base = Contabilita,
         .lavori = "N S contabilizza @1",
         .giornale = "F/13/4@0"},
        {.nome = "ContabilizzazioneFase0",
         .gestione = "4",
         .fase = "0",
         .base = Contabilita,
         .lavori = "A S contabilizza @1",
         .giornale = "F/13/4@0"},
        {.nome = "ContabilizzazioneFase2Ripresa",
         .gestione = "4",
         .fase = "2",
         .base = Contabilita,
         .lavori = "A S contabilizza @2",
         .giornale = "F/13/4@2",
         .uccisioni = {8, 4}},
        {.nome = "ContabilizzazioneFase2RipristinataNonContabilizzata",
         .gestione = "4",
         .fase = "2",
         .base = Contabilita,
         .lavori = "A S contabilizza @2",
         .giornale = "F/13/4@2",
         .risposta = 2},
        {.nome = "ContabilizzazioneDFase0",
         .gestione = "4",
         .fase = "0",
         .base = Contabilita,
         .lavori = "D N contabilizza @1",
         .giornale = "F/13/4@0"},
        {.nome = "ContabilizzazioneDFase2Ripresa",
         .gestione = "4",
         .fase = "2",
         .base = Contabilita,
         .lavori = "D N contabilizza @2",
         .giornale = "F/13/4@2",
         .uccisioni = {8, 4}},
        {.nome = "ContabilizzazioneDFase2RipristinataNonContabilizzata",
         .gestione = "4",
         .fase = "2",
         .base = Contabilita,
         .lavori = "D N contabilizza @2",
         .giornale = "F/13/4@2",
         .risposta = 2},
        // In mode "D" a registration that fails in the transfer stops the run with phase "3" committed and the
        // registrations transferred before it: here the second registration of the first invoice that has one
        // (the collection of an invoice paid by bank transfer).
        {.nome = "ContabilizzazioneDFase3RegistrazioneFallita",
         .gestione = "4",
         .fase = "3",
         .base = Contabilita,
         .lavori = "D N contabilizza",
         .guasto =
             {.tabella = "MovPnTes",
              .condizione =
                  "EXISTS (SELECT 1 FROM MovPnTes m WHERE m.AnnoFat = NEW.AnnoFat AND m.NumRifFat = NEW.NumRifFat)"},
         .giornale = "F/14/4@3",
         .uccisioni = {8, 4}},
        // The un-posting stopped with the lock still at "0" and its child lock taken, as when another program
        // held one of its movements.
        {.nome = "DecontabilizzazioneFase0",
         .gestione = "7",
         .fase = "0",
         .base = Contabilita,
         .lavori = decontabilizzata,
         .fixture = {QStringLiteral("UPDATE LockGest SET Stato = '0' WHERE Tipo = 'F'")},
         .giornale = "F/1/7@0 T/1/7@0"},
        {.nome = "DecontabilizzazioneFase7Ripresa",
         .gestione = "7",
         .fase = "7",
         .base = Contabilita,
         .lavori = decontabilizzata,
         .giornale = "F/1/7@7 T/1/7@0",
         .uccisioni = {8, 4}},
        // Posted in mode "D", into the ledger: the un-posting reverses its ledger registration ("9", child lock
        // "C").
        {.nome = "DecontabilizzazioneFase9Ripresa",
         .gestione = "7",
         .fase = "9",
         .base = Contabilita,
         .lavori = "D N contabilizza; D N decontabilizza 1 @2",
         .giornale = "C/1/7@0 F/1/7@9",
         .uccisioni = {8, 4}},
    };
    return DelDialogo(kDialogoCon, std::move(casi));
}

// Every case of the three dialogs.
const std::vector<CasoUccisione>& TuttiICasi()
{
    static const std::vector<CasoUccisione> casi = [] {
        std::vector<CasoUccisione> tutti = CasiFatture();
        for (const std::vector<CasoUccisione>& altri : {CasiDdt(), CasiContabilita()})
            tutti.insert(tutti.end(), altri.begin(), altri.end());
        return tutti;
    }();
    return casi;
}

bool Uguali(const char* a, const char* b)
{
    return (a == nullptr || b == nullptr) ? a == b : std::strcmp(a, b) == 0;
}

// The two cases find the same company and run the same recovery on it: only
// their answers may differ.
bool StessoPunto(const CasoUccisione& a, const CasoUccisione& b)
{
    return a.dialogo == b.dialogo && a.base == b.base && Uguali(a.lavori, b.lavori)
           && Uguali(a.guasto.tabella, b.guasto.tabella) && Uguali(a.guasto.condizione, b.guasto.condizione)
           && a.fixture == b.fixture && Uguali(a.recupero, b.recupero) && a.orfano == b.orfano;
}

// --- the cases' run -------------------------------------------------------

// Runs the job (its arguments after the company, "@<n>" for a kill) on the
// copy: to its end, or killed right after its n-th phase write.
bool Esegui(const QString& programma, const QString& copia, const QString& lavoro)
{
    QStringList argomenti = lavoro.split(u' ', Qt::SkipEmptyParts);
    const QString uccidi = argomenti.last().startsWith(u'@') ? argomenti.takeLast().mid(1) : QString();
    if (uccidi.isEmpty()) return CorsaFinita(programma, QStringList{copia} + argomenti);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_UCCIDI_A"), uccidi);
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programma, QStringList{copia} + argomenti);
    processo.waitForFinished(600000);
    const bool ucciso = processo.exitStatus() == QProcess::CrashExit;
    EXPECT_TRUE(ucciso) << lavoro.toStdString()
                        << ": non è morto dopo la fase: " << processo.readAll().right(2000).toStdString();
    return ucciso;
}

// The case's jobs run on `azienda`, under its fault when it has one: true when each ended, or died where asked.
bool EseguiLavori(const CasoUccisione& caso, const QString& programma, const QString& azienda)
{
    const QStringList lavori = QString::fromLatin1(caso.lavori).split(QStringLiteral("; "), Qt::SkipEmptyParts);
    bool eseguiti = true;
    const auto esegui = [&] {
        for (const QString& lavoro : lavori) eseguiti = eseguiti && Esegui(programma, azienda, lavoro);
    };
    if (!caso.guasto.tabella) {
        esegui();
        return eseguiti;
    }
    AziendaCopiabile::Apri(azienda, [&](DbAzienda& db, const QString& conn) {
        const GuastoIniettato guasto(db, conn, QString::fromLatin1(caso.guasto.tabella), QStringLiteral("INSERT"),
                                     QString::fromLatin1(caso.guasto.condizione));
        esegui();
    });
    return eseguiti;
}

// The ledger's recovery of the job, in the mode of the case's jobs, its
// question answered with the case's button: its arguments read from where
// the job stands on the copy (the invoice's row, a load's transit row, not
// their child rows); `prima` when no job is left.
QStringList RecuperoContabile(const CasoUccisione& caso, const QString& copia, const QStringList& prima)
{
    const QString gestione = QString::fromLatin1(caso.gestione);
    const QString tipo = gestione == u"A" ? QStringLiteral("T") : QStringLiteral("F");
    QList<QVariant> riga;
    AziendaCopiabile::Apri(copia, [&](DbAzienda& db, const QString& conn) {
        riga = db.LeggiRigaConValori(
            conn, QStringLiteral("SELECT Anno, NumReg, Stato FROM LockGest WHERE Gestione = ? AND Tipo = ?"),
            {gestione, tipo});
    });
    if (riga.isEmpty()) return prima;
    const QStringList modo = QString::fromLatin1(caso.lavori).split(u' ').mid(0, 2);
    return QStringList{modo.value(0), modo.value(1), QStringLiteral("recupera"), gestione}
           + QStringList{riga.value(2).toString(), riga.value(0).toString(), riga.value(1).toString(),
                         QString::number(caso.risposta)};
}

// The recovery's arguments after the company, its answer last: the print
// program answers the first button of every question.
QStringList Recupero(const CasoUccisione& caso)
{
    QStringList argomenti = QString::fromLatin1(caso.recupero).split(u' ', Qt::SkipEmptyParts);
    if (caso.base != Base::Stampa) argomenti << QString::number(caso.risposta);
    return argomenti;
}

// The questions the undisturbed recovery asked: the case's answer acts on
// each, and every other button that acts is the answer of a case at the
// same point.
void VerificaRisposte(const CasoUccisione& caso, const QList<QStringList>& domande)
{
    EXPECT_TRUE(!domande.isEmpty() || caso.risposta == 1) << "il caso risponde a una domanda che il passo non fa";
    QList<int> risposte;
    for (const CasoUccisione& altro : TuttiICasi())
        if (StessoPunto(caso, altro)) risposte << altro.risposta;
    for (const QStringList& pulsanti : domande) {
        const std::string offerti = pulsanti.join(QStringLiteral(", ")).toStdString();
        EXPECT_LE(caso.risposta, pulsanti.size()) << "risposta non offerta: " << offerti;
        EXPECT_NE(pulsanti.value(caso.risposta - 1), kAnnulla) << "la risposta del caso non fa nulla: " << offerti;
        for (qsizetype i = 0; i < pulsanti.size(); ++i)
            EXPECT_TRUE(pulsanti[i] == kAnnulla || risposte.contains(int(i) + 1))
                << "risposta offerta senza caso di uccisione: " << pulsanti[i].toStdString() << " (" << offerti << ")";
    }
}

class RamiUccisi : public ::testing::TestWithParam<CasoUccisione> {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(CARDELLO_MOTORE_PROVA)) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    }
};

TEST_P(RamiUccisi, RecuperoUccisoTraDueScrittureFiniscePariAQuelloIntero)
{
    const CasoUccisione& caso = GetParam();
    const std::unique_ptr<AziendaCopiabile> azienda = NuovaAzienda(CARDELLO_MOTORE_PROVA, caso.base);
    const QString programma = Programma(caso.base);
    // Every database of the server costs its drop: the jobs run on the company itself.
    const QString interrotta = azienda->Base();
    ASSERT_TRUE(EseguiLavori(caso, programma, interrotta));
    AziendaCopiabile::Apri(interrotta, [&caso](DbAzienda& db, const QString& conn) {
        for (const QString& sql : caso.fixture) db.Execute(conn, sql);
    });
    ASSERT_EQ(Giornale(interrotta).toStdString(), std::string(caso.giornale));

    const bool contabile = caso.base == Base::Contabilita;
    const QStringList recupero = contabile ? RecuperoContabile(caso, interrotta, {}) : Recupero(caso);
    const QString intera = azienda->Copia(QStringLiteral("intera"), interrotta);
    QList<QStringList> domande;
    const int scritture = ScrittureDellaCorsa(programma, QStringList{intera} + recupero, &domande);
    ASSERT_GT(scritture, 0);
    // In the XML report: what a spread of the kills saves.
    RecordProperty("scritture", scritture);
    VerificaRisposte(caso, domande);
    const Istantanea attesa = AziendaCopiabile::Foto(intera);
    ASSERT_NE(TabelleCambiate(AziendaCopiabile::Foto(interrotta), attesa), QStringList());
    EXPECT_EQ(Giornale(intera).toStdString(), std::string(caso.dopo));
    const int massimo = CARDELLO_MOTORE_PROVA == Motore::Sqlite ? caso.uccisioni.sqlite : caso.uccisioni.postgres;
    EXPECT_GT(UccidiERiprendi(
                  [&azienda](const QString& nome, const QString& da) { return azienda->Copia(nome, da); }, interrotta,
                  programma, recupero,
                  [&](const QString& copia) { return contabile ? RecuperoContabile(caso, copia, recupero) : recupero; },
                  massimo, attesa, scritture),
              0);
}

INSTANTIATE_TEST_SUITE_P(Fatture, RamiUccisi, ::testing::ValuesIn(CasiFatture()), NomeUccisione);
INSTANTIATE_TEST_SUITE_P(Ddt, RamiUccisi, ::testing::ValuesIn(CasiDdt()), NomeUccisione);
INSTANTIATE_TEST_SUITE_P(Contabilita, RamiUccisi, ::testing::ValuesIn(CasiContabilita()), NomeUccisione);

// --- the checks of coverage ------------------------------------------------

// The entry of the decision tables that takes the case's job: the first of
// its dialog that takes its code and phase (its orphan row the orphan
// entry); -1 when none does.
qsizetype RamoDi(const QList<RamoPasso>& rami, const CasoUccisione& caso)
{
    const QString gestione = QString::fromLatin1(caso.gestione);
    const QString fase = QString::fromLatin1(caso.fase);
    for (qsizetype i = 0; i < rami.size(); ++i) {
        const RamoPasso& ramo = rami[i];
        if (ramo.dialogo != caso.dialogo || ramo.orfano != caso.orfano) continue;
        if (caso.orfano || (StessoCodice(ramo.gestione, gestione) && ramo.fasi.isEmpty())) return i;
        if (!StessoCodice(ramo.gestione, gestione)) continue;
        for (const QString& presa : ramo.fasi)
            if (StessoCodice(presa, fase)) return i;
    }
    return -1;
}

// The entry as the failures name it.
std::string Descrivi(const RamoPasso& ramo)
{
    const char* dialogo = ramo.dialogo == kDialogoFat ? "fatture" : ramo.dialogo == kDialogoDdt ? "ddt" : "contabilità";
    return QStringLiteral("%1, gestione \"%2\", fasi \"%3\": %4%5")
        .arg(QLatin1String(dialogo), ramo.gestione, ramo.fasi.join(QStringLiteral("\", \"")), ramo.passo,
             ramo.orfano ? QStringLiteral(" (riga senza padre)") : QString())
        .toStdString();
}

// Every phase of every entry of the decision tables (an entry that takes any
// phase, the entry) has a case, every case reaches an entry, and the journal
// it checks holds its job: a branch or a phase added to a dispatcher fails
// here until a case kills its recovery. No database: the engine only tells
// the two executables' tests apart.
class RamiDelleTabelle : public ::testing::TestWithParam<Motore> {};

TEST_P(RamiDelleTabelle, OgniFaseDiOgniRamoHaIlSuoCasoDiUccisione)
{
    const QList<RamoPasso> rami = RamiPasso() + RamiPassoContab();
    QList<QPair<qsizetype, QString>> coperti;
    for (const CasoUccisione& caso : TuttiICasi()) {
        const qsizetype ramo = RamoDi(rami, caso);
        EXPECT_GE(ramo, 0) << caso.nome << ": nessun ramo delle tabelle prende il suo lavoro";
        coperti.append({ramo, QString::fromLatin1(caso.fase)});
        const QString lavoro = QStringLiteral("/%1@%2").arg(QLatin1String(caso.gestione), QLatin1String(caso.fase));
        const QString giornale = QString::fromLatin1(caso.giornale);
        EXPECT_TRUE(giornale.contains(lavoro + u' ') || giornale.endsWith(lavoro))
            << caso.nome << ": il giornale del caso non ha il suo lavoro";
    }
    for (qsizetype i = 0; i < rami.size(); ++i) {
        const QStringList fasi = rami[i].fasi.isEmpty() ? QStringList{QString()} : rami[i].fasi;
        for (const QString& fase : fasi) {
            const bool coperta = std::any_of(coperti.begin(), coperti.end(), [&](const auto& caso) {
                return caso.first == i && (fase.isEmpty() || StessoCodice(fase, caso.second));
            });
            EXPECT_TRUE(coperta) << "fase \"" << fase.toStdString()
                                 << "\" senza caso di uccisione: " << Descrivi(rami[i]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Motore, RamiDelleTabelle, ::testing::Values(CARDELLO_MOTORE_PROVA), NomeParametroMotore);

// A job the cases stop at a phase write: run to its end after the jobs
// before it, on the company of `base`.
struct Lavoro {
    Base base;
    QString prima;    // the jobs before it, "; " between, each run to its end
    QString comando;  // its arguments after the company
    QString gestione;
    QString tipo;  // the kind of its document's journal row
    std::string nome;
};

// The jobs the cases stop ("@<n>" on the last of their jobs, no fault), and
// the posting in each of its modes.
std::vector<Lavoro> LavoriUccisi()
{
    std::vector<Lavoro> lavori;
    const auto aggiungi = [&lavori](Lavoro lavoro) {
        for (const Lavoro& altro : lavori)
            if (altro.base == lavoro.base && altro.prima == lavoro.prima && altro.comando == lavoro.comando) return;
        lavoro.nome = QString(lavoro.comando)
                          .replace(QRegularExpression(QStringLiteral("\\W")), QStringLiteral("_"))
                          .toStdString();
        lavori.push_back(lavoro);
    };
    for (const QString& modo : {QStringLiteral("N S"), QStringLiteral("A S"), QStringLiteral("D N")})
        aggiungi({Base::Contabilita,
                  QString(),
                  modo + QStringLiteral(" contabilizza"),
                  QStringLiteral("4"),
                  QStringLiteral("F"),
                  {}});
    for (const CasoUccisione& caso : TuttiICasi()) {
        QStringList passi = QString::fromLatin1(caso.lavori).split(QStringLiteral("; "), Qt::SkipEmptyParts);
        if (caso.guasto.tabella || passi.isEmpty()) continue;
        QStringList ultimo = passi.takeLast().split(u' ');
        if (!ultimo.last().startsWith(u'@')) continue;
        ultimo.removeLast();
        const QString giornale = QString::fromLatin1(caso.giornale);
        const QRegularExpressionMatch riga =
            QRegularExpression(QStringLiteral("(\\w+)/\\d+/%1@%2")
                                   .arg(QRegularExpression::escape(QLatin1String(caso.gestione)),
                                        QRegularExpression::escape(QLatin1String(caso.fase))))
                .match(giornale);
        aggiungi({caso.base,
                  passi.join(QStringLiteral("; ")),
                  ultimo.join(u' '),
                  QString::fromLatin1(caso.gestione),
                  riga.captured(1),
                  {}});
    }
    return lavori;
}

std::string NomeLavoro(const ::testing::TestParamInfo<Lavoro>& info)
{
    return info.param.nome + '_' + NomeMotore(CARDELLO_MOTORE_PROVA).toStdString();
}

void PrintTo(const Lavoro& lavoro, std::ostream* os)
{
    *os << lavoro.nome;
}

class FasiDeiLavoriUccisi : public ::testing::TestWithParam<Lavoro> {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(CARDELLO_MOTORE_PROVA)) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    }
};

// Each phase at which the job leaves its document has a case of that job at
// that phase: a phase added to a job, a path of a summary invoice, a mode of
// the posting fail here until a case kills their recovery.
TEST_P(FasiDeiLavoriUccisi, OgniFaseCheIlLavoroLasciaHaIlSuoCaso)
{
    const Lavoro& lavoro = GetParam();
    ASSERT_FALSE(lavoro.tipo.isEmpty()) << "il giornale dei casi non ha la riga del documento";
    const std::unique_ptr<AziendaCopiabile> azienda = NuovaAzienda(CARDELLO_MOTORE_PROVA, lavoro.base);
    const QString programma = Programma(lavoro.base);
    for (const QString& prima : lavoro.prima.split(QStringLiteral("; "), Qt::SkipEmptyParts))
        ASSERT_TRUE(CorsaFinita(programma, QStringList{azienda->Base()} + prima.split(u' ')));
    const QStringList scritte =
        FasiDellaCorsa(programma, QStringList{azienda->Copia(QStringLiteral("fasi"))} + lavoro.comando.split(u' '));
    ASSERT_FALSE(scritte.isEmpty());
    QStringList viste;
    for (qsizetype i = 0; i < scritte.size(); ++i) {
        // "F/13@2": the first write of each phase of the document's rows.
        const QStringList riga = scritte[i].split(u'@');
        const QString fase = riga.value(1);
        if (!riga[0].startsWith(lavoro.tipo + u'/') || viste.contains(fase)) continue;
        viste << fase;
        const bool coperta = std::any_of(TuttiICasi().begin(), TuttiICasi().end(), [&](const CasoUccisione& caso) {
            QStringList passi = QString::fromLatin1(caso.lavori).split(QStringLiteral("; "), Qt::SkipEmptyParts);
            const QString ultimo = passi.isEmpty() ? QString() : passi.takeLast();
            return caso.base == lavoro.base && !caso.guasto.tabella && passi.join(QStringLiteral("; ")) == lavoro.prima
                   && ultimo.startsWith(lavoro.comando + QStringLiteral(" @"))
                   && StessoCodice(QString::fromLatin1(caso.fase), fase);
        });
        if (coperta) continue;
        // No case: the job must not leave its document at that phase.
        const QString uccisa = azienda->Copia(QStringLiteral("uccisa"));
        ASSERT_TRUE(Esegui(programma, uccisa, lavoro.comando + QStringLiteral(" @%1").arg(i + 1)));
        const QString giornale = u' ' + Giornale(uccisa) + u' ';
        const QStringList documento = riga[0].split(u'/');
        EXPECT_FALSE(giornale.contains(
            QStringLiteral(" %1/%2/%3@%4 ").arg(documento.value(0), documento.value(1), lavoro.gestione, fase)))
            << "fase senza caso di uccisione: " << scritte[i].toStdString() << " (scrittura " << i + 1 << "), giornale"
            << giornale.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Lavori, FasiDeiLavoriUccisi, ::testing::ValuesIn(LavoriUccisi()), NomeLavoro);

}  // namespace
