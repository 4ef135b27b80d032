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
// on its input (the tests of a job that runs beside the recovery kill it there);
// a run let go from there that fails then writes "errore" and waits for one
// more line before it ends, so that the test sees the program as its failure
// left it (its connections too). Prints "avvio" when the run starts and "fine"
// when it ended; a failure's description goes to the standard error. With the
// environment variable CARDELLO_SCRIVI_FASI=1 it writes each committed phase
// write as "fase <tipo>/<numero>@<phase>".
#include "platform/util/errore.h"
#include "schema/schema.h"
#include "tests/recovery/aziendastampa.h"
#include "tests/recovery/corsaripristino.h"
#include "tests/recovery/programmastampa.h"
#include "tests/support/programmafiglio.h"

#include <QFile>
#include <QSqlDatabase>
#include <cstdio>

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    const QStringList& argomenti = programma.Argomenti();
    if (argomenti.size() >= 2 && argomenti[1] == QLatin1String("crea")) {
        QFile(argomenti[0]).open(QIODevice::WriteOnly);
        programma.ApriAzienda(argomenti[0]);
        QSqlDatabase sql = programma.Db().Database(programma.Conn());
        ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
        OpzioniStampa opzioni;
        if (argomenti.size() > 3) {
            opzioni.righe = argomenti[2].toInt();
            opzioni.ddt = argomenti[3].toInt();
        }
        GeneraAziendaStampa(sql, Dialetto::Sqlite, opzioni);
        return 0;
    }
    if (argomenti.size() < 4) return 2;
    // Who works here before the opening, as the program's start-up tells it: its session names the user too.
    programma.Menu().utente = QStringLiteral("DEMO");
    programma.ApriAzienda(argomenti[0]);
    programma.Parametro(QStringLiteral("Personal.DDT.§RicPartLotti"), QStringLiteral("S"));
    const ContestoAzienda contesto = programma.Contesto();
    const QString lavoro = argomenti[1];
    const auto anno = int16_t(argomenti[2].toInt());
    const int32_t numero = argomenti[3].toInt();
    const int fasi = argomenti.value(4).toInt();
    if (fasi > 0) programma.UccidiAllaFase(fasi);
    const bool scriviFasi = qEnvironmentVariableIntValue("CARDELLO_SCRIVI_FASI") == 1;
    programma.AllaFase([&programma, fasi, scriviFasi](const QString& tipo, int, long numReg, const QString& fase) {
        if (scriviFasi) ProgrammaFiglio::Scrivi(QStringLiteral("fase %1/%2@%3").arg(tipo).arg(numReg).arg(fase));
        if (programma.FasiScritte() == -fasi) ProgrammaFiglio::Pausa(QStringLiteral("pausa"));
    });
    ProgrammaFiglio::Scrivi(QStringLiteral("avvio"));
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
        std::fflush(stderr);
        if (fasi < 0 && programma.FasiScritte() >= -fasi) ProgrammaFiglio::Pausa(QStringLiteral("errore"));
        return 1;
    }
    ProgrammaFiglio::Scrivi(QStringLiteral("fine %1").arg(programma.FasiScritte()));
    return 0;
}
