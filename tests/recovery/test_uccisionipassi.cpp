// The recovery steps killed between any two of their statements, on the
// engine of the executable: each run again as a new program must reach the
// end of the run that was not killed.
//
// One case for every entry of the recovery's decision tables (RamiPasso,
// RamiPassoContab), and for the variants a step decides on (a summary
// invoice or not, its movements at "0" or past it, the answer that goes on or
// the one that drops the job): the job the case names is stopped where the
// branch takes it over (a suite program killed right after a phase write,
// then the rows a fixture writes), the journal is checked to be the one the
// branch reads, the recovery is run undisturbed for the end, then killed
// after its writing statements and run again. The variants no job leaves
// are not among them: a print update at "2" whose movement is past "0" (the
// print moves it only after "3"), at "C" of an invoice that is not a summary
// one, a restore at "0" whose movements began (they begin after "1", or for
// a summary invoice after "C"), a posting at "3" or later (the transfer into
// the ledger and the open items are one transaction with its end).
#include "jobs/recovery/run/eseguipasso.h"
#include "jobs/recovery/run/passicontab.h"
#include "platform/data/dbazienda.h"
#include "tests/recovery/basecaso.h"
#include "tests/support/aziendacopiabile.h"
#include "tests/support/interruzione.h"
#include "tests/support/istantanea.h"
#include "tests/support/sumotore.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

class UccisioniPassi : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(GetParam())) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    }
};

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

// The kills a case gets: each costs a copy of the company and four programs,
// seconds on PostgreSQL. kOgni kills after every statement of a short step.
struct Uccisioni {
    int sqlite = 5;
    int postgres = 3;
};
constexpr Uccisioni kOgni{1000, 1000};

struct Caso {
    const char* nome;
    DialogoRipristino dialogo;
    QString gestione;  // the job's code and phase on the document's journal row
    QString fase;
    Base base;
    // The jobs run on the company before the recovery, each its arguments
    // after the company, "; " between jobs: run to its end, or with "@<n>"
    // killed right after its n-th committed phase write.
    QString lavori;
    QStringList fixture;  // statements run on the company after the jobs
    QString giornale;     // the journal the recovery finds: "Tipo/NumReg/Gestione@Stato", by type, year, number
    QString recupero;     // the recovery's arguments after the company; the ledger's: the button that answers
    Uccisioni uccisioni;
    QString dopo;         // the journal the recovery leaves
    bool orfano = false;  // the DDT dialog's row whose parent lock is gone
};

// A case; `ramo` is "<job code>@<phase>".
Caso C(const char* nome, DialogoRipristino dialogo, const char* ramo, Base base, const char* lavori,
       const QStringList& fixture, const char* giornale, const char* recupero, Uccisioni uccisioni = {},
       const char* dopo = "")
{
    const QStringList codice = QString::fromLatin1(ramo).split(u'@');
    return {nome,
            dialogo,
            codice.value(0),
            codice.value(1),
            base,
            QString::fromLatin1(lavori),
            fixture,
            QString::fromLatin1(giornale),
            QString::fromLatin1(recupero),
            uccisioni,
            QString::fromLatin1(dopo)};
}

// Test names: the case, then the engine.
std::string NomeCaso(const ::testing::TestParamInfo<Caso>& info)
{
    return std::string(info.param.nome) + '_' + NomeMotore(CARDELLO_MOTORE_PROVA).toStdString();
}

void PrintTo(const Caso& caso, std::ostream* os)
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

constexpr auto Fat = DialogoRipristino::Fatture;
constexpr auto Ddt = DialogoRipristino::Ddt;
constexpr auto Con = DialogoRipristino::Contabilita;
constexpr auto Stampa = Base::Stampa;
constexpr auto Modifica = Base::Modifica;

// --- invoice dialog -------------------------------------------------------

