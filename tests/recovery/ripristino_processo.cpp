// The programs that the recovery's kill tests stop halfway, each on a company
// database, a SQLite file or an ODBC connect string (modificafattura.h): "modifica [fase]" plays an edit of invoice
// 2024/37 through the staging tables and, with a phase, ends at once when
// that phase is committed ("modificaddt [fase]" the same of DDT 2024/37);
// "copia" plays the rest of the invoice's edit from the copy-back on;
// "posta <righe>" stages and posts the rows of stock movement 2024/1 under
// its lock; "annulla" undoes that movement as the recovery does
// (RipriMovDdt); "recupera [pulsante]" runs the recovery of the invoice
// dialog on invoice 2024/37 ("recuperaddt [pulsante]" of the DDT dialog on
// DDT 2024/37), every question answered with that button (the first when
// not given). Prints "avvio" when the run starts and "fine" when it ended;
// with the environment variable CARDELLO_SCRIVI_FASI=1 it writes each
// committed phase write as "fase <tipo>/<numero>@<phase>".
#include "platform/util/errore.h"
#include "tests/recovery/modificafattura.h"
#include "tests/support/programmafiglio.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    const QStringList& argomenti = programma.Argomenti();
    if (argomenti.size() < 2) return 2;
    programma.ApriAzienda(argomenti[0]);
    programma.SenzaAttesaDelDisco();
    programma.Menu().utente = QStringLiteral("D'Angelo");
    const ContestoAzienda contesto = programma.Contesto();
    const QString lavoro = argomenti[1];
    const QString fermaA = argomenti.value(2);
    const bool modifica = lavoro == QLatin1String("modifica") || lavoro == QLatin1String("modificaddt");
    if (lavoro.startsWith(QLatin1String("recupera")) && !fermaA.isEmpty()) programma.Risposte(fermaA.toInt());
    const bool fermata = modifica && !fermaA.isEmpty();
    const bool scriviFasi = qEnvironmentVariableIntValue("CARDELLO_SCRIVI_FASI") == 1;
    if (fermata || scriviFasi)
        programma.AllaFase([fermata, fermaA, scriviFasi](const QString& tipo, int, long numReg, const QString& fase) {
            if (scriviFasi) ProgrammaFiglio::Scrivi(QStringLiteral("fase %1/%2@%3").arg(tipo).arg(numReg).arg(fase));
            if (fermata && fase == fermaA) _exit(9);
        });
    ProgrammaFiglio::Scrivi(QStringLiteral("avvio"));
    try {
        if (lavoro == QLatin1String("modifica")) {
            ModificaFattura(contesto);
        } else if (lavoro == QLatin1String("modificaddt")) {
            ModificaDdt(contesto);
        } else if (lavoro == QLatin1String("copia")) {
            QString lock = ApriLock(contesto, QStringLiteral("F"), kFatturaModificata);
            CopiaModifica(contesto, lock);
        } else if (lavoro == QLatin1String("posta")) {
            PostaMovimento(contesto, argomenti.value(2).toLong());
        } else if (lavoro == QLatin1String("annulla")) {
            AnnullaMovimento(contesto);
        } else if (lavoro == QLatin1String("recuperaddt")) {
            RecuperaDdt(contesto);
        } else {
            RecuperaFattura(contesto);
        }
    } catch (const ErroreRuntime& errore) {
        std::fprintf(stderr, "%s\n", qPrintable(errore.descrizione()));
        return 1;
    }
    ProgrammaFiglio::Scrivi(QStringLiteral("fine"));
    return 0;
}
