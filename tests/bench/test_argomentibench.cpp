/*
 * Checks how a benchmark's command line is read: positionals and their defaults, help, refused
 * input, and the options for folder, engine and repeat count. Leggi turns a list of words into an
 * argv, runs the parser and copies its answers into a Lettura, which table-driven tests compare
 * with what they expect. Some choices are not in the Lettura but are read back through free
 * functions such as CartellaBenchInMemoria, ServerBench and GiriBench, so those checks make sense
 * only after a Leggi call that was accepted.
 */
#include "bench/argomentibench.h"
#include "bench/cartellabench.h"

#include <QStorageInfo>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Reads `argomenti` as the program "bench" would, with the positionals of a
// benchmark that takes an optional job word, then a number of invoices and a
// count that may be 0.
struct Lettura {
    // Empty when the benchmark may go on; otherwise the exit code, 0 after help and 2 for refused
    // arguments.
    std::optional<int> uscita;
    QString lavoro;
    bool lavoroDato = false;
    long fatture = 0;
    long saldi = 0;
};

// The words are taken by value because the program name is put in front of them and the parser
// gets pointers into their own buffers.
Lettura Leggi(std::vector<std::string> argomenti, MotoriBench motori = MotoriBench::Nessuno, int giri = 0)
{
    argomenti.insert(argomenti.begin(), "bench");
    std::vector<char*> argv;
    // The pointers are collected only after the insert above, which may move the strings, and they
    // hold as long as `argomenti` does.
    for (std::string& a : argomenti) argv.push_back(a.data());
    ArgomentiBench lettore(QStringLiteral("Prova."),
                           {{QStringLiteral("lavoro"),
                             QString(),
                             ArgomentoBench::Tipo::Scelta,
                             {QStringLiteral("movimenti"), QStringLiteral("ordini")}},
                            {QStringLiteral("fatture"), QStringLiteral("10000")},
                            {QStringLiteral("saldi"), QStringLiteral("5"), ArgomentoBench::Tipo::NumeroOZero}},
                           motori, giri);
    Lettura l;
    l.uscita = lettore.Leggi(int(argv.size()), argv.data());
    // The indexes follow the order of the positionals declared above. The values are copied even
    // after a refusal, but the tests look at them only when `uscita` is empty.
    l.lavoro = lettore.Testo(0);
    l.lavoroDato = lettore.Dato(0);
    l.fatture = lettore.Numero(1);
    l.saldi = lettore.Numero(2);
    return l;
}

TEST(ArgomentiBench, LeggeLeDimensioniELaSceltaFacoltativa)
{
    // A first word that is not one of the choices leaves the job empty and moves on to the next
    // positional, so "300", "7" means 300 invoices and a count of 7, not a job called 300.
    const struct {
        std::vector<std::string> argomenti;
        QString lavoro;
        long fatture;
        long saldi;
    } casi[] = {
        {{}, QString(), 10000, 5},
        {{"500"}, QString(), 500, 5},
        {{"ordini"}, QStringLiteral("ordini"), 10000, 5},
        {{"movimenti", "300", "0"}, QStringLiteral("movimenti"), 300, 0},
        {{"300", "7"}, QString(), 300, 7},
    };
    for (const auto& caso : casi) {
        const Lettura l = Leggi(caso.argomenti);
        EXPECT_FALSE(l.uscita.has_value()) << caso.argomenti.size();
        EXPECT_EQ(l.lavoro, caso.lavoro);
        EXPECT_EQ(l.lavoroDato, !caso.lavoro.isEmpty());
        EXPECT_EQ(l.fatture, caso.fatture);
        EXPECT_EQ(l.saldi, caso.saldi);
    }
}

TEST(ArgomentiBench, AiutoSenzaEseguireEArgomentiSbagliatiRifiutati)
{
    // Comparing the optional with 0 also proves that it holds a value: an empty one, meaning go
    // on, would not be equal.
    EXPECT_EQ(Leggi({"--help"}).uscita, 0);
    EXPECT_EQ(Leggi({"500", "-h"}).uscita, 0);
    // "0" is refused for the invoices although the last positional accepts it, and that one still
    // refuses "-1". A second job word and a third number have no place left to go. "--memoria" is
    // refused here because Leggi passes MotoriBench::Nessuno by default; with an engine it is
    // accepted, as the next test shows.
    for (const std::vector<std::string>& sbagliati : std::vector<std::vector<std::string>>{{"dieci"},
                                                                                           {"0"},
                                                                                           {"-3"},
                                                                                           {"altro", "10"},
                                                                                           {"ordini", "movimenti"},
                                                                                           {"10", "-1"},
                                                                                           {"10", "2", "3"},
                                                                                           {"--sconosciuto"},
                                                                                           {"--memoria"}})
        EXPECT_EQ(Leggi(sbagliati).uscita, 2) << sbagliati.front();
}

