// A program stopped in the middle of a job for longer than the others wait
// (its machine asleep; here SIGSTOP) while another program recovers that
// job: let go on, it must write nothing more, and the company must end as
// the same job killed there and recovered alone.
//
// The table. Each job of the print, the restore from print, the posting run
// and the DDT-to-invoice run (the recovery of the interrupted run the demo
// leaves, which goes on with it: the kill table reaches the "0" job so) is
// run by its suite program P1 and stopped right after a committed phase
// write (CARDELLO_FERMA_ALLA_FASE) or, in the long loops, right after the
// commit at a fraction of the run's commits (CARDELLO_FERMA_DOPO_CONFERMA):
// where it holds no write lock of the file. The phase stops are read from
// the jobs themselves: the first write of each phase of each kind of journal
// row the job writes, as its program reports them (CARDELLO_SCRIVI_FASI).
// The test FasiDeiLavori runs each job and fails when it writes a phase no
// stop of the table names, or the table names one the job no longer writes
// there, so that a phase added to a job fails until it has its stall. A
// phase written again later (the movements of a summary invoice, the
// invoices of a posting run) takes the recovery to the step of its first
// write; a phase committed in one transaction with what follows it (the
// next phase, or the end of the row: "+" in the table) leaves the company as
// that does and is no stop of its own. A stop after a commit may fall
// between two documents, with no job to recover: P2 then finds none, and P1
// must still write nothing more.
//
// Each stop is a test of its own: P1 is stopped there on a company file on
// the rollback journal, with presence entries rewritten every 300 ms; the
// company as P1 left it is copied aside; another program P2, started once P1
// is still, recovers the job with each answer the kill table's cases give
// its recovery; then, once P1 has been still for longer than its entry's
// staleness time (5 periods), P1 is let go on and runs to its end. P2 judges
// P1's entry on its own clock, from its first reading: it takes it for
// stale, and acts, only once it has watched it unchanged for that time, so
// P1 has been still for longer than that when P2 takes its job over
// (checked: P2 ends no sooner). Both directions, the fence being SQLite's:
//  - P1InRete: P1 through a network folder of another machine (no marks of
//    the operating system: only its entry tells it runs), P2 on the machine
//    of the file;
//  - P2InRete: P1 on the machine of the file (its marks stay held while it
//    is stopped, so a program there would refuse), P2 through a network
//    folder of another machine, which asks before it recovers a recent job
//    that no entry holds: the case's answer goes on only when it is the
//    first button, else P2 does not act.
// Expected: when P2 took the job over (it changed the company), P1 ends with
// the fence's message and changes nothing more; the company ends as the copy
// taken at the stop recovered alone with the same answer (the same job
// killed there). When P2 could not act, the recovery runs again once P1 has
// ended, until the journal is the one the recovery alone leaves (twice at
// most), and the company must end the same.
//
// With CARDELLO_PROVA_SENZA_RECINTO=1 in the environment of this program P1
// runs without the fence (CARDELLO_SENZA_RECINTO): every case must then fail.
#include "platform/data/dbazienda.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/presenzapropria.h"
#include "platform/data/recinto.h"
#include "tests/recovery/basecaso.h"
#include "tests/support/aziendacopiabile.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/interruzione.h"
#include "tests/support/istantanea.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The period of the presence entries of both programs, and how long P1 stays
// still at least before it is let go on: longer than the staleness time of
// its entry (5 periods), by one period, as if the last rewrite before the
// stop had fallen right before it. The time P2 takes counts.
constexpr int kPeriodo = 300;
constexpr int kFermoMs = (kPeriodiPresenzaFerma + 1) * kPeriodo;

struct Lavoro {
    const char* nome;
    Base base;
    const char* prima;     // the jobs run to their end first, each its arguments after the company, "; " between
    const char* comando;   // P1's job: its arguments after the company
    const char* recupero;  // P2's recovery: its arguments after the company; the ledger's: its mode
    // The phase stops, ", " between: "<n> <Tipo>@<phase>", the n-th phase
    // write of the run, the first of that phase of that kind of row; "+"
    // after it when it is committed with what follows it; "(1 2)" the
    // answers its recovery gets, when more than the first.
    const char* fasi;
    std::vector<int> decimi;  // the stops after a commit, at these tenths of the run's commits
};

