// Runs one of the suite's print or restore programs, or one recovery run, on
// a company database (a SQLite file or an ODBC connect string), for the tests
// that kill it right after a phase write:
//   stampa_processo <db> <lavoro> <anno> <numero> [<fasi>]
// <lavoro>: crea [<righe> <ddt>] (the company of aziendastampa.h in a new
// file, with rows per document and DDTs of the summary invoice), stampafattura,
// stampaddt, ripristinofattura, ripristinoddt, or
// recuperofattura / recuperoddt (the recovery dialog's run on the document's
// job, every question answered with its first button). With <fasi> above 0
// the process kills itself right after that many committed phase writes;
// below 0 it writes "pausa" after -<fasi> of them and waits there for a line
// on its input (the tests of a job that runs beside the recovery kill it there).
// Prints "avvio" when the run starts and "fine" when it ended.
#include "frame/core/globali.h"
#include "frame/locks/fasi.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tests/recovery/aziendastampa.h"
#include "tests/recovery/corsaripristino.h"
#include "tests/recovery/programmastampa.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"

#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() >= 3 && argomenti[2] == QLatin1String("crea")) {
        QFile(argomenti[1]).open(QIODevice::WriteOnly);
        DbAzienda db;
        GiornaleChiestoDalTest(db);
        const QString conn = db.ApriConnessione(argomenti[1]);
        QSqlDatabase sql = db.Database(conn);
        ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
        OpzioniStampa opzioni;
        if (argomenti.size() > 4) {
            opzioni.righe = argomenti[3].toInt();
            opzioni.ddt = argomenti[4].toInt();
        }
        GeneraAziendaStampa(sql, Dialetto::Sqlite, opzioni);
        return 0;
    }
    if (argomenti.size() < 5) return 2;
    DbAzienda db;
    GiornaleChiestoDalTest(db);
    MenuProva menu;
    menu.utente = QStringLiteral("DEMO");
    menu.parametri.insert(QStringLiteral("Personal.DDT.§RicPartLotti"), QStringLiteral("S"));
    PrimoPulsante messaggi;
    ImpostaServizioMessaggi(&messaggi);
    ggDb = &db;
    gsNomeConn = db.ApriConnessione(argomenti[1]);
    ggMenuClient = &menu;
    const Dialetto dialetto = db.DialettoConn(gsNomeConn);
    UtilComuni::ImpostaDialetto(dialetto);
    const ContestoAzienda contesto{&db, gsNomeConn, dialetto, &menu};
    const QString lavoro = argomenti[2];
    const auto anno = int16_t(argomenti[3].toInt());
    const int32_t numero = argomenti[4].toInt();
    const int fasi = argomenti.value(5).toInt();
    int scritte = 0;
    OsservatoreFasi = [&](const QString&, int, long, const QString&) {
        if (++scritte == fasi) std::raise(SIGKILL);
        if (scritte != -fasi) return;
        std::puts("pausa");
        std::fflush(stdout);
        QFile entrata;
        entrata.open(stdin, QIODevice::ReadOnly);
        entrata.readLine();
    };
    std::puts("avvio");
    std::fflush(stdout);
    try {
        if (lavoro == QLatin1String("stampafattura")) {
            StampaFattura(contesto, anno, numero);
        } else if (lavoro == QLatin1String("stampaddt")) {
            StampaDdt(contesto, anno, numero);
        } else if (lavoro == QLatin1String("ripristinofattura")) {
            RipristinoFattura(contesto, anno, numero);
        } else if (lavoro == QLatin1String("ripristinoddt")) {
            RipristinoDdt(contesto, anno, numero);
        } else if (lavoro == QLatin1String("recuperofattura")) {
            EseguiRipristino(contesto, DialogoRipristino::Fatture, QStringLiteral("F"), anno, numero);
        } else if (lavoro == QLatin1String("recuperoddt")) {
            EseguiRipristino(contesto, DialogoRipristino::Ddt, QStringLiteral("D"), anno, numero);
        } else {
            return 2;
        }
    } catch (const ErroreRuntime& errore) {
        std::fprintf(stderr, "%s\n", qPrintable(errore.descrizione()));
        return 1;
    }
    std::printf("fine %d\n", scritte);
    std::fflush(stdout);
    return 0;
}
