// A program that holds the company file for itself for a while, as a long
// purge does, for the tests of the openings and reads that wait for it:
//
//   scritturalunga_processo <company file> <milliseconds> [aperta]
//
// It opens the file as the program does (the setting "GiornaleSqlite" from
// CARDELLO_GIORNALE_PROVA; its presence period from CARDELLO_PERIODO_PRESENZA,
// see ProgrammaFiglio), lets SQLite keep ten pages in its cache, begins a
// transaction and rewrites every row of Movimenti, its text prefixed with
// "riscritto: ": more pages than the cache holds, so that SQLite writes them
// to the file before the commit, holding the file for itself until then. It
// writes "scrive" once it holds the file, keeps the transaction open for
// <milliseconds>, commits and writes "fine"; or "errore <number> <text>" and
// ends with 1. With "aperta" it writes nothing: it writes "aperta" once the
// file is open and closes it after a line of input, a program at work that
// holds no lock.

#include "platform/util/errore.h"
#include "tests/support/programmafiglio.h"

#include <QThread>

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    if (programma.Argomenti().size() < 2) return 2;
    const unsigned long tenuta = programma.Argomento(1).toULong();
    try {
        programma.ApriAzienda(programma.Argomento(0));
        DbAzienda& db = programma.Db();
        const QString conn = programma.Conn();
        if (programma.Argomento(2) == QLatin1String("aperta")) {
            ProgrammaFiglio::Pausa(QStringLiteral("aperta"));
            db.ChiudiConnessione(conn);
            ProgrammaFiglio::Scrivi(QStringLiteral("fine"));
            return 0;
        }
        db.Execute(conn, QStringLiteral("PRAGMA cache_size=10"));
        db.BeginTrans(conn);
        db.Execute(conn, QStringLiteral("UPDATE Movimenti SET Testo = 'riscritto: ' || Testo"));
        ProgrammaFiglio::Scrivi(QStringLiteral("scrive"));
        QThread::msleep(tenuta);
        db.CommitTrans(conn);
        db.ChiudiConnessione(conn);
    } catch (const ErroreRuntime& errore) {
        ProgrammaFiglio::ScriviErrore(errore);
        return 1;
    }
    ProgrammaFiglio::Scrivi(QStringLiteral("fine"));
    return 0;
}
