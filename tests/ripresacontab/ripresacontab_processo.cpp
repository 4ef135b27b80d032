// The posting, the un-posting and the ledger recovery as a process of their
// own on a SQLite company file (menu parameters in its table ParametriMenu),
// for the tests that kill them with SIGKILL:
//
//   ripresacontab_processo <file> <mode> <open items S/N> contabilizza
//   ripresacontab_processo <file> <mode> <open items S/N> decontabilizza <NumRif>
//   ripresacontab_processo <file> <mode> <open items S/N> recupera <Gestione> <phase> <year> <number> <answer>
//
// The recovery runs the step the ledger dialog runs for that journal row,
// its question answered with button <answer>. A last argument
// --pausa=<phase> holds the run the first time a journal row commits that
// phase: it writes "pausa <phase>" and waits for a line on its input. Writes
// "avvio" when it starts and "fine" when it has ended.

#include "engines/ledger/scdecontabfat.h"
#include "engines/posting/sccontabfat.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/globali.h"
#include "frame/locks/fasi.h"
#include "frame/messages/servizio_messaggi.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "jobs/recovery/run/passicontab.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/menuprova.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

// Answers every question with one button; notices go to the standard error.
class Risponde : public ServizioMessaggi {
public:
    explicit Risponde(int pulsante) : m_pulsante(pulsante) {}
    int MostraMsgCom(const RichiestaMsgCom& r) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(r.psLabel));
        return r.pvCom2 ? m_pulsante : 1;
    }
    int MostraMsgBox(const QString& testo, int, int, const QString&) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(testo));
        return RispOk;
    }
    QString MostraInputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString MostraSceltaCartella(const QString&) override { return {}; }

private:
    int m_pulsante;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments().mid(1);
    QString pausa;
    if (!a.isEmpty() && a.last().startsWith(u"--pausa=")) pausa = a.takeLast().mid(8);
    if (a.size() < 4) return 2;
    DbAzienda db;
    GiornaleChiestoDalTest(db);
    const AziendaInstallata azienda(db, db.ApriConnessione(a[0]));
    db.Execute(gsNomeConn, QStringLiteral("PRAGMA synchronous = OFF"));
    MenuProva menu;
    menu.utente = QStringLiteral("prova");
    {
        RecDat rs;
        const QString nome = rs.Open(db, gsNomeConn, QString(),
                                     QStringLiteral("SELECT Chiave, Valore FROM ParametriMenu"), false, RsSolaLettura);
        for (; !rs.Eof(nome); rs.MoveNext(nome))
            menu.parametri.insert(rs.Value(nome, QStringLiteral("Chiave")).toString(),
                                  rs.Value(nome, QStringLiteral("Valore")));
        rs.Close(nome);
    }
    for (const QString& chiave : menu.parametri.keys())
        if (chiave.compare(u"Fat.ContFatt", Qt::CaseInsensitive) == 0
            || chiave.compare(u"Fat.FattCreaScad", Qt::CaseInsensitive) == 0)
            menu.parametri.remove(chiave);
    menu.parametri.insert(QStringLiteral("Fat.ContFatt"), a[1]);
    menu.parametri.insert(QStringLiteral("Fat.FattCreaScad"), a[2]);
    ggMenuClient = &menu;
    giDecImportiDitta = 2;
    const int risposta = a[3] == u"recupera" && a.size() >= 9 ? a[8].toInt() : 1;
    Risponde messaggi(risposta);
    ImpostaServizioMessaggi(&messaggi);
    OsservatoreFasi = [&pausa](const QString&, int, long, const QString& fase) {
        if (pausa.isEmpty() || fase != pausa) return;
        pausa.clear();
        std::printf("pausa %s\n", qPrintable(fase));
        std::fflush(stdout);
        QFile entrata;
        entrata.open(stdin, QIODevice::ReadOnly);
        entrata.readLine();
    };
    const ContestoAzienda contesto = ContestoAzienda::Corrente();
    AvanzamentoNullo avanzamento;
    std::puts("avvio");
    std::fflush(stdout);
    if (a[3] == u"contabilizza") {
        scContabFat run(contesto);
        run.otFinoAData = QDate(9999, 12, 31);
        run.LanciaContab(avanzamento);
    } else if (a[3] == u"decontabilizza" && a.size() >= 5) {
        scDeContabFat run(avanzamento, contesto);
        run.olNumRifDa = run.olNumRifA = a[4].toLong();
        run.LanciaDeContab();
    } else if (a[3] == u"recupera" && a.size() >= 9) {
        RecDat gestRs;
        StatoRipristino stato(DialogoRipristino::Contabilita, contesto, avanzamento, gestRs);
        RigaGiornale riga;
        riga.padre.gestione = a[4];
        riga.padre.stato = a[5];
        riga.padre.anno = a[6].toInt();
        riga.padre.numReg = a[7].toLong();
        PreparaCorsa(stato, riga);
        EseguiPassoContab(stato);
    } else {
        return 2;
    }
    std::puts("fine");
    std::fflush(stdout);
    OsservatoreFasi = nullptr;
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    return 0;
}
