/*
 * Times an export run against plain SQL doing the same work and compares the files both wrote. The
 * parent process starts its own executable again with "--misura" on a fresh copy of the company
 * for each lap; the child does the work and ends its output with one line of measures, which the
 * parent parses. The parent keeps the best times, prints their ratio and reports differing files
 * through DifettoBench. Exceeding twice the plain SQL changes the printed verdict, not the exit
 * code. SQLite goes before PostgreSQL, whose speed is printed as a fraction of the SQLite one.
 */
#include "bench/exports/misuraprocesso.h"

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/exports/generaesportazioni.h"
#include "bench/misurabench.h"
#include "bench/purge/aziendebench.h"
#include "frame/core/globali.h"
#include "frame/messages/servizio_messaggi.h"
#include "platform/data/lettoreodbc.h"
#include "platform/util/errore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

// The connection is opened through m_db in the initializer list, so m_db must stay declared before
// m_conn. The program's globals then point at members of this object, so only one instance can be
// in use at a time.
AziendaMisurata::AziendaMisurata(const QString& base) : m_conn(m_db.ApriConnessione(base))
{
    m_menu.parametri.insert(QStringLiteral("IdAzienda"), QStringLiteral("1"));
    m_menu.parametri.insert(QStringLiteral("Ditta.Moneta"), QStringLiteral("Euro"));
    // Held in an optional so that it is built once the connection is open and can be ended before
    // the connection closes.
    m_installata.emplace(m_db, m_conn);
    ggMenuClient = &m_menu;
    ImpostaServizioMessaggi(&m_messaggi);
}

// Undoes the constructor in reverse: the globals let go of the members before these are destroyed,
// and m_installata ends while its connection is still open.
AziendaMisurata::~AziendaMisurata()
{
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    m_installata.reset();
    m_db.ChiudiConnessione(m_conn);
}

// The processor time is a difference in seconds turned into milliseconds: 1.25 s prints as
// cpu=1250. MisuraUnaVolta reads this line by its prefixes and blanks, so a change of form must be
// made there too.
void StampaMisura(qint64 ms, double cpuInizio, const PiccoMemoria& picco)
{
    std::printf("ms=%lld cpu=%lld kb=%ld\n", static_cast<long long>(ms),
                static_cast<long long>((TempoCpu() - cpuInizio) * 1000), picco.PiccoKb());
    std::fflush(stdout);
}

namespace {

// One lap: copies the company, runs a child on it and releases the copy before judging the
// outcome, so that a failed child does not leave its copy behind.
MisuraProcesso MisuraUnaVolta(AziendaBench& azienda, const QString& copia, const QStringList& argomenti)
{
    const QString base = azienda.Copia(copia);
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--misura"), base} + argomenti);
    // Waits without a limit: the default of 30 seconds could run out before a long export ends.
    p.waitForFinished(-1);
    azienda.Rilascia(copia);
    const QString uscita = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    // Only the last line is the measure; the work may print others before it. A child that never
    // started printed nothing, so the "ms=" test below catches it whatever its exit code.
    const QString riga = uscita.section(u'\n', -1);
    if (p.exitCode() != 0 || !riga.startsWith(QStringLiteral("ms="))) {
        throw ErroreRuntime(0, argomenti.join(u' ') + QStringLiteral(": ") + uscita + u' '
                                   + QString::fromLocal8Bit(p.readAllStandardError()));
    }
    MisuraProcesso m;
    for (const QString& parte : riga.split(u' ')) {
        const qint64 valore = parte.section(u'=', 1).toLongLong();
        if (parte.startsWith(QStringLiteral("ms="))) m.ms = valore;
        if (parte.startsWith(QStringLiteral("cpu="))) m.cpuMs = valore;
        if (parte.startsWith(QStringLiteral("kb="))) m.kb = long(valore);
    }
    return m;
}

}  // namespace

// The fastest lap gives ms and cpuMs together, so the two belong to the same run, while the peak
// is the highest of all laps. Laps of 900 ms with 51200 kb and 800 ms with 40960 kb give 800 ms,
// 51200 kb and a worst time of 900 ms.
MisuraProcesso MisuraSuCopia(AziendaBench& azienda, const QString& copia, const QStringList& argomenti)
{
    MisuraProcesso migliore;
    long kb = 0;
    Estremi tempi;
    for (int giro = 0; giro < GiriBench(); ++giro) {
        const MisuraProcesso m = MisuraUnaVolta(azienda, copia, argomenti);
        kb = std::max(kb, m.kb);
        if (tempi.Conta(double(m.ms))) migliore = m;
    }
    migliore.kb = kb;
    migliore.peggioreMs = qint64(tempi.peggiore);
    return migliore;
}