const std::vector<Lavoro>& Lavori()
{
    static const std::vector<Lavoro> lavori = {
        {"StampaFattura",
         Base::Stampa,
         "",
         "stampafattura 2024 1",
         "recuperofattura 2024 1",
         "1 F@5, 2 F@1, 3 M@0, 4 F@2, 5 F@3, 6 M@B+, 7 M@3, 8 F@E+, 9 F@F",
         {}},
        {"StampaFatturaRiepilogativa",
         Base::Stampa,
         "",
         "stampafattura 2024 2",
         "recuperofattura 2024 2",
         "1 F@5, 2 F@1, 3 M@0, 6 F@C, 7 M@9, 8 M@1, 9 M@2, 10 M@4, 11 M@B+, 12 M@3, 25 F@E+, 26 F@F",
         {5}},
        {"StampaDdt",
         Base::Stampa,
         "",
         "stampaddt 2024 4",
         "recuperoddt 2024 4",
         "1 D@5, 2 D@1, 3 M@0, 4 D@2, 5 D@3, 6 M@B+, 7 M@3",
         {}},
        {"RipristinoFattura",
         Base::Stampa,
         "stampafattura 2024 1",
         "ripristinofattura 2024 1",
         "recuperofattura 2024 1",
         "1 F@0, 2 M@0, 3 F@1, 4 M@6, 5 F@G, 6 F@4",
         {}},
        {"RipristinoFatturaRiepilogativa",
         Base::Stampa,
         "stampafattura 2024 2",
         "ripristinofattura 2024 2",
         "recuperofattura 2024 2",
         "1 F@0, 2 M@0, 5 F@C, 6 M@9, 7 M@1, 8 M@2, 9 M@4, 10 M@B+, 11 M@3, 24 F@G, 25 F@4",
         {5}},
        {"RipristinoDdt",
         Base::Stampa,
         "stampaddt 2024 4",
         "ripristinoddt 2024 4",
         "recuperoddt 2024 4",
         "1 D@0, 2 M@0, 3 D@1, 4 M@6, 5 D@4",
         {}},
        {"ContabilizzazioneA",
         Base::Contabilita,
         "",
         "A S contabilizza",
         "A S",
         "1 F@0, 2 F@1+, 3 F@2 (1 2), 4 F@5+, 5 F@6+",
         {3, 7}},
        {"ContabilizzazioneD",
         Base::Contabilita,
         "",
         "D N contabilizza",
         "D N",
         "1 F@0, 2 F@1+, 3 F@2, 4 F@3+, 5 F@4+",
         {3, 7}},
        {"EvasionePerDdt", Base::EvasionePerDdt, "", "recupera F D 3", "recupera F D 3", "1 F@2, 3 M@6", {3, 7}},
        {"EvasioneAccumulata", Base::EvasioneAccumulata, "", "recupera F D 3", "recupera F D 3", "1 F@2, 3 M@6", {}},
    };
    return lavori;
}

// A phase stop of the table.
struct Fermata {
    int n = 0;
    QString fase;  // "M@0"
    bool conLaSeguente = false;
    QStringList risposte;
};

QList<Fermata> FermateDi(const Lavoro& lavoro)
{
    QList<Fermata> fermate;
    const QRegularExpression voce(QStringLiteral("^(\\d+) (\\S+@\\S+?)(\\+?)(?: \\(([\\d ]+)\\))?$"));
    for (const QString& testo : QString::fromLatin1(lavoro.fasi).split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch parti = voce.match(testo);
        if (!parti.hasMatch()) {
            ADD_FAILURE() << lavoro.nome << ": fermata illeggibile: " << testo.toStdString();
            continue;
        }
        fermate.append({.n = parti.captured(1).toInt(),
                        .fase = parti.captured(2),
                        .conLaSeguente = !parti.captured(3).isEmpty(),
                        .risposte = parti.captured(4).isEmpty() ? QStringList{QStringLiteral("1")}
                                                                : parti.captured(4).split(u' ')});
    }
    return fermate;
}

enum class Direzione { P1InRete, P2InRete };

struct CasoStalloPasso {
    const Lavoro* lavoro;
    int fase;         // the phase write P1 stops after; 0 for a stop after a commit
    QString scritta;  // that write's kind of row and phase, "M@0"
    int decimi;       // for a stop after a commit: the tenths of the run's commits
    QString risposta;
    Direzione direzione;
    std::string nome;
};

