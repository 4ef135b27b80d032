// Times each export's first extraction on the generated export company
// (bench/exports/generaesportazioni.h) against plain SQL that reads the same
// rows and columns with one ordered query per table (by index, see
// LetturaSemplice), lays out the same records itself, field by field, and
// writes its own files (bench/exports/esportazionisemplici.h, one source file
// for each export), and marks with one statement; for the invoice transfer
// the plain side works out each invoice's footer itself from its rows and
// expenses (bench/exports/piedesemplice.h). No record builder, file writer or
// engine of the program serves the plain side, so that a fault there shows
// as a file that differs. Every measure runs in a process of its own on a
// fresh copy of the company, so that its peak memory is its own. Prints both
// times, the ratio, the peaks and the documents a second (invoices for the
// transfer, movements for the others). The files of the run and those of the
// plain SQL must be the same byte for byte: a file that differs is printed,
// with the first byte that differs, and ends the bench with 1;
// "--guasto-di-prova" changes one byte of the run's file, which the
// comparison must find. Runs on SQLite, and on PostgreSQL too when
// CARDELLO_ODBC_CONNECT names a server: then each job's documents a second
// on PostgreSQL as a fraction of those on SQLite (the target is at least a
// quarter).
//
// The generic export is timed again with its plain SQL on a company of
// twice the movements, and the growth of both times printed.
//
//   bench_exports [movimenti=100000] [fatture=20000] [lavori=all of them, "," between] [--guasto-di-prova]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/exports/esportazionisemplici.h"
#include "bench/exports/generaesportazioni.h"
#include "bench/exports/misuraprocesso.h"
#include "bench/misurabench.h"
#include "bench/purge/aziendebench.h"
#include "jobs/exports/generico/run/esportazionegenerica.h"
#include "jobs/exports/pragma/run/esportazionepragma.h"
#include "jobs/exports/teamsystem/run/esportazioneteamsystem.h"
#include "jobs/exports/trasffat/run/trasferimentofatture.h"
#include "jobs/exports/zucchetti/run/esportazionezucchetti.h"
#include "platform/data/dbazienda.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr int kAnno = 2024;
const QStringList kLavori{"trasffat", "generico", "teamsystem", "pragma", "zucchetti", "ago"};

SelezioneEsportazione Prima(const QString& file)
{
    SelezioneEsportazione s;
    s.finoAData = QDate(kAnno, 12, 31);
    s.nomeFile = file;
    return s;
}

// The files a job writes for the movements file `file`.
QStringList FileDi(const QString& lavoro, const QString& file)
{
    if (lavoro == QLatin1String("generico")) return {file, EsportazioniSemplici::FileTabelle(file)};
    if (lavoro == QLatin1String("pragma")) return {file, EsportazioniSemplici::FileClienti(file)};
    return {file};
}

// The movements file of the child "run" or "sql" of a job in `cartella`.
QString FileMovimenti(const QString& cartella, const QString& lavoro, const QString& modo)
{
    return cartella + u'/' + lavoro + (modo == QLatin1String("sql") ? QStringLiteral("_sql") : QString())
           + QStringLiteral("_Movimenti.txt");
}

// The run's files against the plain side's, byte for byte, after the test
// hook has had its say on the run's movements file.
void ConfrontaFile(const QString& cosa, const QString& lavoro, const QString& cartella)
{
    const QStringList run = FileDi(lavoro, FileMovimenti(cartella, lavoro, QStringLiteral("run")));
    const QStringList sql = FileDi(lavoro, FileMovimenti(cartella, lavoro, QStringLiteral("sql")));
    GuastaByteDiProva(run.first());
    for (qsizetype i = 0; i < run.size(); ++i) ConfrontaFileByte(cosa, run[i], sql[i]);
}

// The menu database holding the towns the Zucchetti exports join: the file
// next to the outputs on SQLite, the schema "Velmenu" of the company's server.
QString Menu(Dialetto d, const QString& cartella)
{
    return d == Dialetto::Postgres ? QStringLiteral("Velmenu") : cartella + QStringLiteral("/menu.db");
}

bool Zucchetti(const QString& lavoro)
{
    return lavoro == QLatin1String("zucchetti") || lavoro == QLatin1String("ago");
}

