// The programs that the recovery's kill tests stop halfway, each on a company
// database, a SQLite file or an ODBC connect string (modificafattura.h): "modifica [fase]" plays an edit of invoice
// 2024/37 through the staging tables and, with a phase, ends at once when
// that phase is committed; "copia" plays the rest of that edit from the
// copy-back on; "posta <righe>" stages and posts the rows of stock movement
// 2024/1 under its lock; "annulla" undoes that movement as the recovery does
// (RipriMovDdt); "recupera" runs the recovery of the invoice dialog on
// invoice 2024/37, every question answered with its first button. Prints
// "avvio" when the run starts and "fine" when it ended.
#include "frame/core/globali.h"
#include "frame/locks/fasi.h"
#include "frame/messages/servizio_messaggi.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tests/recovery/modificafattura.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() < 3) return 2;
    DbAzienda db;
    GiornaleChiestoDalTest(db);
    MenuProva menu;
    menu.utente = QStringLiteral("D'Angelo");
    ggDb = &db;
    gsNomeConn = db.ApriConnessione(argomenti[1]);
    // A killed process loses nothing it wrote: the system keeps the pages,
    // and the rollback journal still goes out before the pages it guards.
    // Waiting for the disk at every commit (a run commits once per stock
    // row) would only slow the runs down, not change what a kill leaves.
    const Dialetto dialetto = db.DialettoConn(gsNomeConn);
    if (dialetto == Dialetto::Sqlite) db.Execute(gsNomeConn, QStringLiteral("PRAGMA synchronous = OFF"));
    ggMenuClient = &menu;
    UtilComuni::ImpostaDialetto(dialetto);
    PrimoPulsante messaggi;
    ImpostaServizioMessaggi(&messaggi);
    const ContestoAzienda contesto{&db, gsNomeConn, dialetto, &menu};
    const QString lavoro = argomenti[2];
    const QString fermaA = argomenti.value(3);
    if (lavoro == QLatin1String("modifica") && !fermaA.isEmpty())
        OsservatoreFasi = [fermaA](const QString&, int, long, const QString& fase) {
            if (fase == fermaA) _exit(9);
        };
    std::puts("avvio");
    std::fflush(stdout);
    try {
        if (lavoro == QLatin1String("modifica")) {
            ModificaFattura(contesto);
        } else if (lavoro == QLatin1String("copia")) {
            QString lock = ApriLock(contesto, QStringLiteral("F"), kFatturaModificata);
            CopiaModifica(contesto, lock);
        } else if (lavoro == QLatin1String("posta")) {
            PostaMovimento(contesto, argomenti.value(3).toLong());
        } else if (lavoro == QLatin1String("annulla")) {
            AnnullaMovimento(contesto);
        } else {
            RecuperaFattura(contesto);
        }
    } catch (const ErroreRuntime& errore) {
        std::fprintf(stderr, "%s\n", qPrintable(errore.descrizione()));
        return 1;
    }
    std::puts("fine");
    std::fflush(stdout);
    return 0;
}