int MainConfronto(int argc, char** argv, const char* scopo, const QList<ArgomentoBench>& argomenti,
                  const std::function<void(const QString& azienda, const QStringList& argomenti)>& misura,
                  const std::function<bool(AziendaBench& azienda, const QStringList& argomenti)>& confronta,
                  const char* guasto)
{
    QCoreApplication app(argc, argv);
    try {
        const QStringList figlio = app.arguments().mid(1);
        // Tested before ArgomentiBench reads the command line, since a child's words are the
        // company and the work to do, not the arguments of the usage.
        if (figlio.value(0) == QLatin1String("--misura")) {
            misura(figlio.value(1), figlio.mid(2));
            return 0;
        }
        ArgomentiBench lettore(QString::fromUtf8(scopo), argomenti, MotoriBench::SqliteEPostgres, kGiriBench,
                               guasto ? QString::fromUtf8(guasto) : QString());
        if (const auto uscita = lettore.Leggi(argc, argv)) return *uscita;
        QStringList valori;
        for (qsizetype i = 0; i < argomenti.size(); ++i) {
            // A word neither given nor holding a text is skipped, so that a reader such as
            // CreaAziendaEsportazioni falls back on its own default instead of converting an empty
            // text to 0. The values after a skipped one move up a place.
            if (lettore.Dato(i) || !lettore.Testo(i).isEmpty()) valori.append(lettore.Testo(i));
        }
        bool entro = true;
        if (SuSqliteBench()) entro = confronta(*AziendaSqlite(), valori);
        const QString server = ServerBench();
        // The call stands left of && so that PostgreSQL is measured even when SQLite was already
        // over the limit.
        if (!server.isEmpty()) entro = confronta(*AziendaPostgres(server), valori) && entro;
        std::printf(entro ? "Entro 2 volte l'SQL semplice\n" : "Oltre 2 volte l'SQL semplice\n");
        return EsitoBench();
    } catch (const ErroreRuntime& e) {
        // In a child this text and the exit code 1 go back to the parent, where MisuraUnaVolta
        // puts the text into the error it raises.
        std::fprintf(stderr, "Errore %ld: %s\n", e.numero(), qPrintable(e.descrizione()));
        return 1;
    }
}

double StampaConfronto(const QString& nome, const MisuraProcesso& run, const MisuraProcesso& sql, double documenti)
{
    // A plain time of 0 ms counts as 1, here and for the processor times, to avoid dividing by
    // zero: 3 ms against 0 gives 3.0.
    const double rapporto = double(run.ms) / double(std::max<qint64>(sql.ms, 1));
    std::printf(
        "  %-22s lavoro %7lld ms (cpu %lld ms, %.1f MB)  sql %7lld ms (cpu %lld ms, %.1f MB)  %s (cpu %.2f); "
        "i peggiori %lld e %lld ms\n",
        qPrintable(nome), static_cast<long long>(run.ms), static_cast<long long>(run.cpuMs), run.kb / 1024.0,
        static_cast<long long>(sql.ms), static_cast<long long>(sql.cpuMs), sql.kb / 1024.0,
        qPrintable(TestoRapporto(run.ms / 1000.0, sql.ms / 1000.0, documenti)),
        double(run.cpuMs) / double(std::max<qint64>(sql.cpuMs, 1)), static_cast<long long>(run.peggioreMs),
        static_cast<long long>(sql.peggioreMs));
    std::fflush(stdout);
    return rapporto;
}

namespace {

// Each run's documents a second on SQLite, for the PostgreSQL run after it.
QHash<QString, double>& DocumentiSqlite()
{
    static QHash<QString, double> documenti;
    return documenti;
}

}  // namespace

