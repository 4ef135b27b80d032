// The DDT import as a process of its own on a SQLite company file, for the
// test that kills it: the exchange file named as the company file followed by
// ".Ddt", its DDTs keeping the file's state.
//
//   caricamento_processo <company file> [<phase> <number>]
//
// Writes "avvio" when it starts and "fine" when the file was loaded to its
// end. With a phase ("0", "B" or "8") and a DDT number it writes "pausa" once
// that DDT's lock row has held the phase, committed (the DDT is one
// transaction: its phases are heard after its commit) and waits: the test
// kills it there.

#include "frame/locks/fasi.h"
#include "jobs/ddtexchange/run/caricamentoddt.h"
#include "platform/data/dbazienda.h"
#include "platform/progress/avanzamento.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/primopulsante.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace {

void Segnala(const char* parola)
{
    std::puts(parola);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() < 2) return 2;
    const QString fase = argomenti.value(2);
    const long numero = argomenti.value(3).toLong();
    DbAzienda db;
    GiornaleChiestoDalTest(db);
    const QString conn = db.ApriConnessione(argomenti[1]);
    const AziendaInstallata azienda(db, conn);
    PrimoPulsante messaggi;
    ImpostaServizioMessaggi(&messaggi);
    AvanzamentoNullo avanzamento;
    CaricamentoDdt run({&db, conn, db.DialettoConn(conn), nullptr}, avanzamento);
    run.stato = [] { return StatoCaricamento::LettoDaFile; };
    OsservatoreFasi = [&](const QString& tipo, int, long n, const QString& scritta) {
        if (tipo != QLatin1String("D") || n != numero || scritta != fase) return;
        Segnala("pausa");
        QThread::sleep(120);
    };
    Segnala("avvio");
    const bool caricato = run.Elabora(argomenti[1] + QStringLiteral(".Ddt"));
    if (caricato) Segnala("fine");
    OsservatoreFasi = nullptr;
    ImpostaServizioMessaggi(nullptr);
    return caricato ? 0 : 1;
}
