// Times each export's first extraction on the generated export company
// (bench/exports/generaesportazioni.h) against plain SQL that reads the same
// rows with one ordered query per table, writes the same bytes and marks with
// one statement; the invoice transfer against plain SQL plus the same footer
// calls. Every measure runs in a process of its own on a fresh copy of the
// company, so that its peak memory is its own. Prints both times, the ratio
// and the peaks. Runs on SQLite, and on PostgreSQL too when
// CARDELLO_ODBC_CONNECT names a server.
//
//   bench_exports [movimenti=100000] [fatture=20000] [lavori=all of them, "," between]

#include "bench/exports/generaesportazioni.h"
#include "bench/purge/aziendebench.h"
#include "engines/footer/sccalcpiedefat.h"
#include "frame/core/globali.h"
#include "jobs/exports/generico/run/esportazionegenerica.h"
#include "jobs/exports/generico/run/tabellegeneriche.h"
#include "jobs/exports/pragma/run/esportazionepragma.h"
#include "jobs/exports/pragma/run/lineepragma.h"
#include "jobs/exports/teamsystem/run/esportazioneteamsystem.h"
#include "jobs/exports/trasffat/run/trasferimentofatture.h"
#include "jobs/exports/zucchetti/run/esportazionezucchetti.h"
#include "platform/data/dbazienda.h"
#include "platform/data/sqldialetto.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/menuprova.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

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
    if (lavoro == QLatin1String("generico")) return {file, TabelleGeneriche::NomeFile(file)};
    if (lavoro == QLatin1String("pragma")) return {file, LineePragma::NomeFileClienti(file)};
    return {file};
}

// Reads every value of every row, as a reader that touches each column does.
long Leggi(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw ErroreRuntime(0, q.lastError().text() + QStringLiteral(": ") + sql);
    long valori = 0;
    const int colonne = q.record().count();
    while (q.next()) {
        for (int i = 0; i < colonne; ++i) valori += q.value(i).toString().size();
    }
    return valori;
}

void Scrivi(const QString& file, const QByteArray& byte)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(byte) != byte.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        throw ErroreRuntime(0, QStringLiteral("Scrittura non riuscita: ") + file);
    }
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