void StampaDocumenti(const AziendaBench& azienda, const QString& nome, double documenti, qint64 ms)
{
    // 20000 documents in 4000 ms are 5000 a second. If the same `nome` then makes 1500 on
    // PostgreSQL, 0.30 is printed; the quarter is shown as a target and not enforced here.
    const double alSecondo = documenti * 1000.0 / double(std::max<qint64>(ms, 1));
    std::printf("  %-22s %.0f documenti al secondo", qPrintable(nome), alSecondo);
    if (azienda.Motore() == QLatin1String("SQLite")) {
        DocumentiSqlite().insert(nome, alSecondo);
    } else if (DocumentiSqlite().contains(nome)) {
        std::printf(", %.2f di quelli su SQLite (almeno 0,25)", alSecondo / DocumentiSqlite().value(nome));
    }
    std::printf("\n");
    std::fflush(stdout);
}

// `file` must name the same number of files, in the same order, for both folders, and at least
// one, since they are paired by index and the first is taken for the test hook. The result speaks
// of time alone: differing bytes are reported by ConfrontaFileByte.
bool ConfrontaRunESql(AziendaBench& azienda, const QString& nome, double documenti,
                      const std::function<QStringList(const QString& cartella)>& file)
{
    QTemporaryDir lavoro(ModelloCartellaBench(QStringLiteral("lavoro")));
    QTemporaryDir semplice(ModelloCartellaBench(QStringLiteral("semplice")));
    const MisuraProcesso run = MisuraSuCopia(azienda, QStringLiteral("run"), {"run", lavoro.path()});
    const MisuraProcesso sql = MisuraSuCopia(azienda, QStringLiteral("sql"), {"sql", semplice.path()});
    const QStringList fileLavoro = file(lavoro.path());
    const QStringList fileSql = file(semplice.path());
    for (const QString& f : fileLavoro) {
        const qint64 dimensione = LeggiFile(f).size();
        // LeggiFile gives no bytes for a missing file as for an empty one, so both stop the
        // benchmark here.
        if (dimensione == 0) throw ErroreRuntime(0, QStringLiteral("File non scritto: ") + f);
        std::printf("  %s: %lld byte\n", qPrintable(f.section(u'/', -1)), static_cast<long long>(dimensione));
    }
    GuastaByteDiProva(fileLavoro.first());
    for (qsizetype i = 0; i < fileLavoro.size(); ++i) ConfrontaFileByte(nome, fileLavoro[i], fileSql[i]);
    const bool entro = StampaConfronto(nome, run, sql, documenti) <= 2.0;
    StampaDocumenti(azienda, nome, documenti, run.ms);
    return entro;
}

void MisuraRunOSql(const QString& base, const QStringList& argomenti,
                   const std::function<void(AziendaMisurata& azienda, const QString& cartella)>& run,
                   const std::function<void(AziendaMisurata& azienda, const QString& cartella)>& sql)
{
    // The company is opened before the memory, processor and clock readings begin, so that opening
    // it is not counted in the times. A first word other than "sql" means the run.
    AziendaMisurata azienda(base);
    const QString cartella = argomenti.value(1);
    const PiccoMemoria picco;
    const double cpu = TempoCpu();
    QElapsedTimer cronometro;
    cronometro.start();
    (argomenti.value(0) == QLatin1String("sql") ? sql : run)(azienda, cartella);
    StampaMisura(cronometro.elapsed(), cpu, picco);
}

void CreaAziendaEsportazioni(AziendaBench& azienda, int anno, const QStringList& argomenti,
                             const std::function<void(DbAzienda& db, const QString& conn)>& poi)
{
    // The arguments give the movements first and the invoices second, while
    // GeneraAziendaEsportazioni takes them the other way round.
    const int movimenti = argomenti.value(0, QStringLiteral("100000")).toInt();
    const int fatture = argomenti.value(1, QStringLiteral("20000")).toInt();
    QElapsedTimer cronometro;
    cronometro.start();
    azienda.CreaCon([&](DbAzienda& db, const QString& conn) {
        GeneraAziendaEsportazioni(db, conn, anno, fatture, movimenti);
        if (poi) poi(db, conn);
    });
    std::printf("%s: azienda di %d movimenti e %d fatture creata in %lld ms\n", qPrintable(azienda.Motore()), movimenti,
                fatture, static_cast<long long>(cronometro.elapsed()));
}

// Chooses the way of reading once: where LettoreOdbc::Di gives no reader, Avanza and Valore go
// through the query itself. The query is only referred to, so it must outlive this object.
LetturaSemplice::LetturaSemplice(QSqlQuery& query) : m_query(query), m_odbc(LettoreOdbc::Di(query, Dialetto::Postgres))
{
}

