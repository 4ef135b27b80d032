// The invoice purge as a process of its own, for the test that kills it
// halfway: it purges every invoice of the year given, confirming what the
// run asks, on the SQLite company file given.
//
//   cancellazione_processo <company file> <year>
//
// Writes "avvio" when the run starts and "fine" when it has completed.

#include "frame/core/contestoazienda.h"
#include "jobs/purge/run/cancfat.h"
#include "platform/data/dbazienda.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/primopulsante.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    DbAzienda db;
    GiornaleChiestoDalTest(db);
    const AziendaInstallata azienda(db, db.ApriConnessione(QString::fromLocal8Bit(argv[1])));
    PrimoPulsante conferma;
    ImpostaServizioMessaggi(&conferma);
    CancFat::Selezione selezione;
    selezione.txt = {{110, QString::fromLocal8Bit(argv[2])}};
    selezione.optCanc = 0;
    std::puts("avvio");
    std::fflush(stdout);
    const bool terminata = CancFat(ContestoAzienda::Corrente()).Esegui(selezione) == EsitoCancellazione::Terminata;
    if (terminata) std::puts("fine");
    std::fflush(stdout);
    ImpostaServizioMessaggi(nullptr);
    return terminata ? 0 : 1;
}
