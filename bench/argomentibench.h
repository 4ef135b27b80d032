#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <vector>

// The arguments of a benchmark. Every benchmark answers "--help" (or "-h")
// with its usage in Italian and runs nothing, refuses an argument it does not
// know with its usage and exit code 2, and, when it works on a company, puts
// the company on disk unless "--memoria" asks for memory (bench/cartellabench.h).
// One that runs on PostgreSQL too (on the server CARDELLO_ODBC_CONNECT names)
// takes "--solo-sqlite" or "--solo-postgres" to run on one engine only; one
// that repeats its measures a given number of times takes "--giri N" to
// repeat them N times. One that compares what its run wrote with what its
// plain SQL wrote takes "--guasto-di-prova", a test hook that spoils what
// the run wrote, so that a test sees the comparison fail.

// The engines a benchmark works on.
enum class MotoriBench {
    Nessuno,          // no company
    Sqlite,           // a SQLite company
    SqliteEPostgres,  // a SQLite company, and one on PostgreSQL when CARDELLO_ODBC_CONNECT is set
};

// One positional argument, optional, in the order given.
struct ArgomentoBench {
    enum class Tipo {
        Numero,       // a whole number from 1 up
        NumeroOZero,  // a whole number from 0 up
        Parola,       // any word not starting with "-"
        Scelta,       // one of `scelte`; when the argument is not one, the next positional takes it
    };
    QString nome;
    QString valore;  // the default, replaced by the argument given
    Tipo tipo = Tipo::Numero;
    QStringList scelte = {};
    bool dato = false;  // set when the argument was given
};

class ArgomentiBench {
public:
    // `scopo`: one line in Italian saying what the benchmark times.
    // `motori`: the engines it works on; with a company it takes "--memoria".
    // `giri`: how many times it repeats each measure (GiriBench), changed by
    // "--giri N"; 0 for a benchmark that takes no such option.
    // `guasto`: what "--guasto-di-prova" spoils, said in Italian for the
    // usage; empty for a benchmark that takes no such option.
    ArgomentiBench(QString scopo, QList<ArgomentoBench> argomenti, MotoriBench motori = MotoriBench::Sqlite,
                   int giri = 0, QString guasto = {});

    // Reads the arguments. Empty when the benchmark is to run; otherwise the
    // exit code to end with (0 after the usage asked by "--help", 2 after
    // an argument not understood, 1 after a refused process setting). For a
    // benchmark with a company, makes the data library's process settings
    // (ImpostaProcessoDati), then chooses the company's place and prints it.
    std::optional<int> Leggi(int argc, char** argv);

    long Numero(qsizetype i) const { return m_argomenti[i].valore.toLong(); }
    const QString& Testo(qsizetype i) const { return m_argomenti[i].valore; }
    bool Dato(qsizetype i) const { return m_argomenti[i].dato; }

private:
    QString Uso(const char* programma) const;
    bool Accetta(ArgomentoBench& argomento, const QString& testo) const;

    QString m_scopo;
    QList<ArgomentoBench> m_argomenti;
    QList<ArgomentoBench> m_predefiniti;  // as given to the constructor, for the usage
    MotoriBench m_motori;
    int m_giri;
    QString m_guasto;
};

// Whether the benchmark runs on SQLite: always, but with "--solo-postgres".
bool SuSqliteBench();
// The connect string of the PostgreSQL server the benchmark runs on too:
// CARDELLO_ODBC_CONNECT; empty when it is not set, with "--solo-sqlite" and
// for a benchmark without PostgreSQL.
QString ServerBench();
// How many times the benchmark repeats each measure: its own count, or the
// one "--giri" gave.
int GiriBench();
// Whether "--guasto-di-prova" was given: the benchmark then spoils one thing
// its run wrote (an amount in a row, a byte of a file) after the timed part,
// and must end with 1 naming what differs. For the tests only.
bool GuastoDiProvaBench();

// The common case: positional whole numbers from 1 up, named by `nomi`, their
// defaults in `valori`, which receives the numbers given. Returns what
// ArgomentiBench::Leggi returns.
std::optional<int> LeggiArgomentiBench(int argc, char** argv, const char* scopo,
                                       std::initializer_list<const char*> nomi, std::vector<long>& valori,
                                       MotoriBench motori = MotoriBench::Sqlite, int giri = 0,
                                       const char* guasto = nullptr);
