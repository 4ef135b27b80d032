// Times the ledger recovery on generated SQLite companies:
//
// - postings interrupted after their transit entry (journal phase "2",
//   mode "D"), each resumed through the recovery's step as the dialog runs
//   it, against the plain SQL of the ledger bench that writes the same
//   ledger rows, progressives and open items with the same commits (one
//   transaction per registration), then marks each invoice posted and
//   deletes its journal row, one statement each as the run does; at two
//   sizes, for the memory;
// - the release of interrupted postings on a company with that many transit
//   rows, through the step, against its bare deletes.
//
// Prints both times, their ratio and the peak memory.
//
//   bench_ripresacontab [postings (1000)] [transit rows (200000)]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/ledger/trasferimentosql.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/globali.h"
#include "frame/messages/servizio_messaggi.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "jobs/recovery/run/passicontab.h"
#include "platform/progress/avanzamento.h"
#include "schema/schema.h"
#include "tests/support/menuprova.h"
#include "tools/demogen/transitodemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

constexpr int kAnno = 2026;
// Interrupted postings released per timed run.
constexpr int kRilasci = 200;

long PiccoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// Answers every question with one button, and shows nothing.
class Risponde : public ServizioMessaggi {
public:
    int pulsante = 1;
    int MostraMsgCom(const RichiestaMsgCom& r) override
    {
        if (!r.pvCom2 && !r.psLabel.startsWith(u"Controllare")) std::fprintf(stderr, "%s\n", qPrintable(r.psLabel));
        return r.pvCom2 ? pulsante : 1;
    }
    int MostraMsgBox(const QString&, int, int, const QString&) override { return RispOk; }
    QString MostraInputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString MostraSceltaCartella(const QString&) override { return {}; }
};

double Cronometra(const std::function<void()>& lavoro)
{
    QElapsedTimer t;
    t.start();
    lavoro();
    return t.elapsed() / 1000.0;
}

void Stampa(const char* cosa, double passi, double sql)
{
    std::printf("%-28s passi %8.2f s   SQL %8.2f s   rapporto %.2f   picco memoria %ld kB\n", cosa, passi, sql,
                sql > 0 ? passi / sql : 0.0, PiccoMemoriaKb());
    std::fflush(stdout);
}

// A company of `registrazioni` posted invoices, each with its transit entry,
// whose first `interrotte` are put back as a posting leaves them when it is
// killed after the transit entry: printed, under their journal row at "2".
QString Azienda(const QString& file, int registrazioni, int interrotte)
{
    QFile(file).open(QIODevice::WriteOnly);
    DbAzienda db;
    const QString conn = db.ApriConnessione(file);
    {
        QSqlDatabase sql = db.Database(conn);
        ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
        PreparaAziendaTransito(sql, Dialetto::Sqlite, kAnno, registrazioni);
    }
    const QString prime = QStringLiteral(" WHERE Anno = %1 AND NumRif <= %2").arg(kAnno).arg(interrotte);
    // Each of them gets the rows of a demo invoice of the year before, for its footer.
    QStringList colonne, valori;
    for (const CampoTabella& campo : db.Campi(conn, QStringLiteral("FatDett"))) {
        colonne << campo.nome;
        valori << (campo.nome.compare(u"Anno", Qt::CaseInsensitive) == 0     ? QStringLiteral("f.Anno")
                   : campo.nome.compare(u"NumRif", Qt::CaseInsensitive) == 0 ? QStringLiteral("f.NumRif")
                                                                             : QStringLiteral("d.") + campo.nome);
    }
    db.Execute(conn, QStringLiteral("INSERT INTO FatDett (%1) SELECT %2 FROM FatTest f JOIN FatDett d ON d.Anno = %3 "
                                    "AND d.NumRif = (SELECT MIN(NumRif) FROM FatDett WHERE Anno = %3) WHERE f.Anno = "
                                    "%4 AND f.NumRif <= %5")
                         .arg(colonne.join(u','), valori.join(u','))
                         .arg(kAnno - 1)
                         .arg(kAnno)
                         .arg(interrotte));
    db.Execute(conn, QStringLiteral("UPDATE FatTest SET Stato = 'S', AnnoCont = 0") + prime);
    db.Execute(conn, QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, Varie) SELECT "
                                    "'F', Anno, NumRif, 'BENCH', '2', '4', '' FROM FatTest")
                         + prime);
    db.ChiudiConnessione(conn);
    return file;
}

