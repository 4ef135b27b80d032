// The DDT export as a process of its own on a SQLite company file, for the
// test that kills it: every DDT up to 31/12/2100 into the file named as the
// company file followed by ".Ddt".
//
//   scarico_processo <company file> [rinominato | confermato]
//
// Writes "avvio" when it starts and "fine" at the end. With "rinominato" it
// writes that word once the new file is in place and waits before the marks
// are committed; with "confermato" it writes that word after the commit and
// waits before it ends: the test kills it there.

#include "frame/files/esportazione.h"
#include "jobs/ddtexchange/run/scaricoddt.h"
#include "platform/data/dbazienda.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/primopulsante.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace {

void Segnala(const char* parola, bool attendi)
{
    std::puts(parola);
    std::fflush(stdout);
    if (attendi) QThread::sleep(120);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() < 2) return 2;
    const QString punto = argomenti.value(2);
    DbAzienda db;
    GiornaleChiestoDalTest(db);
    const QString conn = db.ApriConnessione(argomenti[1]);
    const AziendaInstallata azienda(db, conn);
    PrimoPulsante messaggi;
    ImpostaServizioMessaggi(&messaggi);
    Segnala("avvio", false);
    try {
        AvanzamentoNullo avanzamento;
        ScaricoDdt run({&db, conn, db.DialettoConn(conn), nullptr}, avanzamento);
        if (punto == QLatin1String("rinominato")) {
            run.primaDellaConclusione = [](Esportazione& esportazione) {
                esportazione.primaDellaConferma = [] { Segnala("rinominato", true); };
            };
        }
        SelezioneScaricoDdt s;
        s.finoAl = QDate(2100, 12, 31);
        s.nomeFile = argomenti[1] + QStringLiteral(".Ddt");
        const std::optional<QString> esito = run.Esegui(s);
        // Every DDT written and marked: no DDT listed as not exported or not marked.
        if (!esito || esito->contains(QStringLiteral("scaricati"))) return 1;
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.descrizione()));
        return 1;
    }
    if (punto == QLatin1String("confermato")) Segnala("confermato", true);
    Segnala("fine", false);
    ImpostaServizioMessaggi(nullptr);
    return 0;
}