const std::vector<Caso>& CasiFatture()
{
    const char* evasione =
        "D/1/0@5 D/2/0@5 D/3/0@5 D/4/0@5 F/1/0@0 F/2/0@0 F/3/0@0 F/4/0@0 M/1/E@0 M/2/E@0 M/3/E@0 M/4/E@0";
    // Recovered from the row of DDT 3: the invoices are undone, the other DDTs' rows stay for their own runs.
    const char* altriDdt = "D/1/0@5 D/2/0@5 D/4/0@5 M/1/E@0 M/2/E@0 M/4/E@0";
    static const std::vector<Caso> casi = {
        // Print update of invoice 1 (its own movement 4) and of summary invoice 2 (DDTs 1 .. 3).
        C("StampaFase5", Fat, "F@5", Stampa, "stampafattura 2024 1 @1", {}, "F/1/F@5", "recuperofattura 2024 1"),
        C("StampaFase1ConMovimentoA0", Fat, "F@1", Stampa, "stampafattura 2024 1 @3", {}, "F/1/F@1 M/4/F@0",
          "recuperofattura 2024 1"),
        C("StampaFase1RiepilogativaConFigliA0", Fat, "F@1", Stampa, "stampafattura 2024 2 @5", {},
          "F/2/F@1 M/1/F@0 M/2/F@0 M/3/F@0", "recuperofattura 2024 2"),
        C("StampaFase2MovimentoA0", Fat, "F@2", Stampa, "stampafattura 2024 1 @4", {}, "F/1/F@2 M/4/F@0",
          "recuperofattura 2024 1"),
        // The linked movements not begun: the update is cancelled.
        C("StampaFaseCRiepilogativaNonIniziataAnnullata", Fat, "F@C", Stampa, "stampafattura 2024 2 @6", {},
          "F/2/F@C M/1/F@0 M/2/F@0 M/3/F@0", "recuperofattura 2024 2", kOgni),
        C("StampaFaseCRiepilogativaRipresa", Fat, "F@C", Stampa, "stampafattura 2024 2 @13", {},
          "F/2/F@C M/2/F@9 M/3/F@0", "recuperofattura 2024 2"),
        C("StampaFase3MovimentoA0", Fat, "F@3", Stampa, "stampafattura 2024 1 @5", {}, "F/1/F@3 M/4/F@0",
          "recuperofattura 2024 1"),
        C("StampaFase3MovimentoInRegistrazione", Fat, "F@3", Stampa, "stampafattura 2024 1 @7", {}, "F/1/F@3 M/4/F@3",
          "recuperofattura 2024 1"),
        // Posted and its lock released, the commissions not yet begun.
        C("StampaFase3MovimentoRegistrato", Fat, "F@3", Stampa, "stampafattura 2024 1 @8", SenzaProvvigioni("3"),
          "F/1/F@3", "recuperofattura 2024 1"),
        // Here phase "E" and the commissions are one transaction; a suite program that commits "E" alone leaves this.
        C("StampaFaseE", Fat, "F@E", Stampa, "stampafattura 2024 1 @8", SenzaProvvigioni("E"), "F/1/F@E",
          "recuperofattura 2024 1"),
        C("StampaFaseF", Fat, "F@F", Stampa, "stampafattura 2024 1 @8", {}, "F/1/F@F", "recuperofattura 2024 1"),
        C("StampaFaseFRiepilogativa", Fat, "F@F", Stampa, "stampafattura 2024 2 @25", {}, "F/2/F@F",
          "recuperofattura 2024 2"),
        // Edit of invoice 37: lock "0", then "9", "U", "7", "A", "P", "B", "8".
        C("ModificaFase9", Fat, "F@9", Modifica, "modifica @2", {}, "F/37/F@9", "recupera 1"),
        C("ModificaFaseU", Fat, "F@U", Modifica, "modifica @3", {}, "F/37/F@U", "recupera 1"),
        C("ModificaFase7Salva", Fat, "F@7", Modifica, "modifica @4", {}, "F/37/F@7", "recupera 1"),
        C("ModificaFase7Cancella", Fat, "F@7", Modifica, "modifica @4", {}, "F/37/F@7", "recupera 2"),
        C("ModificaFaseB", Fat, "F@B", Modifica, "modifica @7", {}, "F/37/F@B", "recupera 1"),
        C("ModificaFase8", Fat, "F@8", Modifica, "modifica @8", {}, "F/37/F@8", "recupera 1"),
        C("SpeseFaseS", Fat, "F@S", Modifica, "", {Riga("F", 37, "F", "S")}, "F/37/F@S", "recupera 1", kOgni),
        // Deletion of invoice 1, made from orders: its orders given back at "D", then "6", its tables, its lock.
        C("CancellazioneFaseD", Fat, "F@D", Base::Cancellazione, "cancella 1 @2", {}, "F/1/F@D O/1/F@M O/2/F@D",
          "recupera F F 1", {6, 3}),
        C("CancellazioneFase6Completa", Fat, "F@6", Base::Cancellazione, "cancella 1 @5", {}, "F/1/F@6",
          "recupera F F 1 1", {6, 3}),
        C("CancellazioneFase6Riabilita", Fat, "F@6", Base::Cancellazione, "cancella 1 @5", {}, "F/1/F@6",
          "recupera F F 1 2", kOgni),
        // Restore from print of invoice 1 and of summary invoice 2, printed first.
        C("RipristinoFase0Annullato", Fat, "2@0", Stampa, "stampafattura 2024 1; ripristinofattura 2024 1 @2", {},
          "F/1/2@0 M/4/2@0", "recuperofattura 2024 1", kOgni),
        C("RipristinoFase0RiepilogativaAnnullato", Fat, "2@0", Stampa,
          "stampafattura 2024 2; ripristinofattura 2024 2 @2", {}, "F/2/2@0 M/1/2@0 M/2/2@0 M/3/2@0",
          "recuperofattura 2024 2", kOgni),
        // The linked movements not begun: the restore is cancelled.
        C("RipristinoFaseCRiepilogativaNonIniziataAnnullato", Fat, "2@C", Stampa,
          "stampafattura 2024 2; ripristinofattura 2024 2 @5", {}, "F/2/2@C M/1/2@0 M/2/2@0 M/3/2@0",
          "recuperofattura 2024 2", kOgni),
        C("RipristinoFaseCRiepilogativaRipreso", Fat, "2@C", Stampa,
          "stampafattura 2024 2; ripristinofattura 2024 2 @12", {}, "F/2/2@C M/2/2@9 M/3/2@0",
          "recuperofattura 2024 2"),
        C("RipristinoFase1MovimentoA0", Fat, "2@1", Stampa, "stampafattura 2024 1; ripristinofattura 2024 1 @3", {},
          "F/1/2@1 M/4/2@0", "recuperofattura 2024 1"),
        C("RipristinoFase1MovimentoIniziato", Fat, "2@1", Stampa, "stampafattura 2024 1; ripristinofattura 2024 1 @4",
          {}, "F/1/2@1 M/4/2@6", "recuperofattura 2024 1"),
        C("RipristinoFaseG", Fat, "2@G", Stampa, "stampafattura 2024 1; ripristinofattura 2024 1 @5", {}, "F/1/2@G",
          "recuperofattura 2024 1"),
        C("RipristinoFaseGRiepilogativa", Fat, "2@G", Stampa, "stampafattura 2024 2; ripristinofattura 2024 2 @24", {},
          "F/2/2@G", "recuperofattura 2024 2"),
        C("RipristinoFase4", Fat, "2@4", Stampa, "stampafattura 2024 1; ripristinofattura 2024 1 @6", {}, "F/1/2@4",
          "recuperofattura 2024 1"),
        // A DDT-to-invoice run of four invoices from four DDTs stopped halfway, as the demo writes it, each
        // invoice of one DDT or summing its DDT.
        C("EvasioneUnaFatturaPerDdt", Fat, "0@0", Base::EvasionePerDdt, "", {}, evasione, "recupera F D 3", {15, 5},
          altriDdt),
        C("EvasioneAccumulata", Fat, "0@0", Base::EvasioneAccumulata, "", {}, evasione, "recupera F D 3", {15, 5},
          altriDdt),
    };
    return casi;
}