// The plain SQL of a job: the same rows read, the same bytes written, one marking statement.
void Sql(const QString& lavoro, DbAzienda& db, const QString& conn, const QStringList& attesi, const QStringList& file,
         const QString& menu)
{
    QSqlDatabase sql = db.Database(conn);
    const Dialetto d = db.DialettoConn(conn);
    const QString dove = QStringLiteral(" Where MovPnTesFatt.Trasferito Is Null And MovPnTesFatt.DataDoc <= ") + Data(d);
    const QString righe = QStringLiteral(" From MovPnDettFatt Inner Join MovPnTesFatt On MovPnTesFatt.Anno = MovPnDettFatt.Anno"
                                         " And MovPnTesFatt.NumReg = MovPnDettFatt.NumReg"
                                         " Left Join PianoConti On MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
                                         " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
                                         " And MovPnDettFatt.ContoPartita = PianoConti.Conto");
    const QString ordineRighe = QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigLiv");
    const QString iva = QStringLiteral("Select MovPnIvaFatt.* From MovPnIvaFatt Inner Join MovPnTesFatt"
                                       " On MovPnTesFatt.Anno = MovPnIvaFatt.Anno And MovPnTesFatt.NumReg = MovPnIvaFatt.NumReg");
    const QString ordineIva = QStringLiteral(" Order By MovPnIvaFatt.Anno, MovPnIvaFatt.NumReg, MovPnIvaFatt.RigaIva");
    QString marca = QStringLiteral("Update MovPnTesFatt Set Trasferito = 'S'") + dove.mid(0).replace(QStringLiteral("MovPnTesFatt."), QString());
    if (lavoro == QLatin1String("trasffat")) {
        const QString fatture = QStringLiteral(" From FatTest Where Trasferito Is Null And Stato Is Not Null And DataDoc <= ") + Data(d);
        QSqlQuery q(sql);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("Select FatTest.*") + fatture + QStringLiteral(" Order By Anno, NumRif"));
        const int colonne = q.record().count();
        while (q.next()) {
            for (int i = 0; i < colonne; ++i) q.value(i).toString();
            scCalcPiedeFat piede;
            piede.osTabTesta = QStringLiteral("FatTest");
            piede.osTabDett = QStringLiteral("FatDett");
            piede.osTabLiv = QStringLiteral("FatLiv");
            piede.osTabSpese = QStringLiteral("FatSpese");
            piede.CalcPiedeFat(int16_t(q.value(QStringLiteral("Anno")).toInt()), int32_t(q.value(QStringLiteral("NumRif")).toInt()),
                               false, -1);
        }
        marca = QStringLiteral("Update FatTest Set Trasferito = 'S'") + fatture.mid(fatture.indexOf(QStringLiteral(" Where")));
    } else if (lavoro == QLatin1String("generico")) {
        Leggi(sql, QStringLiteral("Select MovPnTesFatt.*, Pagamenti.PagTipo From MovPnTesFatt Left Join Pagamenti"
                                  " On MovPnTesFatt.Pagamento = Pagamenti.Pagamento") + dove +
                       QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"));
        Leggi(sql, QStringLiteral("Select MovPnDettFatt.*, PianoConti.*") + righe + dove + ordineRighe);
        Leggi(sql, iva + dove + ordineIva);
    } else if (lavoro == QLatin1String("teamsystem")) {
        const QString causali = QStringLiteral(" Inner Join Causali On MovPnTesFatt.Causale = Causali.Causale");
        const QString vendite = dove + QStringLiteral(" And Causali.TipoCausale = 'V'");
        Leggi(sql, QStringLiteral("Select MovPnTesFatt.*, Causali.* From MovPnTesFatt") + causali + vendite +
                       QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"));
        Leggi(sql, QStringLiteral("Select MovPnDettFatt.*, PianoConti.*") + righe + causali + vendite + ordineRighe);
        Leggi(sql, iva + causali + vendite + ordineIva);
        Leggi(sql, QStringLiteral("Select MovPnTesFatt.PreDoc, MovPnTesFatt.NumDoc, MovPnTesFatt.DataDoc, MovPnDettFatt.*,"
                                  " PianoConti.*") + righe + causali +
                       QStringLiteral(" Where Causali.TipoCausale = 'G' Order By MovPnDettFatt.DareAvere Desc"));
        marca += QStringLiteral(" And Causale In (Select Causale From Causali Where TipoCausale = 'V')");
    } else if (Zucchetti(lavoro)) {
        QString comuni = QStringLiteral("Velmenu.Comuni");
        if (d != Dialetto::Postgres) {
            QSqlQuery attacca(sql);
            if (!attacca.exec(QStringLiteral("ATTACH DATABASE '%1' AS menu").arg(menu))) {
                throw ErroreRuntime(0, attacca.lastError().text());
            }
            comuni = QStringLiteral("menu.Comuni");
        }
        // The columns the records use, as the run reads them.
        const QString causali = QStringLiteral(" Inner Join Causali On MovPnTesFatt.Causale = Causali.Causale");
        const QString vendite = dove + QStringLiteral(" And Causali.TipoReg = 'V'");
        Leggi(sql, QStringLiteral("Select PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto, PianoConti.RagSoc,"
                                  " PianoConti.RagSoc2, PianoConti.Descrizione, PianoConti.StatoGiurid, PianoConti.CodFisc,"
                                  " PianoConti.PartIva, PianoConti.Indirizzo, PianoConti.CAP, PianoConti.Comune, PianoConti.Pr,"
                                  " PianoConti.Localita, PianoConti.Stato, PianoConti.DatNascita, PianoConti.Sesso,"
                                  " PianoConti.OperazRilev, PianoConti.CliForFittizio, PianoConti.BlackList, Stati.Cee,"
                                  " Stati.Iso, Comuni.CodErariale, ComNasc.CodErariale") +
                       righe + causali + QStringLiteral(" Left Join Stati On PianoConti.Stato = Stati.Stato Left Join ") +
                       comuni +
                       QStringLiteral(" On PianoConti.Comune = Comuni.Comune And PianoConti.Pr = Comuni.SiglaProv Left Join ") +
                       comuni +
                       QStringLiteral(" As ComNasc On PianoConti.LocalitaNascita = ComNasc.Comune"
                                      " And PianoConti.PrNascita = ComNasc.SiglaProv") +
                       vendite + QStringLiteral(" And MovPnDettFatt.RigReg = 1 Order By PianoConti.Gruppo, PianoConti.Mastro,"
                                                " PianoConti.Conto"));
        const QString movimenti = QStringLiteral(
            "Select MovPnTesFatt.Anno, MovPnTesFatt.NumReg, MovPnTesFatt.Causale, MovPnTesFatt.PreDoc, MovPnTesFatt.NumProt,"
            " MovPnTesFatt.DataReg, MovPnTesFatt.DataDoc, MovPnTesFatt.DataDocOrig, MovPnTesFatt.Contratto,"
            " MovPnTesFatt.AnnoFat, MovPnTesFatt.NumRifFat, MovPnTesFatt.BlackList, MovPnTesFatt.DescrAgg,"
            " Causali.SegnoPrinc, Causali.SplitPay, MovPnDettFatt.RigReg, MovPnDettFatt.Forzatura, MovPnDettFatt.DareAvere,"
            " MovPnDettFatt.Importo, MovPnDettFatt.Imposta, MovPnDettFatt.Iva, MovPnDettFatt.GruppoPartita,"
            " MovPnDettFatt.MastroPartita, MovPnDettFatt.ContoPartita, PianoConti.Gruppo, PianoConti.Tipo,"
            " PianoConti.PartIva, PianoConti.CodFisc, PianoConti.BeneServizio, PianoConti.CodTrascodifica");
        Leggi(sql, movimenti + QStringLiteral(", LibriIva.Attivita") + righe + causali +
                       QStringLiteral(" Inner Join LibriIva On MovPnTesFatt.PreProt = LibriIva.Pref"
                                      " And Causali.TipoReg = LibriIva.TipoReg And LibriIva.Anno = ") +
                       SqlDialetto::Anno(d, QStringLiteral("MovPnTesFatt.DataReg")) + vendite + ordineRighe);
        Leggi(sql, movimenti + righe + causali + dove + QStringLiteral(" And Causali.TipoReg Is Null") + ordineRighe);
    } else {
        Leggi(sql, QStringLiteral("Select MovPnTesFatt.*, Causali.TipoReg From MovPnTesFatt Left Join Causali"
                                  " On MovPnTesFatt.Causale = Causali.Causale") + dove +
                       QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"));
        Leggi(sql, QStringLiteral("Select MovPnDettFatt.*, PianoConti.*") + righe + dove + ordineRighe);
        Leggi(sql, QStringLiteral("Select PianoConti.* From PianoConti Where Tipo = '3' Order By Gruppo, Mastro, Conto"));
    }
    for (qsizetype i = 0; i < file.size(); ++i) Scrivi(file[i], attesi[i].toLatin1());
    db.BeginTrans(conn);
    db.Execute(conn, marca);
    db.CommitTrans(conn);
}

// One measure, in the child process: prints "ms=... kb=...".
int Misura(const QString& lavoro, const QString& modo, const QString& base, const QString& cartella)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(base);
    MenuProva menu;
    menu.parametri.insert(QStringLiteral("IdAzienda"), QStringLiteral("1"));
    menu.parametri.insert(QStringLiteral("Ditta.Moneta"), QStringLiteral("Euro"));
    ggDb = &db;
    gsNomeConn = conn;
    ggMenuClient = &menu;
    UtilComuni::ImpostaDialetto(db.DialettoConn(conn));
    const ContestoAzienda contesto{&db, conn, db.DialettoConn(conn), &menu};
    AvanzamentoNullo avanzamento;
    const QString file = cartella + u'/' + lavoro + (modo == QLatin1String("sql") ? QStringLiteral("_sql") : QString()) +
                         QStringLiteral("_Movimenti.txt");
    QStringList attesi;
    if (modo == QLatin1String("sql")) {
        for (const QString& f : FileDi(lavoro, cartella + u'/' + lavoro + QStringLiteral("_Movimenti.txt"))) {
            QFile letto(f);
            letto.open(QIODevice::ReadOnly);
            attesi << QString::fromLatin1(letto.readAll());
        }
    }
    QElapsedTimer cronometro;
    cronometro.start();
    if (modo == QLatin1String("sql")) {
        Sql(lavoro, db, conn, attesi, FileDi(lavoro, file), Menu(contesto.dialetto, cartella));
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
    const qint64 ms = cronometro.elapsed();
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    QFile prodotto(FileDi(lavoro, file).first());
    std::printf("ms=%lld kb=%ld byte=%lld\n", static_cast<long long>(ms), uso.ru_maxrss,
                static_cast<long long>(prodotto.size()));
    ggDb = nullptr;
    ggMenuClient = nullptr;
    db.ChiudiConnessione(conn);
    return 0;
}

struct Esito {
    qint64 ms = 0;
    long kb = 0;
    qint64 byte = 0;
};

Esito Figlio(AziendaBench& azienda, const QString& lavoro, const QString& modo, const QString& cartella)
{
    const QString nome = lavoro + u'_' + modo;
    const QString base = azienda.Copia(nome);
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {"--misura", lavoro, modo, base, cartella});
    p.waitForFinished(-1);
    azienda.Rilascia(nome);
    const QString uscita = QString::fromLocal8Bit(p.readAllStandardOutput());
    if (p.exitCode() != 0 || !uscita.startsWith(QStringLiteral("ms="))) {
        throw ErroreRuntime(0, QStringLiteral("%1 %2: %3 %4").arg(lavoro, modo, uscita, QString::fromLocal8Bit(p.readAllStandardError())));
    }
    Esito e;
    for (const QString& parte : uscita.trimmed().split(u' ')) {
        const QString chiave = parte.section(u'=', 0, 0);
        const qint64 valore = parte.section(u'=', 1).toLongLong();
        if (chiave == QLatin1String("ms")) e.ms = valore;
        if (chiave == QLatin1String("kb")) e.kb = long(valore);
        if (chiave == QLatin1String("byte")) e.byte = valore;
    }
    return e;
}

bool Confronta(AziendaBench& azienda, int movimenti, int fatture, const QStringList& lavori)
{
    QElapsedTimer cronometro;
    cronometro.start();
    QTemporaryDir cartella;
    azienda.CreaCon([&](DbAzienda& db, const QString& conn) {
        GeneraAziendaEsportazioni(db, conn, kAnno, fatture, movimenti);
        ScriviComuniMenu(db, conn, Menu(db.DialettoConn(conn), cartella.path()));
    });
    std::printf("%s: azienda di %d movimenti e %d fatture creata in %lld ms\n", qPrintable(azienda.Motore()), movimenti,
                fatture, static_cast<long long>(cronometro.elapsed()));
    bool entro = true;
    for (const QString& lavoro : lavori) {
        const Esito run = Figlio(azienda, lavoro, QStringLiteral("run"), cartella.path());
        const Esito sql = Figlio(azienda, lavoro, QStringLiteral("sql"), cartella.path());
        const double rapporto = double(run.ms) / double(std::max<qint64>(sql.ms, 1));
        std::printf("  %-11s lavoro %7lld ms (%6ld MB)  sql %7lld ms (%6ld MB)  rapporto %.2f  file %lld byte\n",
                    qPrintable(lavoro), static_cast<long long>(run.ms), run.kb / 1024, static_cast<long long>(sql.ms),
                    sql.kb / 1024, rapporto, static_cast<long long>(run.byte));
        std::fflush(stdout);
        entro = entro && rapporto <= 2.0;
    }
    return entro;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments().mid(1);
    try {
        if (argomenti.value(0) == QLatin1String("--misura")) {
            return Misura(argomenti.value(1), argomenti.value(2), argomenti.value(3), argomenti.value(4));
        }
        if (argomenti.size() > 3) {
            std::fprintf(stderr, "uso: bench_exports [movimenti] [fatture] [esportazioni separate da virgole]\n");
            return 2;
        }
        const int movimenti = argomenti.value(0, QStringLiteral("100000")).toInt();
        const int fatture = argomenti.value(1, QStringLiteral("20000")).toInt();
        const QStringList lavori = argomenti.size() > 2 ? argomenti[2].split(u',') : kLavori;
        for (const QString& lavoro : lavori) {
            if (!kLavori.contains(lavoro)) {
                std::fprintf(stderr, "Esportazione sconosciuta: %s (attese: %s)\n", qPrintable(lavoro),
                             qPrintable(kLavori.join(u',')));
                return 2;
            }
        }
        bool entro = Confronta(*AziendaSqlite(), movimenti, fatture, lavori);
        const QString server = qEnvironmentVariable("CARDELLO_ODBC_CONNECT");
        if (!server.isEmpty()) entro = Confronta(*AziendaPostgres(server), movimenti, fatture, lavori) && entro;
        std::printf(entro ? "Ogni esportazione entro 2 volte l'SQL semplice\n" : "Qualche esportazione oltre 2 volte l'SQL semplice\n");
        return 0;
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "Errore %ld: %s\n", e.numero(), qPrintable(e.descrizione()));
        return 1;
    }
}
