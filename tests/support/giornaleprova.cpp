/*
 * Carries a test's wishes to the programs it starts through environment variables. The test sets
 * the journal with GiornaleDeiProcessi; the started program calls GiornaleChiestoDalTest, which
 * arms the commit hook and the write hook when their variables are set and passes the journal to
 * the database. The counts are global to the process, and exit handlers print them for the test to
 * read.
 */
#include "tests/support/giornaleprova.h"

#include "platform/data/connessione.h"
#include "platform/data/dbazienda.h"

#include <QtGlobal>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr const char* variabile = "CARDELLO_GIORNALE_PROVA";
constexpr const char* fermo = "CARDELLO_FERMA_ALLA_CONFERMA";
constexpr const char* uccidi = "CARDELLO_UCCIDI_ALLA_SCRITTURA";

int confermeContate = 0;
int scrittureContate = 0;

void ScriviConferme()
{
    std::printf("conferme %d\n", confermeContate);
    std::fflush(stdout);
}

void ScriviScritture()
{
    std::printf("scritture %d\n", scrittureContate);
    std::fflush(stdout);
}

}  // namespace

GiornaleDeiProcessi::GiornaleDeiProcessi(GiornaleSqlite giornale)
    : m_impostata(qEnvironmentVariableIsSet(variabile)), m_precedente(qgetenv(variabile))
{
    qputenv(variabile, giornale == GiornaleSqlite::Wal ? QByteArray("WAL") : QByteArray("Rollback"));
}

GiornaleDeiProcessi::~GiornaleDeiProcessi()
{
    if (m_impostata) {
        qputenv(variabile, m_precedente);
    } else {
        qunsetenv(variabile);
    }
}

GiornaleSqlite GiornaleDeiProcessiCorrente()
{
    return GiornaleDaTesto(qEnvironmentVariable(variabile)).value_or(GiornaleSqlite::Wal);
}

void GiornaleChiestoDalTest(DbAzienda& db)
{
    static bool armato = false;
    // Later calls, for other databases, must not arm again: that would move the target on from the
    // current count and print the count twice at exit.
    if (!armato && qEnvironmentVariableIsSet(fermo)) {
        armato = true;
        FermaAllaConferma(qEnvironmentVariableIntValue(fermo));
        std::atexit(ScriviConferme);
    }
    static bool uccisione = false;
    if (!uccisione && qEnvironmentVariableIsSet(uccidi)) {
        uccisione = true;
        UccidiAllaScrittura(qEnvironmentVariableIntValue(uccidi));
        std::atexit(ScriviScritture);
    }
    db.ImpostaProprieta(QStringLiteral("GiornaleSqlite"), 12, qEnvironmentVariable(variabile));
}

void FermaAllaConferma(int n)
{
    // After 2 commits counted, n = 3 holds the fifth; 0 is never reached, since the count is
    // raised before it is compared.
    const int ferma = n > 0 ? confermeContate + n : 0;
    PrimaDellaConferma = [ferma] {
        if (++confermeContate != ferma) return;
        std::printf("fermo %d\n", ferma);
        std::fflush(stdout);
        // A test that never kills it leaves no process behind for long.
        std::this_thread::sleep_for(std::chrono::minutes(10));
        // _Exit skips the exit handlers, so no "conferme" line follows a held run.
        std::_Exit(3);
    };
}

void UccidiAllaScrittura(int n)
{
    const int uccidi = n > 0 ? scrittureContate + n : 0;
    DopoLaScrittura = [uccidi] {
        if (++scrittureContate == uccidi) std::raise(SIGKILL);
    };
}

const char* NomeGiornale(GiornaleSqlite giornale)
{
    return giornale == GiornaleSqlite::Wal ? "Wal" : "Rollback";
}