std::vector<CasoStalloPasso> Casi()
{
    std::vector<CasoStalloPasso> casi;
    for (const Lavoro& lavoro : Lavori()) {
        for (const Direzione direzione : {Direzione::P1InRete, Direzione::P2InRete}) {
            const QString verso =
                direzione == Direzione::P1InRete ? QStringLiteral("P1InRete") : QStringLiteral("P2InRete");
            for (const Fermata& fermata : FermateDi(lavoro)) {
                if (fermata.conLaSeguente) continue;
                for (const QString& risposta : fermata.risposte)
                    casi.push_back({&lavoro, fermata.n, fermata.fase, 0, risposta, direzione,
                                    QStringLiteral("%1_Fase%2%3_Risposta%4_%5")
                                        .arg(QLatin1String(lavoro.nome))
                                        .arg(fermata.n)
                                        .arg(QString(fermata.fase).remove(u'@'), risposta, verso)
                                        .toStdString()});
            }
            for (const int decimi : lavoro.decimi)
                casi.push_back({&lavoro, 0, QString(), decimi, QStringLiteral("1"), direzione,
                                QStringLiteral("%1_Conferme%2Decimi_%3")
                                    .arg(QLatin1String(lavoro.nome))
                                    .arg(decimi)
                                    .arg(verso)
                                    .toStdString()});
        }
    }
    return casi;
}

std::string NomeStallo(const ::testing::TestParamInfo<CasoStalloPasso>& info)
{
    return info.param.nome;
}

void PrintTo(const CasoStalloPasso& caso, std::ostream* os)
{
    *os << caso.nome;
}

QStringList Argomenti(const char* testo)
{
    return QString::fromLatin1(testo).split(u' ', Qt::SkipEmptyParts);
}

// The environment of a program of the case, its presence entry rewritten
// every kPeriodo: on a network folder of the machine `macchina`, or on the
// machine of the file.
QProcessEnvironment Ambiente(bool inRete, const QString& macchina)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CARDELLO_PERIODO_PRESENZA"), QString::number(kPeriodo));
    if (inRete) {
        ambiente.insert(QStringLiteral("CARDELLO_RETE_SIMULATA"), QStringLiteral("1"));
        ambiente.insert(QStringLiteral("CARDELLO_MACCHINA_SIMULATA"), macchina);
    }
    return ambiente;
}

// The arguments of the recovery of the case's job on the copy, after the company.
QStringList Recupero(const CasoStalloPasso& caso, const QString& copia)
{
    switch (caso.lavoro->base) {
    case Base::Contabilita: return RecuperoContabile(Argomenti(caso.lavoro->recupero), copia, caso.risposta);
    case Base::Stampa: return Argomenti(caso.lavoro->recupero);
    default: return Argomenti(caso.lavoro->recupero) + QStringList{caso.risposta};
    }
}

// The company `base` on the rollback journal, as a file in a shared folder
// runs, with the jobs `prima` run on it.
void Prepara(const QString& base, const QString& programma, const char* prima)
{
    DbAzienda db;
    db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, QStringLiteral("Rollback"));
    db.ChiudiConnessione(db.ApriConnessione(base));
    for (const QString& lavoro : QString::fromLatin1(prima).split(QStringLiteral("; "), Qt::SkipEmptyParts))
        ASSERT_TRUE(CorsaFinita(programma, QStringList{base} + lavoro.split(u' ')));
}

// Waits until the process `pid` is stopped (SIGSTOP: its state in /proc is
// "T"), for at most `ms`: true when it is. A program that writes "fermo"
// stops itself right after, and its entry's counter changes no more from then.
bool SospesoDaSolo(qint64 pid, int ms = 30000)
{
    QFile stato(QStringLiteral("/proc/%1/stat").arg(pid));
    for (QDeadlineTimer limite(ms);; QThread::msleep(1)) {
        if (!stato.open(QIODevice::ReadOnly)) return false;
        const QByteArray riga = stato.readAll();
        stato.close();
        // "<pid> (<name>) <state> ...": the name may hold spaces and brackets.
        const qsizetype fine = riga.lastIndexOf(')');
        if (fine >= 0 && riga.mid(fine + 2, 1) == "T") return true;
        if (limite.hasExpired()) return false;
    }
}

// The fence's message as P1 shows it, with P1's period.
QString MessaggioDelRecinto()
{
    const PeriodoPresenzeSimulato periodo(kPeriodo);
    return ErroreProgrammaTerminato().descrizione();
}

// The sessions the company records as ended.
long SessioniTerminate(const QString& copia)
{
    long terminate = -1;
    AziendaCopiabile::Apri(copia, [&terminate](DbAzienda& db, const QString& conn) {
        terminate = db.LeggiRigaConValori(
                          conn, QStringLiteral("SELECT COUNT(*) FROM SessioniAzienda WHERE Terminata IS NOT NULL"), {})
                        .value(0)
                        .toLongLong();
    });
    return terminate;
}

class StalliPassi : public ::testing::TestWithParam<CasoStalloPasso> {
protected:
    StalliPassi() : m_giornale(GiornaleSqlite::Rollback) {}

    GiornaleDeiProcessi m_giornale;
};