QString Data(Dialetto d)
{
    return UtilComuni::ValoreSql(QDate(kAnno, 12, 31), TipoData, d);
}

// The plain side of a job: its plain SQL, its own files, one marking statement.
void Sql(const QString& lavoro, const ContestoAzienda& contesto, const QString& file, const QString& menu)
{
    DbAzienda& db = *contesto.db;
    const QString& conn = contesto.connessione;
    const Dialetto d = db.DialettoConn(conn);
    const QDate finoA(kAnno, 12, 31);
    QString marca =
        QStringLiteral("Update MovPnTesFatt Set Trasferito = 'S' Where Trasferito Is Null And DataDoc <= ") + Data(d);
    if (lavoro == QLatin1String("trasffat")) {
        EsportazioniSemplici::Trasferimento(contesto, finoA, file);
        marca =
            QStringLiteral(
                "Update FatTest Set Trasferito = 'S' Where Trasferito Is Null And Stato Is Not Null And DataDoc <= ")
            + Data(d);
    } else if (lavoro == QLatin1String("generico")) {
        EsportazioniSemplici::Generico(contesto, finoA, file);
    } else if (lavoro == QLatin1String("teamsystem")) {
        EsportazioniSemplici::TeamSystem(contesto, finoA, file);
        marca += QStringLiteral(" And Causale In (Select Causale From Causali Where TipoCausale = 'V')");
    } else if (lavoro == QLatin1String("zucchetti")) {
        EsportazioniSemplici::Zucchetti(contesto, finoA, file, menu);
    } else if (lavoro == QLatin1String("ago")) {
        EsportazioniSemplici::Ago(contesto, finoA, file, menu);
    } else {
        EsportazioniSemplici::Pragma(contesto, finoA, file);
    }
    db.BeginTrans(conn);
    db.Execute(conn, marca);
    db.CommitTrans(conn);
}

// One measure, in the child: arguments the job, "run" or "sql", the output folder.
void Misura(const QString& base, const QStringList& argomenti)
{
    const QString lavoro = argomenti.value(0);
    const QString modo = argomenti.value(1);
    const QString cartella = argomenti.value(2);
    AziendaMisurata azienda(base);
    const ContestoAzienda contesto = azienda.Contesto();
    AvanzamentoNullo avanzamento;
    const QString file = FileMovimenti(cartella, lavoro, modo);
    const PiccoMemoria picco;
    const double cpu = TempoCpu();
    QElapsedTimer cronometro;
    cronometro.start();
    if (modo == QLatin1String("sql")) {
        Sql(lavoro, contesto, file, Menu(contesto.dialetto, cartella));
    } else if (lavoro == QLatin1String("trasffat")) {
        TrasferimentoFatture(contesto, avanzamento).Esegui(Prima(file), file);
    } else if (lavoro == QLatin1String("generico")) {
        EsportazioneGenerica(contesto, avanzamento).Esegui(Prima(file));
    } else if (lavoro == QLatin1String("teamsystem")) {
        EsportazioneTeamSystem(contesto, avanzamento).Esegui(Prima(file));
    } else if (Zucchetti(lavoro)) {
        ImpostazioniZucchetti imp;
        imp.formato = lavoro == QLatin1String("ago") ? ImpostazioniZucchetti::Formato::AgoInfinity
                                                     : ImpostazioniZucchetti::Formato::Record200;
        imp.numeroSpedizione = 1;
        imp.dataSpedizione = QDate(kAnno, 12, 31);
        imp.appReg = QStringLiteral("AB");
        imp.pathDbMenu = Menu(contesto.dialetto, cartella);
        EsportazioneZucchetti(contesto, avanzamento).Esegui(Prima(file), imp);
    } else {
        EsportazionePragma(contesto, avanzamento).Esegui(Prima(file));
    }
    StampaMisura(cronometro.elapsed(), cpu, picco);
}

