// Times the van-sales download of every table for one agent on the export
// company (bench/exports/generaesportazioni.h) topped up with that agent's
// customers, articles and prices (bench/exports/generatentatavendita.h),
// against plain SQL that reads the same rows (customers, articles, price
// lists, special prices and group discounts, one ordered query each), lays
// out the lines and writes its own four files
// (bench/exports/tentatavenditasemplice.h). Each measure runs in a child
// process on a fresh copy of the company; prints both times, the ratio and
// the peak memories. The files of the run and those of the plain SQL must
// be the same byte for byte: a file that differs is printed, with the first
// byte that differs, and ends the bench with 1; "--guasto-di-prova" changes
// one byte of the run's customers file, which the comparison must find. Runs
// on SQLite, and on PostgreSQL too when CARDELLO_ODBC_CONNECT names a server.
//
//   bench_tentatavendita [clienti=20000] [articoli=50000] [prezzi=200000] [--guasto-di-prova]

#include "bench/exports/generaesportazioni.h"
#include "bench/exports/generatentatavendita.h"
#include "bench/exports/misuraprocesso.h"
#include "bench/exports/tentatavenditasemplice.h"
#include "bench/purge/aziendebench.h"
#include "jobs/exports/vansales/run/scaricotentatavendita.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

const QString kAgente = QStringLiteral("T01");
const QString kListinoPrincipale = QStringLiteral("1");
const QStringList kTabelle{"ANACLI", "ANAPRO", "ARTLIS", "SIATAB"};

QStringList File(const QString& cartella)
{
    QStringList file;
    for (const QString& tabella : kTabelle) file << cartella + u'/' + tabella + u'.' + kAgente;
    return file;
}

void Misura(const QString& base, const QStringList& argomenti)
{
    MisuraRunOSql(
        base, argomenti,
        [](AziendaMisurata& azienda, const QString& cartella) {
            AvanzamentoNullo avanzamento;
            ScaricoTentataVendita run(azienda.Contesto(), kListinoPrincipale, avanzamento);
            if (!run.Esegui({.agente = kAgente, .cartella = cartella})) {
                throw ErroreRuntime(0, QStringLiteral("Scarico non riuscito"));
            }
        },
        [](AziendaMisurata& azienda, const QString& cartella) {
            EsportazioniSemplici::TentataVendita(azienda.Contesto(), kAgente, kListinoPrincipale, cartella);
        });
}

bool Confronta(AziendaBench& azienda, const QStringList& argomenti)
{
    const int clienti = argomenti.value(0, QStringLiteral("20000")).toInt();
    const int articoli = argomenti.value(1, QStringLiteral("50000")).toInt();
    const int prezzi = argomenti.value(2, QStringLiteral("200000")).toInt();
    QElapsedTimer cronometro;
    cronometro.start();
    azienda.CreaCon([&](DbAzienda& db, const QString& conn) {
        GeneraAziendaEsportazioni(db, conn, 2024, 1000, 0);
        GeneraTentataVendita(db, conn, kAgente, clienti, articoli, prezzi);
    });
    std::printf("%s: agente di %d clienti, %d articoli e %d prezzi creato in %lld ms\n", qPrintable(azienda.Motore()),
                clienti, articoli, prezzi, static_cast<long long>(cronometro.elapsed()));
    // The records written: customers, articles and prices.
    return ConfrontaRunESql(azienda, QStringLiteral("Tentata vendita"), clienti + articoli + prezzi, File);
}

}  // namespace

int main(int argc, char** argv)
{
    return MainConfronto(argc, argv,
                         "Scarico per la tentata vendita di un agente contro l'SQL semplice che scrive i propri "
                         "file.",
                         {{QStringLiteral("clienti"), QStringLiteral("20000")},
                          {QStringLiteral("articoli"), QStringLiteral("50000")},
                          {QStringLiteral("prezzi"), QStringLiteral("200000")}},
                         Misura, Confronta, "cambia un byte del file del lavoro");
}