TEST_P(StalliPassi, IlProgrammaFermoNonScriveDopoLaRipresaAltrui)
{
    const CasoStalloPasso& caso = GetParam();
    const Lavoro& lavoro = *caso.lavoro;
    const std::unique_ptr<AziendaCopiabile> azienda = NuovaAzienda(Motore::Sqlite, lavoro.base);
    const QString programma = Programma(lavoro.base);
    ASSERT_NO_FATAL_FAILURE(Prepara(azienda->Base(), programma, lavoro.prima));
    const QStringList comando = Argomenti(lavoro.comando);

    QProcessEnvironment ambiente = Ambiente(caso.direzione == Direzione::P1InRete, QStringLiteral("altra"));
    if (caso.fase > 0) {
        ambiente.insert(QStringLiteral("CARDELLO_FERMA_ALLA_FASE"), QString::number(caso.fase));
    } else {
        const int conferme =
            ConfermeDellaCorsa(programma, QStringList{azienda->Copia(QStringLiteral("conta"))} + comando);
        ASSERT_GT(conferme, 1);
        ambiente.insert(QStringLiteral("CARDELLO_FERMA_DOPO_CONFERMA"),
                        QString::number(std::max(1, conferme * caso.decimi / 10)));
    }
    if (qEnvironmentVariableIntValue("CARDELLO_PROVA_SENZA_RECINTO") == 1)
        ambiente.insert(QStringLiteral("CARDELLO_SENZA_RECINTO"), QStringLiteral("1"));
    const QString stallo = azienda->Copia(QStringLiteral("stallo"));
    QProcess p1;
    p1.setProcessEnvironment(ambiente);
    p1.start(programma, QStringList{stallo} + comando);
    ASSERT_TRUE(AttendiFermo(p1)) << "P1 non si è fermato: " << p1.readAllStandardError().toStdString();
    ASSERT_TRUE(SospesoDaSolo(p1.processId())) << "P1 ha scritto \"fermo\" ma non si è sospeso";
    QElapsedTimer fermo;
    fermo.start();
    // Only while it runs: the id of a process that ended is 0, and a signal to 0 would reach the whole group.
    const auto riprendi = [&p1] {
        if (p1.state() != QProcess::NotRunning && p1.processId() > 0)
            ::kill(static_cast<pid_t>(p1.processId()), SIGCONT);
    };
    // Let go on however the test ends, so that it can end.
    const auto ripresa = qScopeGuard(riprendi);

    // The company as P1 left it: the same job killed there.
    const QString riferimento = azienda->Copia(QStringLiteral("riferimento"), stallo);
    const Istantanea alFermo = AziendaCopiabile::Foto(riferimento);
    if (caso.fase > 0) {
        const QStringList fase = caso.scritta.split(u'@');
        const QString giornale = Giornale(riferimento);
        ASSERT_TRUE(giornale.contains(
            QRegularExpression(QStringLiteral("(^| )%1/\\d+/\\S*@%2( |$)").arg(fase.value(0), fase.value(1)))))
            << "il giornale al fermo non ha la fase " << caso.scritta.toStdString() << ": " << giornale.toStdString();
    }

    // P2 recovers it, at once: it waits itself until P1's entry is stale.
    // A stop between two documents may leave no job to recover.
    const QStringList recupero = Recupero(caso, riferimento);
    QString uscita2 = QStringLiteral("nessun lavoro da riprendere");
    if (!recupero.isEmpty()) {
        QProcess p2;
        p2.setProcessEnvironment(Ambiente(caso.direzione == Direzione::P2InRete, QStringLiteral("altra2")));
        p2.setProcessChannelMode(QProcess::MergedChannels);
        p2.start(programma, QStringList{stallo} + recupero);
        ASSERT_TRUE(p2.waitForFinished(120000));
        uscita2 = QString::fromUtf8(p2.readAll()).trimmed().replace(u'\n', QStringLiteral(" / "));
    }
    const qint64 fermoFinoAP2 = fermo.elapsed();
    const Istantanea dopoP2 = AziendaCopiabile::Foto(stallo);
    const bool presa = !TabelleCambiate(alFermo, dopoP2).isEmpty();
    // It took the job over only once P1's entry had stayed the same for its staleness time.
    if (presa) {
        EXPECT_GE(fermoFinoAP2, kPeriodiPresenzaFerma * kPeriodo)
            << "P2 ha ripreso il lavoro prima che la voce di P1 fosse scaduta: " << uscita2.toStdString();
    }
    const long terminate = SessioniTerminate(stallo);

    // Whether P2 acted or not, P1 goes on only once the others would take it for ended.
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, kFermoMs - fermo.elapsed())));
    riprendi();
    ASSERT_TRUE(p1.waitForFinished(120000));
    const QString errori1 =
        QString::fromUtf8(p1.readAllStandardError()).trimmed().replace(u'\n', QStringLiteral(" / "));
    const QString uscita1 =
        QString::fromUtf8(p1.readAllStandardOutput()).trimmed().replace(u'\n', QStringLiteral(" / "));
    const std::string p1Fine = "P1 (codice " + std::to_string(p1.exitCode()) + ", uscita \"" + uscita1.toStdString()
                               + "\", errori \"" + errori1.toStdString() + "\"), P2 (\"" + uscita2.toStdString()
                               + "\", sessioni terminate " + std::to_string(terminate) + ")";
    const Istantanea dopoP1 = AziendaCopiabile::Foto(stallo);
    if (presa) {
        EXPECT_TRUE(errori1.contains(MessaggioDelRecinto())) << "P1 non si è fermato con il recinto: " << p1Fine;
        EXPECT_TRUE(TabelleCambiate(dopoP2, dopoP1).isEmpty())
            << "P1 ha scritto dopo la ripresa di P2: " << p1Fine << "\n"
            << DescriviDifferenze(dopoP2, dopoP1);
    }

    // The job killed at the stop and recovered alone.
    if (!recupero.isEmpty()) {
        ASSERT_TRUE(CorsaFinita(programma, QStringList{riferimento} + recupero));
    }
    const Istantanea attesa = AziendaCopiabile::Foto(riferimento);
    const QString giornaleAtteso = Giornale(riferimento);
    for (int volta = 0; volta < 2 && !presa && Giornale(stallo) != giornaleAtteso; ++volta) {
        const QStringList ancora = Recupero(caso, stallo);
        if (ancora.isEmpty()) break;
        EXPECT_TRUE(CorsaFinita(programma, QStringList{stallo} + ancora));
    }
    const Istantanea fine = AziendaCopiabile::Foto(stallo);
    EXPECT_TRUE(TabelleCambiate(attesa, fine).isEmpty())
        << (presa ? "ripreso da P2; " : "non ripreso da P2; ") << p1Fine << "\n"
        << DescriviDifferenze(attesa, fine);
}