// The generic export once more, on a company of twice the movements (the
// same invoices): its time, like its plain SQL's, grows with the movements
// and no faster. `prima` holds the run's and the plain SQL's measures at the
// size given. Returns whether the run stayed within twice its plain SQL.
bool GenericoAlDoppio(const AziendaBench& azienda, QStringList argomenti, const QString& cartella,
                      const std::pair<MisuraProcesso, MisuraProcesso>& prima)
{
    if (argomenti.isEmpty()) argomenti << QStringLiteral("100000");
    const int movimenti = 2 * argomenti[0].toInt();
    argomenti[0] = QString::number(movimenti);
    const std::unique_ptr<AziendaBench> doppia =
        azienda.DialettoAzienda() == Dialetto::Postgres ? AziendaPostgres(ServerBench()) : AziendaSqlite();
    CreaAziendaEsportazioni(*doppia, kAnno, argomenti);
    const QStringList lavoro{QStringLiteral("generico")};
    const MisuraProcesso run =
        MisuraSuCopia(*doppia, QStringLiteral("generico_run"), lavoro + QStringList{"run", cartella});
    const MisuraProcesso sql =
        MisuraSuCopia(*doppia, QStringLiteral("generico_sql"), lavoro + QStringList{"sql", cartella});
    const double rapporto = StampaConfronto(QStringLiteral("generico al doppio"), run, sql, movimenti);
    ConfrontaFile(QStringLiteral("generico al doppio"), QStringLiteral("generico"), cartella);
    const auto crescita = [](qint64 dopo, qint64 base) { return double(dopo) / double(std::max<qint64>(base, 1)); };
    std::printf("  generico, crescita al doppio dei movimenti: lavoro %.2f (cpu %.2f), sql %.2f (cpu %.2f)\n",
                crescita(run.ms, prima.first.ms), crescita(run.cpuMs, prima.first.cpuMs),
                crescita(sql.ms, prima.second.ms), crescita(sql.cpuMs, prima.second.cpuMs));
    std::fflush(stdout);
    return rapporto <= 2.0;
}

bool Confronta(AziendaBench& azienda, const QStringList& argomenti)
{
    const QStringList lavori = argomenti.size() > 2 ? argomenti[2].split(u',') : kLavori;
    for (const QString& lavoro : lavori) {
        if (!kLavori.contains(lavoro)) {
            throw ErroreRuntime(
                0, QStringLiteral("Esportazione sconosciuta: %1 (attese: %2)").arg(lavoro, kLavori.join(u',')));
        }
    }
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench_exports")));
    CreaAziendaEsportazioni(azienda, kAnno, argomenti, [&](DbAzienda& db, const QString& conn) {
        ScriviComuniMenu(db, conn, Menu(db.DialettoConn(conn), cartella.path()));
    });
    bool entro = true;
    std::optional<std::pair<MisuraProcesso, MisuraProcesso>> generico;
    for (const QString& lavoro : lavori) {
        const MisuraProcesso run =
            MisuraSuCopia(azienda, lavoro + QStringLiteral("_run"), {lavoro, "run", cartella.path()});
        const MisuraProcesso sql =
            MisuraSuCopia(azienda, lavoro + QStringLiteral("_sql"), {lavoro, "sql", cartella.path()});
        if (lavoro == QLatin1String("generico")) generico.emplace(run, sql);
        const QString file = FileMovimenti(cartella.path(), lavoro, QStringLiteral("run"));
        std::printf("  %s: %lld byte\n", qPrintable(QFileInfo(file).fileName()),
                    static_cast<long long>(QFileInfo(file).size()));
        ConfrontaFile(lavoro, lavoro, cartella.path());
        const QString documenti = lavoro == QLatin1String("trasffat") ? argomenti.value(1, QStringLiteral("20000"))
                                                                      : argomenti.value(0, QStringLiteral("100000"));
        entro = StampaConfronto(lavoro, run, sql, documenti.toDouble()) <= 2.0 && entro;
        StampaDocumenti(azienda, lavoro, documenti.toDouble(), run.ms);
    }
    if (generico) entro = GenericoAlDoppio(azienda, argomenti, cartella.path(), *generico) && entro;
    return entro;
}

}  // namespace

int main(int argc, char** argv)
{
    return MainConfronto(
        argc, argv, "Esportazioni dei movimenti contro l'SQL semplice che scrive gli stessi file.",
        {{QStringLiteral("movimenti"), QStringLiteral("100000")},
         {QStringLiteral("fatture"), QStringLiteral("20000")},
         {QStringLiteral("esportazioni separate da virgole, tutte se manca"), QString(), ArgomentoBench::Tipo::Parola}},
        Misura, Confronta, "cambia un byte del file del lavoro");
}
