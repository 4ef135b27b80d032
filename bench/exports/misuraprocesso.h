#pragma once

#include "bench/argomentibench.h"
#include "bench/piccomemoria.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/dbazienda.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class AziendaBench;
class LettoreOdbc;

// The harness of the export benchmarks that time a run and the plain SQL
// doing the same work, each in a child process of the benchmark on a fresh
// copy of the company, so that each peak memory is its own.

struct MisuraProcesso {
    qint64 ms = 0;
    qint64 cpuMs = 0;       // processor time (user and system) of the timed part
    long kb = 0;            // peak resident memory
    qint64 peggioreMs = 0;  // the longest of the runs
};

// The company a child process works on, opened on `base` with the program's
// globals set as the menu would set them (company "000001", currency "Euro")
// and every message answered with its first button; restored when it ends.
class AziendaMisurata {
public:
    explicit AziendaMisurata(const QString& base);
    ~AziendaMisurata();
    AziendaMisurata(const AziendaMisurata&) = delete;
    AziendaMisurata& operator=(const AziendaMisurata&) = delete;

    ContestoAzienda Contesto() { return {&m_db, m_conn, m_db.DialettoConn(m_conn), &m_menu}; }
    QSqlDatabase Sql() { return m_db.Database(m_conn); }
    DbAzienda& Db() { return m_db; }
    const QString& Connessione() const { return m_conn; }
    MenuProva& Menu() { return m_menu; }

private:
    DbAzienda m_db;
    QString m_conn;
    MenuProva m_menu;
    PrimoPulsante m_messaggi;
    std::optional<AziendaInstallata> m_installata;
};

// The main of such a benchmark. Called as "--misura <company> <argomenti...>"
// the program is a child: `misura` times its work on the company and prints
// it with StampaMisura. Otherwise its arguments are read as `argomenti` say
// (bench/argomentibench.h, `scopo` the line of its usage) and their values,
// but for a word not given, go to `confronta`, once on a SQLite company and
// once on a PostgreSQL one when CARDELLO_ODBC_CONNECT names a server (either
// alone with "--solo-sqlite" or "--solo-postgres");
// `confronta` creates the company and returns whether the run stayed within
// twice its plain SQL. `guasto` says what the benchmark's test hook
// "--guasto-di-prova" spoils, for one that takes it (ArgomentiBench). Returns
// the exit code: 1 when a fault was found (DifettoBench).
int MainConfronto(int argc, char** argv, const char* scopo, const QList<ArgomentoBench>& argomenti,
                  const std::function<void(const QString& azienda, const QStringList& argomenti)>& misura,
                  const std::function<bool(AziendaBench& azienda, const QStringList& argomenti)>& confronta,
                  const char* guasto = nullptr);

// In the child: prints the measure ("ms=... cpu=... kb=...") for the parent:
// the processor time since `cpuInizio` (TempoCpu() when the timed part
// began), the peak memory that of the timed part, measured by `picco` made
// just before it.
void StampaMisura(qint64 ms, double cpuInizio, const PiccoMemoria& picco);
// In the parent: runs a child GiriBench() times, each on a fresh copy `copia` of
// the company with `argomenti`, and reads the measures they print: the best
// time with its processor time, the worst time, the highest peak memory.
// Raises ErroreRuntime when a child fails.
MisuraProcesso MisuraSuCopia(AziendaBench& azienda, const QString& copia, const QStringList& argomenti);
// Prints one comparison line (both best times with their processor times and
// peaks, the ratios with the `documenti` handled a second, both worst times)
// and returns the ratio of the best times.
double StampaConfronto(const QString& nome, const MisuraProcesso& run, const MisuraProcesso& sql, double documenti);
// Prints the documents a second of the run `nome` on the engine of `azienda`
// and, on PostgreSQL, their fraction of those the same run made on SQLite
// earlier in the process (the target is at least a quarter).
void StampaDocumenti(const AziendaBench& azienda, const QString& nome, double documenti, qint64 ms);
// Measures a run and its plain side on copies of the company: the child
// "run <folder>" writes the run's files, named by `file` for a folder, and
// the child "sql <folder>" writes its own into another folder. Prints each
// file's size; then, once the test hook has had its say on the run's first
// file (GuastaByteDiProva), compares every file of the run with the plain
// side's byte for byte (ConfrontaFileByte); then prints the comparison and
// the documents a second (see StampaDocumenti). True when the run stayed
// within twice the plain SQL. A file the run did not write raises
// ErroreRuntime.
bool ConfrontaRunESql(AziendaBench& azienda, const QString& nome, double documenti,
                      const std::function<QStringList(const QString& cartella)>& file);
// The child of ConfrontaRunESql on the company `base`: times `run` or `sql`
// writing their files into the folder of its arguments, and prints the measure.
void MisuraRunOSql(const QString& base, const QStringList& argomenti,
                   const std::function<void(AziendaMisurata& azienda, const QString& cartella)>& run,
                   const std::function<void(AziendaMisurata& azienda, const QString& cartella)>& sql);
// Creates the export company (bench/exports/generaesportazioni.h) of `anno`
// with the movements and invoices of the arguments (100,000 and 20,000 when
// missing), then what `poi` adds, and says so.
void CreaAziendaEsportazioni(AziendaBench& azienda, int anno, const QStringList& argomenti,
                             const std::function<void(DbAzienda& db, const QString& conn)>& poi = {});

// The rows of a query Qt ran, read by index as plain SQL at its best reads
// them: through ODBC from the statement handle (Qt's own reading asks every
// text for its length first, which the driver manager answers with an error
// it builds and converts), elsewhere through Qt.
class LetturaSemplice {
public:
    explicit LetturaSemplice(QSqlQuery& query);
    ~LetturaSemplice();
    LetturaSemplice(const LetturaSemplice&) = delete;
    LetturaSemplice& operator=(const LetturaSemplice&) = delete;
    bool Avanza();
    QVariant Valore(int indice);

private:
    QSqlQuery& m_query;
    std::unique_ptr<LettoreOdbc> m_odbc;
};
// Writes the bytes into `file` and syncs it, as an export puts a file on disk.
void ScriviFile(const QString& file, const QByteArray& byte);
// The bytes of a file (empty when it cannot be read).
QByteArray LeggiFile(const QString& file);
// Compares the file a run wrote with the one its plain side wrote, byte for
// byte. True when they are equal; otherwise a fault of the benchmark
// (DifettoBench) naming the run's file, the first byte that differs, its
// line, and the bytes from there on each side.
bool ConfrontaFileByte(const QString& cosa, const QString& fileLavoro, const QString& fileSql);
// The test hook of the export benchmarks ("--guasto-di-prova"): when it is
// set, changes one byte in the middle of `file`, as a run that wrote one
// wrong byte would leave it, and says so. Does nothing otherwise.
void GuastaByteDiProva(const QString& file);
