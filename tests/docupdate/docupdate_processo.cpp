// Runs one document-update batch on a SQLite company file, for the tests
// that kill it halfway: "provvigioni <anno> <numero>" creates the
// commissions of one invoice; "chiusura <anno>" closes the invoices of the
// worklist. Prints "avvio" when the run starts and "fine" when it ended.
#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/chiusurafatture.h"
#include "engines/docupdate/recordsetfattura.h"
#include "frame/core/globali.h"
#include "frame/locks/comlock.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/menuprova.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() < 4) return 2;
    DbAzienda db;
    MenuProva menu;
    menu.utente = QLatin1String(UtenteAggiornamento);
    menu.parametri.insert(QStringLiteral("Personal.EvasioneDDT.§CodPagVar"), QStringLiteral("S"));
    ggDb = &db;
    gsNomeConn = db.ApriConnessione(argomenti[1]);
    ggMenuClient = &menu;
    UtilComuni::ImpostaDialetto(Dialetto::Sqlite);
    ContestoAzienda contesto{&db, gsNomeConn, Dialetto::Sqlite, &menu};
    const int16_t anno = int16_t(argomenti[3].toInt());
    std::puts("avvio");
    std::fflush(stdout);
    try {
        if (argomenti[2] == QLatin1String("provvigioni")) {
            const int32_t numero = argomenti.value(4).toInt();
            QString lock = ggGestRs().Open(db, gsNomeConn, QString(),
                                           QStringLiteral("SELECT * FROM LockGest WHERE Tipo = 'F' AND Anno = %1 AND NumReg = %2")
                                               .arg(anno)
                                               .arg(numero));
            const QString testa = ApriTestataFattura(ggGestRs(), contesto, anno, numero);
            const QString righe = ApriRigheFattura(ggGestRs(), contesto, anno, numero);
            int numErrori = 0;
            QString errori;
            AggiornamentoFattura(contesto, ggGestRs()).CreaProvvigioni(lock, testa, testa, righe, numErrori, errori);
            if (numErrori != 0) std::fprintf(stderr, "%s\n", qPrintable(errori));
        } else {
            const QString lavoro = ggGestRs().Open(db, gsNomeConn, QString(),
                                                   QStringLiteral("SELECT * FROM DocDaElab WHERE Comando = 'C' ORDER BY Anno, NumReg"));
            int numErrori = 0;
            QString errori;
            ChiusuraFatture(contesto, ggGestRs()).ChiudiFatture(lavoro, anno, errori, numErrori);
            if (numErrori != 0) std::fprintf(stderr, "%s\n", qPrintable(errori));
        }
    } catch (const ErroreRuntime& errore) {
        std::fprintf(stderr, "%s\n", qPrintable(errore.descrizione()));
        return 1;
    }
    std::puts("fine");
    std::fflush(stdout);
    return 0;
}