// --- DDT dialog -----------------------------------------------------------

Caso Orfano(Caso caso)
{
    caso.orfano = true;
    return caso;
}

const std::vector<Caso>& CasiDdt()
{
    static const std::vector<Caso> casi = {
        // Print update of DDT 4 (its movement 4).
        C("StampaFase5", Ddt, "D@5", Stampa, "stampaddt 2024 4 @1", {}, "D/4/D@5", "recuperoddt 2024 4"),
        C("StampaFase1ConMovimentoA0", Ddt, "D@1", Stampa, "stampaddt 2024 4 @3", {}, "D/4/D@1 M/4/D@0",
          "recuperoddt 2024 4"),
        C("StampaFase2MovimentoA0", Ddt, "D@2", Stampa, "stampaddt 2024 4 @4", {}, "D/4/D@2 M/4/D@0",
          "recuperoddt 2024 4"),
        C("StampaFase3MovimentoA0", Ddt, "D@3", Stampa, "stampaddt 2024 4 @5", {}, "D/4/D@3 M/4/D@0",
          "recuperoddt 2024 4"),
        C("StampaFase3MovimentoInRegistrazione", Ddt, "D@3", Stampa, "stampaddt 2024 4 @7", {}, "D/4/D@3 M/4/D@3",
          "recuperoddt 2024 4"),
        // Posted and its lock released, the header not yet printed.
        C("StampaFase3MovimentoRegistrato", Ddt, "D@3", Stampa, "stampaddt 2024 4",
          {QStringLiteral("UPDATE DdtTest SET Stato = NULL WHERE Anno = 2024 AND NumRif = 4"), Riga("D", 4, "D", "3")},
          "D/4/D@3", "recuperoddt 2024 4", kOgni),
        // Edit of DDT 37, as that of invoice 37.
        C("ModificaFase9", Ddt, "D@9", Modifica, "modificaddt @2", {}, "D/37/D@9", "recuperaddt 1"),
        C("ModificaFaseU", Ddt, "D@U", Modifica, "modificaddt @3", {}, "D/37/D@U", "recuperaddt 1"),
        C("ModificaFase7Salva", Ddt, "D@7", Modifica, "modificaddt @4", {}, "D/37/D@7", "recuperaddt 1"),
        C("ModificaFase7Cancella", Ddt, "D@7", Modifica, "modificaddt @4", {}, "D/37/D@7", "recuperaddt 2"),
        C("ModificaFaseB", Ddt, "D@B", Modifica, "modificaddt @7", {}, "D/37/D@B", "recuperaddt 1"),
        C("ModificaFase8", Ddt, "D@8", Modifica, "modificaddt @8", {}, "D/37/D@8", "recuperaddt 1"),
        C("SpeseFaseS", Ddt, "D@S", Modifica, "", {Riga("D", 37, "D", "S")}, "D/37/D@S", "recuperaddt 1", kOgni),
        // Deletion of DDT 37, which has no source documents: stopped before its sources, or before its tables.
        C("CancellazioneFaseD", Ddt, "D@D", Modifica, "", {Riga("D", 37, "D", "D")}, "D/37/D@D", "recuperaddt 1"),
        C("CancellazioneFase6Completa", Ddt, "D@6", Modifica, "", {Riga("D", 37, "D", "6")}, "D/37/D@6",
          "recuperaddt 1"),
        C("CancellazioneFase6Riabilita", Ddt, "D@6", Modifica, "", {Riga("D", 37, "D", "6")}, "D/37/D@6",
          "recuperaddt 2", kOgni),
        // Restore from print of DDT 4, printed first.
        C("RipristinoFase0Annullato", Ddt, "1@0", Stampa, "stampaddt 2024 4; ripristinoddt 2024 4 @2", {},
          "D/4/1@0 M/4/1@0", "recuperoddt 2024 4", kOgni),
        C("RipristinoFase1MovimentoA0", Ddt, "1@1", Stampa, "stampaddt 2024 4; ripristinoddt 2024 4 @3", {},
          "D/4/1@1 M/4/1@0", "recuperoddt 2024 4"),
        C("RipristinoFase1MovimentoIniziato", Ddt, "1@1", Stampa, "stampaddt 2024 4; ripristinoddt 2024 4 @4", {},
          "D/4/1@1 M/4/1@6", "recuperoddt 2024 4"),
        C("RipristinoFase4", Ddt, "1@4", Stampa, "stampaddt 2024 4; ripristinoddt 2024 4 @5", {}, "D/4/1@4",
          "recuperoddt 2024 4"),
        // A DDT locked under an invoice whose lock is gone.
        Orfano(C("SenzaPadre", Ddt, "F@5", Stampa, "", {Riga("D", 4, "F", "5", "F/2024/9")}, "D/4/F@5",
                 "recuperoddt 2024 4", kOgni)),
    };
    return casi;
}

