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
#include "frame/messages/servizio_messaggi.h"
#include "frame/startup/globaliavvio.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/menuprova.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// Answers every question with its first button; every text shown goes to the standard error.
class Primo : public ServizioMessaggi {
public:
    int MostraMsgCom(const RichiestaMsgCom& richiesta) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(richiesta.psLabel));
        return 1;
    }
    int MostraMsgBox(const QString& testo, int, int, const QString&) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(testo));
        return RispOk;
    }
    QString MostraInputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString MostraSceltaCartella(const QString&) override { return {}; }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5 && argc != 7) return 2;
    DbAzienda db;
    gsNomeConn = db.ApriConnessione(QString::fromLocal8Bit(argv[1]));
    ggDb = &db;
    UtilComuni::ImpostaDialetto(db.DialettoConn(gsNomeConn));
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
    Primo primo;
    ImpostaServizioMessaggi(&primo);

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
    ggDb = nullptr;
    return 0;
}