TEST(ArgomentiBench, AziendaSuDiscoSalvoMemoria)
{
    ASSERT_FALSE(Leggi({}, MotoriBench::Sqlite).uscita.has_value());
    EXPECT_FALSE(CartellaBenchInMemoria());
    const QString modello = ModelloCartellaBench(QStringLiteral("prova"));
    EXPECT_TRUE(modello.endsWith(QStringLiteral("/prova-XXXXXX")));
    // The last part of the template is only a pattern for a name, so the file system is asked
    // about the folder that would hold it.
    const QByteArray tipo = QStorageInfo(modello.section(u'/', 0, -2)).fileSystemType();
    EXPECT_NE(tipo, "tmpfs");
    // What follows needs a /dev/shm held in memory; the checks on the disk folder have already run
    // by now.
    if (QStorageInfo(QStringLiteral("/dev/shm")).fileSystemType() != "tmpfs") GTEST_SKIP() << "/dev/shm non in memoria";
    ASSERT_FALSE(Leggi({"--memoria", "20"}, MotoriBench::Sqlite).uscita.has_value());
    EXPECT_TRUE(CartellaBenchInMemoria());
    EXPECT_TRUE(ModelloCartellaBench(QStringLiteral("prova")).startsWith(QStringLiteral("/dev/shm/")));
}

// A benchmark with PostgreSQL runs on both engines when CARDELLO_ODBC_CONNECT
// names a server, on one with --solo-sqlite or --solo-postgres; the second
// without a server, both options together, or either for a benchmark on
// SQLite alone are refused.
TEST(ArgomentiBench, MotoriScelti)
{
    const QByteArray prima = qgetenv("CARDELLO_ODBC_CONNECT");
    const QString server = QStringLiteral("ODBC;DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;DATABASE=prova");
    const struct {
        std::vector<std::string> argomenti;
        MotoriBench motori;
        bool conServer;
        std::optional<int> uscita;
        bool sqlite;
        bool postgres;
    } casi[] = {
        {{"20"}, MotoriBench::SqliteEPostgres, true, std::nullopt, true, true},
        {{"20"}, MotoriBench::SqliteEPostgres, false, std::nullopt, true, false},
        {{"--solo-sqlite", "20"}, MotoriBench::SqliteEPostgres, true, std::nullopt, true, false},
        {{"20", "--solo-postgres"}, MotoriBench::SqliteEPostgres, true, std::nullopt, false, true},
        {{"--solo-postgres"}, MotoriBench::SqliteEPostgres, false, 2, false, false},
        {{"--solo-sqlite", "--solo-postgres"}, MotoriBench::SqliteEPostgres, true, 2, false, false},
        {{"20"}, MotoriBench::Sqlite, true, std::nullopt, true, false},
        {{"--solo-sqlite"}, MotoriBench::Sqlite, true, 2, false, false},
    };
    for (const auto& caso : casi) {
        // The variable is set or removed for every case, so no case inherits the server of the one
        // before or of the user's environment.
        if (caso.conServer)
            qputenv("CARDELLO_ODBC_CONNECT", server.toUtf8());
        else
            qunsetenv("CARDELLO_ODBC_CONNECT");
        const std::string nome = caso.argomenti.front() + (caso.conServer ? " con server" : " senza server");
        EXPECT_EQ(Leggi(caso.argomenti, caso.motori).uscita, caso.uscita) << nome;
        // For a refused command line the engine columns of the table are only fillers.
        if (caso.uscita) continue;
        EXPECT_EQ(SuSqliteBench(), caso.sqlite) << nome;
        EXPECT_EQ(ServerBench(), caso.postgres ? server : QString()) << nome;
    }
    // A null array means the variable was not set at all, so it is removed again rather than left
    // empty.
    if (prima.isNull())
        qunsetenv("CARDELLO_ODBC_CONNECT");
    else
        qputenv("CARDELLO_ODBC_CONNECT", prima);
}

// A benchmark that repeats its measures takes another count with --giri,
// a whole number from 1 up; one that does not refuses the option.
TEST(ArgomentiBench, GiriScelti)
{
    // `giri` is the benchmark's own count, kept when the option is absent; 0 marks a benchmark
    // that does not repeat, where even a valid "--giri 2" is refused.
    const struct {
        std::vector<std::string> argomenti;
        int giri;
        std::optional<int> uscita;
        int scelti;
    } casi[] = {
        {{"20"}, 3, std::nullopt, 3},
        {{"--giri", "1", "20"}, 3, std::nullopt, 1},
        {{"20", "--giri", "7"}, 3, std::nullopt, 7},
        {{"--giri", "0"}, 3, 2, 0},
        {{"--giri", "due"}, 3, 2, 0},
        {{"--giri"}, 3, 2, 0},
        {{"--giri", "2"}, 0, 2, 0},
    };
    for (const auto& caso : casi) {
        const std::string nome = caso.argomenti.back() + " su " + std::to_string(caso.giri);
        EXPECT_EQ(Leggi(caso.argomenti, MotoriBench::Nessuno, caso.giri).uscita, caso.uscita) << nome;
        if (caso.uscita) continue;
        EXPECT_EQ(GiriBench(), caso.scelti) << nome;
    }
}

}  // namespace