// --- ledger dialog --------------------------------------------------------

const std::vector<Caso>& CasiContabilita()
{
    const QString carico = QStringLiteral(
        "INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) SELECT 'T', Anno, MIN(NumReg), 'prova', "
        "'0', 'A' FROM MovPnTesFatt WHERE IvaPerCassa IS NOT NULL GROUP BY Anno");
    // Invoice 1 un-posted: its lock and its transit entry's child lock "T" are taken, at "0" then "7", together.
    const char* decontabilizzata = "A S contabilizza; A S decontabilizza 1 @2";
    static const std::vector<Caso> casi = {
        // The posting in mode "A" done, a load of its first transit entry stopped before it began: loaded, or its
        // row released.
        C("CaricoTransitoEseguito", Con, "A@0", Base::Contabilita, "A S contabilizza", {carico}, "T/1/A@0", "1"),
        C("CaricoTransitoSbloccato", Con, "A@0", Base::Contabilita, "A S contabilizza", {carico}, "T/1/A@0", "2",
          kOgni),
        // The posting stopped at its first invoice (13): locked, then its transit entry written ("1", "2" at once).
        C("ContabilizzazioneFase0", Con, "4@0", Base::Contabilita, "A S contabilizza @1", {}, "F/13/4@0", "1", kOgni),
        C("ContabilizzazioneFase2Ripresa", Con, "4@2", Base::Contabilita, "A S contabilizza @2", {}, "F/13/4@2", "1",
          {8, 4}),
        C("ContabilizzazioneFase2RipristinataNonContabilizzata", Con, "4@2", Base::Contabilita, "A S contabilizza @2",
          {}, "F/13/4@2", "2"),
        // The un-posting stopped with the lock still at "0" and its child lock taken, as when another program
        // held one of its movements.
        C("DecontabilizzazioneFase0", Con, "7@0", Base::Contabilita, decontabilizzata,
          {QStringLiteral("UPDATE LockGest SET Stato = '0' WHERE Tipo = 'F'")}, "F/1/7@0 T/1/7@0", "1", kOgni),
        C("DecontabilizzazioneFase7Ripresa", Con, "7@7", Base::Contabilita, decontabilizzata, {}, "F/1/7@7 T/1/7@0",
          "1", {8, 4}),
        // Posted in mode "D", into the ledger: the un-posting reverses its ledger registration ("9", child lock "C").
        C("DecontabilizzazioneFase9Ripresa", Con, "7@9", Base::Contabilita, "D N contabilizza; D N decontabilizza 1 @2",
          {}, "C/1/7@0 F/1/7@9", "1", {8, 4}),
    };
    return casi;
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

// The ledger's recovery of the job, in the mode of the case's jobs, its
// question answered with the button the case's `recupero` names: its
// arguments read from where the job stands on the copy (the invoice's row, a
// load's transit row, not their child rows); `prima` when no job is left.
QStringList RecuperoContabile(const Caso& caso, const QString& copia, const QStringList& prima)
{
    const QString tipo = caso.gestione == u"A" ? QStringLiteral("T") : QStringLiteral("F");
    QList<QVariant> riga;
    AziendaCopiabile::Apri(copia, [&](DbAzienda& db, const QString& conn) {
        riga = db.LeggiRigaConValori(
            conn, QStringLiteral("SELECT Anno, NumReg, Stato FROM LockGest WHERE Gestione = ? AND Tipo = ?"),
            {caso.gestione, tipo});
    });
    if (riga.isEmpty()) return prima;
    const QStringList modo = caso.lavori.split(u' ').mid(0, 2);
    return QStringList{modo.value(0), modo.value(1), QStringLiteral("recupera"), caso.gestione}
           + QStringList{riga.value(2).toString(), riga.value(0).toString(), riga.value(1).toString(), caso.recupero};
}

class RamiUccisi : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(CARDELLO_MOTORE_PROVA)) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    }
};

