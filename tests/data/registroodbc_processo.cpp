// A program that opens the company database named by its argument and ends,
// for the test of what the database's driver leaves behind: writes its
// process id, then "fine".
#include "platform/data/dbazienda.h"
#include "platform/data/impostaprocessodati.h"
#include "platform/util/errore.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) return 2;
    std::printf("%lld\n", QCoreApplication::applicationPid());
    try {
        ImpostaProcessoDati();
        DbAzienda db;
        db.ChiudiConnessione(db.ApriConnessione(app.arguments().at(1)));
    } catch (const ErroreRuntime& errore) {
        std::printf("errore %ld %s\n", errore.numero(), qPrintable(errore.descrizione()));
        return 1;
    }
    std::printf("fine\n");
    return 0;
}
