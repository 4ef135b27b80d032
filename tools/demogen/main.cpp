/*
 * Command-line program that builds a demo company database and, when asked, a separate menu
 * database. main reads the options and turns failures into exit codes, while Esegui does the work
 * in a fixed order: check the files, create and open the company, apply its schema, generate its
 * rows, then do the same for the menu. Progress and errors go to stderr, and the final summary to
 * stdout.
 */
#include "platform/data/registroodbc.h"
#include "platform/util/errore.h"
#include "schema/schema.h"
#include "tools/demogen/filenuovo.h"
#include "tools/demogen/generatore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <cstdio>

namespace {

// Flushed at once, so progress shows while the run goes on even when the stream is redirected.
void Scrivi(FILE* flusso, const QString& testo)
{
    std::fputs(testo.toLocal8Bit().constData(), flusso);
    std::fputc('\n', flusso);
    std::fflush(flusso);
}

// The prefix counts in any letter case. ScriviMenuDemo tests the company name by the same rule,
// and the two must agree.
bool IsOdbc(const QString& nome)
{
    return nome.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive);
}

// Each open database needs its own connection name, since Qt replaces a connection added again
// under the same name.
QSqlDatabase Apri(const QString& nome, const QString& connessione, bool odbc)
{
    QSqlDatabase db =
        QSqlDatabase::addDatabase(odbc ? QStringLiteral("QODBC") : QStringLiteral("QSQLITE"), connessione);
    // The driver gets the text after the five characters of "ODBC;".
    db.setDatabaseName(odbc ? ConRegistroOdbcSpento(nome.mid(5)) : nome);
    if (!db.open()) {
        throw ErroreRuntime(0,
                            QStringLiteral("Impossibile aprire il database %1:\n%2").arg(nome, db.lastError().text()),
                            QStringLiteral("cardello-demogen"));
    }
    return db;
}

int Esegui(const OpzioniDemo& opzioni)
{
    QElapsedTimer tempo;
    tempo.start();
    const bool odbc = IsOdbc(opzioni.azienda);
    const Dialetto dialetto = odbc ? Dialetto::Postgres : Dialetto::Sqlite;
    // Both files are checked before anything is written, so that a menu
    // file that cannot be made stops the run before the company is.
    const QString fileAzienda = QStringLiteral("dell'azienda");
    const QString fileMenu = QStringLiteral("del menu");
    if (!odbc) VerificaFileNuovo(opzioni.azienda, fileAzienda, opzioni.sovrascrivi);
    if (!opzioni.menu.isEmpty()) VerificaFileNuovo(opzioni.menu, fileMenu, opzioni.sovrascrivi);
    // An ODBC database has no file to make, so it must already exist on its server.
    if (!odbc) CreaFileNuovo(opzioni.azienda, fileAzienda, opzioni.sovrascrivi);
    QSqlDatabase azienda = Apri(opzioni.azienda, QStringLiteral("azienda"), odbc);
    // The generator expects the tables to be there, so the schema comes first.
    ApplicaSchemaAzienda(azienda, dialetto);
    const RiepilogoDemo r = GeneraAziendaDemo(azienda, dialetto, opzioni, [](int fatti, int totale) {
        Scrivi(stderr, QStringLiteral("Documenti scritti: %1 di %2").arg(fatti).arg(totale));
    });
    if (odbc) {
        // The exports reach the towns from the company connection.
        ApplicaSchemaMenu(azienda, dialetto);
        GeneraMenuDemo(azienda, dialetto, opzioni);
    }
    // The menu file is SQLite even when the company is on PostgreSQL; in that case the menu tables
    // are written to both.
    if (!opzioni.menu.isEmpty()) {
        CreaFileNuovo(opzioni.menu, fileMenu, opzioni.sovrascrivi);
        QSqlDatabase menu = Apri(opzioni.menu, QStringLiteral("menu"), false);
        ApplicaSchemaMenu(menu, Dialetto::Sqlite);
        GeneraMenuDemo(menu, Dialetto::Sqlite, opzioni);
    }
    Scrivi(stdout, QStringLiteral("Azienda dimostrativa creata in %1 s: %2 clienti, %3 articoli, %4 DDT, %5 fatture, "
                                  "%6 righe, %7 movimenti contabili.")
                       .arg(double(tempo.elapsed()) / 1000, 0, 'f', 1)
                       .arg(r.clienti)
                       .arg(r.articoli)
                       .arg(r.ddt)
                       .arg(r.fatture)
                       .arg(r.righe)
                       .arg(r.movimenti));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments().mid(1);
    // Looked for before parsing, so help works without the mandatory options.
    if (argomenti.contains(QStringLiteral("--help")) || argomenti.contains(QStringLiteral("-h"))) {
        Scrivi(stdout, UsoDemo());
        return 0;
    }
    OpzioniDemo opzioni;
    const QString errore = LeggiOpzioni(argomenti, opzioni);
    if (!errore.isEmpty()) {
        Scrivi(stderr, errore);
        Scrivi(stderr, UsoDemo());
        // Exit code 2 means a wrong command line, 1 a run that failed, 0 success.
        return 2;
    }
    try {
        return Esegui(opzioni);
    } catch (const ErroreRuntime& e) {
        Scrivi(stderr, QStringLiteral("Errore: %1").arg(e.descrizione()));
        return 1;
    }
}
