// The invoice posting run as a process of its own, for the test that kills
// it halfway, on the SQLite company file given (the menu's parameters in its
// table ParametriMenu):
//
//   contabilizzazione_processo <company file> <mode> <open items S/N> <year>
//       normal run of the printed invoices of the year
//   contabilizzazione_processo <company file> <mode> <open items S/N> <year> <NumRif> <resume point>
//       resume of one invoice
//
// Writes "avvio" when the run starts and "fine" when it has ended.

#include "engines/posting/sccontabfat.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/globali.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5 && argc != 7) return 2;
    DbAzienda db;
    const AziendaInstallata azienda(db, db.ApriConnessione(QString::fromLocal8Bit(argv[1])));
    MenuProva menu;
    menu.utente = QStringLiteral("prova");
    {
        RecDat rs;
        const QString nome = rs.Open(db, gsNomeConn, QString(), QStringLiteral("SELECT Chiave, Valore FROM ParametriMenu"),
                                     false, RsSolaLettura);
        for (; !rs.Eof(nome); rs.MoveNext(nome))
            menu.parametri.insert(rs.Value(nome, QStringLiteral("Chiave")).toString(), rs.Value(nome, QStringLiteral("Valore")));
        rs.Close(nome);
    }
    menu.parametri.insert(QStringLiteral("Fat.ContFatt"), QString::fromLocal8Bit(argv[2]));
    menu.parametri.insert(QStringLiteral("Fat.FattCreaScad"), QString::fromLocal8Bit(argv[3]));
    ggMenuClient = &menu;
    giDecImportiDitta = 2;
    PrimoPulsante conferma;
    ImpostaServizioMessaggi(&conferma);

    scContabFat run;
    const int anno = QString::fromLocal8Bit(argv[4]).toInt();
    if (argc == 7) {
        run.obRipri = true;
        run.oiAnnoFat = static_cast<int16_t>(anno);
        run.olNumRifFat = QString::fromLocal8Bit(argv[5]).toInt();
        run.osRiprendiDa = QString::fromLocal8Bit(argv[6]);
    } else {
        run.otFinoAData = QDate(anno, 12, 31);
    }
    std::puts("avvio");
    std::fflush(stdout);
    run.LanciaContab();
    std::puts("fine");
    std::fflush(stdout);
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    return 0;
}