INSTANTIATE_TEST_SUITE_P(Stalli, StalliPassi, ::testing::ValuesIn(Casi()), NomeStallo);

class FasiDeiLavori : public ::testing::TestWithParam<const Lavoro*> {
protected:
    FasiDeiLavori() : m_giornale(GiornaleSqlite::Rollback) {}

    GiornaleDeiProcessi m_giornale;
};

// The phase stops of the table are the first write of each phase of each
// kind of row the job writes: a phase added to the job fails here until the
// table stops the job there.
TEST_P(FasiDeiLavori, OgniFaseDelLavoroHaIlSuoStallo)
{
    const Lavoro& lavoro = *GetParam();
    const std::unique_ptr<AziendaCopiabile> azienda = NuovaAzienda(Motore::Sqlite, lavoro.base);
    const QString programma = Programma(lavoro.base);
    ASSERT_NO_FATAL_FAILURE(Prepara(azienda->Base(), programma, lavoro.prima));
    QStringList fasi = FasiDellaCorsa(programma, QStringList{azienda->Base()} + Argomenti(lavoro.comando));
    for (QString& fase : fasi) fase.remove(QRegularExpression(QStringLiteral("/\\d+")));
    QStringList prime, fermate;
    for (qsizetype i = 0; i < fasi.size(); ++i)
        if (fasi.indexOf(fasi[i]) == i) prime << QStringLiteral("%1 %2").arg(i + 1).arg(fasi[i]);
    for (const Fermata& fermata : FermateDi(lavoro))
        fermate << QStringLiteral("%1 %2").arg(fermata.n).arg(fermata.fase);
    EXPECT_EQ(prime.join(QStringLiteral(", ")).toStdString(), fermate.join(QStringLiteral(", ")).toStdString())
        << "fasi scritte: " << fasi.join(u' ').toStdString();
}

std::string NomeLavoro(const ::testing::TestParamInfo<const Lavoro*>& info)
{
    return info.param->nome;
}

std::vector<const Lavoro*> TuttiILavori()
{
    std::vector<const Lavoro*> lavori;
    for (const Lavoro& lavoro : Lavori()) lavori.push_back(&lavoro);
    return lavori;
}

INSTANTIATE_TEST_SUITE_P(Lavori, FasiDeiLavori, ::testing::ValuesIn(TuttiILavori()), NomeLavoro);

}  // namespace