TEST_P(RamiUccisi, RecuperoUccisoTraDueScrittureFiniscePariAQuelloIntero)
{
    const Caso& caso = GetParam();
    const std::unique_ptr<AziendaCopiabile> azienda = NuovaAzienda(CARDELLO_MOTORE_PROVA, caso.base);
    const QString programma = Programma(caso.base);
    // Every database of the server costs its drop: the jobs run on the company itself.
    const QString interrotta = azienda->Base();
    for (const QString& lavoro : caso.lavori.split(QStringLiteral("; "), Qt::SkipEmptyParts))
        ASSERT_TRUE(Esegui(programma, interrotta, lavoro));
    AziendaCopiabile::Apri(interrotta, [&caso](DbAzienda& db, const QString& conn) {
        for (const QString& sql : caso.fixture) db.Execute(conn, sql);
    });
    ASSERT_EQ(Giornale(interrotta).toStdString(), caso.giornale.toStdString());

    const bool contabile = caso.base == Base::Contabilita;
    const QStringList recupero =
        contabile ? RecuperoContabile(caso, interrotta, {}) : caso.recupero.split(u' ', Qt::SkipEmptyParts);
    const QString intera = azienda->Copia(QStringLiteral("intera"), interrotta);
    const int scritture = ScrittureDellaCorsa(programma, QStringList{intera} + recupero);
    ASSERT_GT(scritture, 0);
    const Istantanea attesa = AziendaCopiabile::Foto(intera);
    ASSERT_NE(TabelleCambiate(AziendaCopiabile::Foto(interrotta), attesa), QStringList());
    EXPECT_EQ(Giornale(intera).toStdString(), caso.dopo.toStdString());
    const int massimo = CARDELLO_MOTORE_PROVA == Motore::Sqlite ? caso.uccisioni.sqlite : caso.uccisioni.postgres;
    EXPECT_GT(UccidiERiprendi(
                  [&azienda](const QString& nome, const QString& da) { return azienda->Copia(nome, da); }, interrotta,
                  programma, recupero,
                  [&](const QString& copia) { return contabile ? RecuperoContabile(caso, copia, recupero) : recupero; },
                  massimo, attesa, scritture),
              0);
}

