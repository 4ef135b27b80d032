// The invoice posting run as a process of its own, for the tests that kill
// it halfway or run two at once, on the SQLite company file or PostgreSQL
// connect string given (the menu's parameters in its table ParametriMenu,
// "Velmenu.ParametriMenu" on PostgreSQL):
//
//   contabilizzazione_processo <company> <mode> <open items S/N> <year> [<key>=<value> ...]
//       normal run of the printed invoices of the year
//   contabilizzazione_processo <company> <mode> <open items S/N> <year> <NumRif> <resume point> [<key>=<value> ...]
//       resume of one invoice
//
// Each <key>=<value> sets a menu parameter for this run, except
// --pausa=<phase>@<k>: the first time an invoice's journal row reaches
// <phase> from the k-th invoice locked on, the run writes "pausa <phase>" and
// waits for a line on its input before it goes on (the kill tests stop it
// there). Writes "avvio" when the run starts and "fine" when it has ended.

#include "engines/posting/sccontabfat.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/globali.h"
#include "frame/locks/fasi.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5) return 2;
    const bool ripresa = argc >= 7 && !QString::fromLocal8Bit(argv[5]).contains(u'=');
    DbAzienda db;
    GiornaleChiestoDalTest(db);
    const AziendaInstallata azienda(db, db.ApriConnessione(QString::fromLocal8Bit(argv[1])));
    // A kill ends the process, not the machine: what a commit handed to the
    // system survives it, so the file is not flushed to the disk at each one.
    if (db.DialettoConn(gsNomeConn) == Dialetto::Sqlite)
        db.Execute(gsNomeConn, QStringLiteral("PRAGMA synchronous = OFF"));
    MenuProva menu;
    menu.utente = QStringLiteral("prova");
    {
        RecDat rs;
        const QString tabella = db.DialettoConn(gsNomeConn) == Dialetto::Postgres
                                    ? QStringLiteral("Velmenu.ParametriMenu")
                                    : QStringLiteral("ParametriMenu");
        const QString nome = rs.Open(db, gsNomeConn, QString(), QStringLiteral("SELECT Chiave, Valore FROM ") + tabella,
                                     false, RsSolaLettura);
        for (; !rs.Eof(nome); rs.MoveNext(nome))
            menu.parametri.insert(rs.Value(nome, QStringLiteral("Chiave")).toString(),
                                  rs.Value(nome, QStringLiteral("Valore")));
        rs.Close(nome);
    }
    // A parameter given here replaces the stored one, whatever the case of its key.
    const auto imposta = [&menu](const QString& chiave, const QString& valore) {
        for (const QString& presente : menu.parametri.keys())
            if (presente.compare(chiave, Qt::CaseInsensitive) == 0) menu.parametri.remove(presente);
        menu.parametri.insert(chiave, valore);
    };
    imposta(QStringLiteral("Fat.ContFatt"), QString::fromLocal8Bit(argv[2]));
    imposta(QStringLiteral("Fat.FattCreaScad"), QString::fromLocal8Bit(argv[3]));
    QString fasePausa;
    int fatturaPausa = 0;
    for (int i = ripresa ? 7 : 5; i < argc; ++i) {
        const QString coppia = QString::fromLocal8Bit(argv[i]);
        const qsizetype uguale = coppia.indexOf(u'=');
        if (uguale < 0) return 2;
        if (coppia.left(uguale) == u"--pausa") {
            const QStringList parti = coppia.mid(uguale + 1).split(u'@');
            if (parti.size() != 2) return 2;
            fasePausa = parti[0];
            fatturaPausa = parti[1].toInt();
            continue;
        }
        imposta(coppia.left(uguale), coppia.mid(uguale + 1));
    }
    int bloccate = 0;
    OsservatoreFasi = [&](const QString& tipo, int, long, const QString& fase) {
        if (tipo != u"F") return;
        if (fase == FasiContab::Bloccata) ++bloccate;
        if (fasePausa.isEmpty() || fase != fasePausa || bloccate < fatturaPausa) return;
        fasePausa.clear();
        std::printf("pausa %s\n", qPrintable(fase));
        std::fflush(stdout);
        QFile entrata;
        entrata.open(stdin, QIODevice::ReadOnly);
        entrata.readLine();
    };
    ggMenuClient = &menu;
    giDecImportiDitta = 2;
    PrimoPulsante conferma;
    ImpostaServizioMessaggi(&conferma);

    scContabFat run({&db, gsNomeConn, db.DialettoConn(gsNomeConn), &menu});
    const int anno = QString::fromLocal8Bit(argv[4]).toInt();
    if (ripresa) {
        run.obRipri = true;
        run.oiAnnoFat = static_cast<int16_t>(anno);
        run.olNumRifFat = QString::fromLocal8Bit(argv[5]).toInt();
        run.osRiprendiDa = QString::fromLocal8Bit(argv[6]);
    } else {
        run.otFinoAData = QDate(anno, 12, 31);
    }
    std::puts("avvio");
    std::fflush(stdout);
    AvanzamentoNullo avanzamento;
    run.LanciaContab(avanzamento);
    std::puts("fine");
    std::fflush(stdout);
    OsservatoreFasi = nullptr;
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    return 0;
}
