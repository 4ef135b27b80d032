// The DDT import as a process of its own on a SQLite company file, for the
// test that kills it: the exchange file named as the company file followed by
// ".Ddt", its DDTs keeping the file's state.
//
//   caricamento_processo <company file> [<phase> <number>]
//
// Writes "avvio" when it starts and "fine" when the file was loaded to its
// end. With a phase ("0", "B" or "8") and a DDT number it writes "pausa" when
// the commit of that DDT reaches the phase ("0": just before the commit
// starts; "B", "8": once the lock row holds it) and waits: the test kills it
// there.

#include "engines/docupdate/appoggiodocumento.h"
#include "jobs/ddtexchange/run/caricamentoddt.h"
#include "platform/data/dbazienda.h"
#include "platform/progress/avanzamento.h"
#include "tests/support/aziendainstallata.h"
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
    const QString conn = db.ApriConnessione(argomenti[1]);
    const AziendaInstallata azienda(db, conn);
    PrimoPulsante messaggi;
    ImpostaServizioMessaggi(&messaggi);
    AvanzamentoNullo avanzamento;
    CaricamentoDdt run({&db, conn, db.DialettoConn(conn), nullptr}, avanzamento);
    run.stato = [] { return StatoCaricamento::LettoDaFile; };
    long inCommit = 0;
    const auto pausa = [] {
        Segnala("pausa");
        QThread::sleep(120);
    };
    run.primaDelCommit = [&](int, long n) {
        inCommit = n;
        if (fase == QLatin1String("0") && n == numero) pausa();
    };
    gDopoFaseAppoggio = [&](const QString& scritta) {
        if (scritta == fase && inCommit == numero) pausa();
    };
    Segnala("avvio");
    const bool caricato = run.Elabora(argomenti[1] + QStringLiteral(".Ddt"));
    if (caricato) Segnala("fine");
    gDopoFaseAppoggio = nullptr;
    ImpostaServizioMessaggi(nullptr);
    return caricato ? 0 : 1;
}