INSTANTIATE_TEST_SUITE_P(Fatture, RamiUccisi, ::testing::ValuesIn(CasiFatture()), NomeCaso);
INSTANTIATE_TEST_SUITE_P(Ddt, RamiUccisi, ::testing::ValuesIn(CasiDdt()), NomeCaso);
INSTANTIATE_TEST_SUITE_P(Contabilita, RamiUccisi, ::testing::ValuesIn(CasiContabilita()), NomeCaso);

// The entry of the decision tables that takes the case's job: the first of
// its dialog that takes its code and phase (its orphan row the orphan
// entry); -1 when none does.
qsizetype RamoDi(const QList<RamoPasso>& rami, const Caso& caso)
{
    for (qsizetype i = 0; i < rami.size(); ++i) {
        const RamoPasso& ramo = rami[i];
        if (ramo.dialogo != caso.dialogo || ramo.orfano != caso.orfano) continue;
        if (caso.orfano || (StessoCodice(ramo.gestione, caso.gestione) && ramo.fasi.isEmpty())) return i;
        if (!StessoCodice(ramo.gestione, caso.gestione)) continue;
        for (const QString& fase : ramo.fasi)
            if (StessoCodice(fase, caso.fase)) return i;
    }
    return -1;
}

// The entry as the failures name it.
std::string Descrivi(const RamoPasso& ramo)
{
    const char* dialogo = ramo.dialogo == Fat ? "fatture" : ramo.dialogo == Ddt ? "ddt" : "contabilità";
    return QStringLiteral("%1, gestione \"%2\", fasi \"%3\": %4%5")
        .arg(QLatin1String(dialogo), ramo.gestione, ramo.fasi.join(QStringLiteral("\", \"")), ramo.passo,
             ramo.orfano ? QStringLiteral(" (riga senza padre)") : QString())
        .toStdString();
}

// Every entry of the decision tables has a case, every case reaches an
// entry, and the journal it checks holds its job: a branch added to a
// dispatcher fails here until a case kills its recovery. No database: the
// engine only tells the two executables' tests apart.
class RamiDelleTabelle : public ::testing::TestWithParam<Motore> {};

TEST_P(RamiDelleTabelle, OgniRamoHaIlSuoCasoDiUccisione)
{
    const QList<RamoPasso> rami = RamiPasso() + RamiPassoContab();
    std::vector<Caso> casi = CasiFatture();
    casi.insert(casi.end(), CasiDdt().begin(), CasiDdt().end());
    casi.insert(casi.end(), CasiContabilita().begin(), CasiContabilita().end());
    QList<qsizetype> coperti;
    for (const Caso& caso : casi) {
        const qsizetype ramo = RamoDi(rami, caso);
        EXPECT_GE(ramo, 0) << caso.nome << ": nessun ramo delle tabelle prende il suo lavoro";
        coperti << ramo;
        const QString lavoro = u'/' + caso.gestione + u'@' + caso.fase;
        EXPECT_TRUE(caso.giornale.contains(lavoro + u' ') || caso.giornale.endsWith(lavoro))
            << caso.nome << ": il giornale del caso non ha il suo lavoro";
    }
    for (qsizetype i = 0; i < rami.size(); ++i)
        EXPECT_TRUE(coperti.contains(i)) << "ramo senza caso di uccisione: " << Descrivi(rami[i]);
}

INSTANTIATE_TEST_SUITE_P(Motore, RamiDelleTabelle, ::testing::Values(CARDELLO_MOTORE_PROVA), NomeParametroMotore);

}  // namespace