// The listed jobs, each run through its step as the ledger dialog runs it.
void Passi(Copia& c)
{
    AvanzamentoNullo avanzamento;
    RecDat gestRs;
    StatoRipristino stato(DialogoRipristino::Contabilita, ContestoAzienda::Corrente(), avanzamento, gestRs);
    for (const long numRif : c.Numeri(QStringLiteral("SELECT NumReg FROM LockGest ORDER BY NumReg"))) {
        RigaGiornale riga;
        riga.padre.tipo = QStringLiteral("F");
        riga.padre.gestione = QStringLiteral("4");
        riga.padre.stato = QStringLiteral("2");
        riga.padre.anno = kAnno;
        riga.padre.numReg = numRif;
        PreparaCorsa(stato, riga, 1);
        EseguiPassoContab(stato);
    }
}

// What the resumed postings write, in plain SQL: the transfer of the ledger
// bench, then each invoice posted with its registration and its row deleted.
void RipresaSql(Copia& c)
{
    TrasferimentoSql(c, kAnno);
    for (const long numRif : c.Numeri(QStringLiteral("SELECT NumReg FROM LockGest ORDER BY NumReg"))) {
        c.Esegui(QStringLiteral("UPDATE FatTest SET Stato = 'C', AnnoCont = %1, NumCont = (SELECT MAX(NumReg) FROM "
                                "MovPnTes WHERE AnnoFat = %1 AND NumRifFat = %2) WHERE Anno = %1 AND NumRif = %2")
                     .arg(kAnno)
                     .arg(numRif));
        c.Esegui(QStringLiteral("DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = %1 AND NumReg = %2")
                     .arg(kAnno)
                     .arg(numRif));
    }
}

// The release's statements, bare, for each listed job.
void RilascioSql(Copia& c)
{
    for (const long numRif : c.Numeri(QStringLiteral("SELECT NumReg FROM LockGest ORDER BY NumReg"))) {
        const QString fattura =
            QStringLiteral("MovPnTesFatt.AnnoFat = %1 AND MovPnTesFatt.NumRifFat = %2").arg(kAnno).arg(numRif);
        for (const char* tabella : {"MovPnIvaFatt", "MovPnDettFatt"})
            c.Esegui(QStringLiteral("DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM MovPnTesFatt WHERE MovPnTesFatt.Anno = "
                                    "%1.Anno AND MovPnTesFatt.NumReg = %1.NumReg AND ")
                         .arg(QLatin1String(tabella))
                     + fattura + u')');
        c.Esegui(QStringLiteral("DELETE FROM MovPnTesFatt WHERE ") + fattura);
        for (const char* tabella : {"MovPnDettFatt", "MovPnIvaFatt"})
            c.Esegui(QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM MovPnTesFatt WHERE "
                                    "MovPnTesFatt.Anno = %1.Anno AND MovPnTesFatt.NumReg = %1.NumReg)")
                         .arg(QLatin1String(tabella)));
        c.Esegui(QStringLiteral("DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = %1 AND NumReg = %2")
                     .arg(kAnno)
                     .arg(numRif));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{1000, 200000};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Ripresa delle contabilizzazioni interrotte contro l'SQL semplice dello stesso lavoro.",
            {"contabilizzazioni", "righe"}, argomenti))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int postings = int(argomenti[0]);
    const int righe = int(argomenti[1]);
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench_ripresacontab")));
    MenuProva menu;
    InstallaMenuBench(menu, kAnno, QStringLiteral("D"));
    Risponde risposte;
    ImpostaServizioMessaggi(&risposte);

    for (const int n : {postings / 2, postings}) {
        const QString base = Azienda(cartella.filePath(QStringLiteral("ripresa%1.db").arg(n)), n, n);
        double passi = 0, sql = 0;
        long rimaste = 0;
        {
            Copia c(base, cartella.filePath(QStringLiteral("passi.db")));
            passi = Cronometra([&] { Passi(c); });
            rimaste = c.Numero(QStringLiteral("SELECT COUNT(*) FROM LockGest"))
                      + c.Numero(QStringLiteral("SELECT COUNT(*) FROM MovPnTesFatt"));
        }
        {
            Copia c(base, cartella.filePath(QStringLiteral("sql.db")));
            sql = Cronometra([&] { RipresaSql(c); });
        }
        if (rimaste != 0) std::printf("ATTENZIONE: %ld righe di blocco o di transito rimaste\n", rimaste);
        Stampa(qPrintable(QStringLiteral("ripresa di %1 alla fase 2").arg(n)), passi, sql);
    }

    risposte.pulsante = 2;
    const QString base = Azienda(cartella.filePath(QStringLiteral("rilascio.db")), righe / 4, kRilasci);
    double passi = 0, sql = 0;
    {
        Copia c(base, cartella.filePath(QStringLiteral("passi.db")));
        passi = Cronometra([&] { Passi(c); });
    }
    {
        Copia c(base, cartella.filePath(QStringLiteral("sql.db")));
        sql = Cronometra([&] { RilascioSql(c); });
    }
    Stampa(qPrintable(QStringLiteral("%1 rilasci su %2 righe").arg(kRilasci).arg(righe)), passi, sql);
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    return 0;
}