// Defined here because the header only declares LettoreOdbc, and unique_ptr needs the complete
// type to delete it.
LetturaSemplice::~LetturaSemplice() = default;

bool LetturaSemplice::Avanza()
{
    return m_odbc ? m_odbc->Avanza() : m_query.next();
}

QVariant LetturaSemplice::Valore(int indice)
{
    return m_odbc ? m_odbc->Valore(indice) : m_query.value(indice);
}

void ScriviFile(const QString& file, const QByteArray& byte)
{
    QFile f(file);
    // The flush must come before fsync, which reaches only what the system already holds, not the
    // bytes still in QFile's buffer. A short write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly) || f.write(byte) != byte.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        throw ErroreRuntime(0, QStringLiteral("Scrittura non riuscita: ") + file);
    }
}

QByteArray LeggiFile(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {

// The bytes of `byte` from `da`, at most 40, as readable text: the others as "\xNN".
QString Tratto(const QByteArray& byte, qsizetype da)
{
    QString testo;
    for (qsizetype i = da; i < std::min(byte.size(), da + 40); ++i) {
        // Taken as unsigned so that a byte above 0x7F shows as its own code: 0xE0 becomes \xe0.
        const auto c = static_cast<unsigned char>(byte[i]);
        testo += c >= 0x20 && c < 0x7F ? QString(QChar(c)) : QStringLiteral("\\x%1").arg(c, 2, 16, QChar(u'0'));
    }
    return byte.size() <= da ? QStringLiteral("(fine del file)") : testo;
}

}  // namespace

bool ConfrontaFileByte(const QString& cosa, const QString& fileLavoro, const QString& fileSql)
{
    const QString nome = fileLavoro.section(u'/', -1);
    // When both files are missing, the message names the run's side.
    if (!QFile::exists(fileLavoro) || !QFile::exists(fileSql)) {
        DifettoBench(
            QStringLiteral("%1: file %2 non scritto da %3")
                .arg(cosa, nome,
                     QFile::exists(fileLavoro) ? QStringLiteral("l'SQL semplice") : QStringLiteral("il lavoro")));
        return false;
    }
    const QByteArray lavoro = LeggiFile(fileLavoro);
    const QByteArray sql = LeggiFile(fileSql);
    if (lavoro == sql) return true;
    // Stops at the end of the shorter file when that one is the beginning of the other; Tratto
    // then shows "(fine del file)" for it.
    qsizetype byte = 0;
    while (byte < lavoro.size() && byte < sql.size() && lavoro[byte] == sql[byte]) ++byte;
    const qsizetype riga = lavoro.left(byte).count('\n') + 1;
    // Both stretches go in with one arg call: with two, a "%8" among the file's bytes in the first
    // would be taken for the place of the second.
    DifettoBench(QStringLiteral("%1: file %2 diverso da quello dell'SQL semplice (%3 byte contro %4) dal byte %5, riga "
                                "%6: \"%7\" invece di \"%8\"")
                     .arg(cosa, nome)
                     .arg(lavoro.size())
                     .arg(sql.size())
                     .arg(byte)
                     .arg(riga)
                     .arg(Tratto(lavoro, byte), Tratto(sql, byte)));
    return false;
}

void GuastaByteDiProva(const QString& file)
{
    if (!GuastoDiProvaBench()) return;
    QFile f(file);
    // ReadWrite keeps the content, where WriteOnly alone would empty the file. An empty file has
    // no byte to change and counts as a fault, since the hook would otherwise spoil nothing.
    if (!f.open(QIODevice::ReadWrite) || f.size() == 0) {
        DifettoBench(QStringLiteral("Guasto di prova: file %1 non modificabile").arg(file));
        return;
    }
    const qint64 posizione = f.size() / 2;
    f.seek(posizione);
    char c = 0;
    f.getChar(&c);
    // A digit becomes another digit, anything else a digit: the file keeps its shape.
    const char nuovo = c >= '0' && c < '9' ? char(c + 1) : '0';
    // Reading the byte moved the position on by one; without going back, the byte after it would
    // be overwritten.
    f.seek(posizione);
    f.putChar(nuovo);
    // Closing writes out the buffered byte, so that the comparison that follows reads the changed
    // file.
    f.close();
    std::printf("Guasto di prova: byte %lld di %s cambiato\n", static_cast<long long>(posizione),
                qPrintable(file.section(u'/', -1)));
    std::fflush(stdout);
}
