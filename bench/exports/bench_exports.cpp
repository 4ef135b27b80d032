// Times each export's first extraction on the generated export company
// (bench/exports/generaesportazioni.h) against plain SQL that reads the same
// rows and columns with one ordered query per table (by index, see
// LetturaSemplice), writes the same bytes and marks with one statement; the invoice transfer against plain SQL plus the
// same footer calls, a page of 500 invoices at a time. Every measure runs in a process of its own on a fresh copy of
// the company, so that its peak memory is its own. Prints both times, the ratio, the peaks and the documents a second
// (invoices for the transfer, movements for the others). Runs on SQLite, and
// on PostgreSQL too when CARDELLO_ODBC_CONNECT names a server: then each job's
// documents a second on PostgreSQL as a fraction of those on SQLite (the
// target is at least a quarter).
//
// The generic export is timed again with its plain SQL on a company of
// twice the movements, and the growth of both times printed.
//
//   bench_exports [movimenti=100000] [fatture=20000] [lavori=all of them, "," between]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/exports/generaesportazioni.h"
#include "bench/exports/misuraprocesso.h"
#include "bench/misurabench.h"
#include "bench/purge/aziendebench.h"
#include "engines/footer/sccalcpiedefat.h"
#include "frame/core/famigliadocumento.h"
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

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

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

// Copies the file `origine` into `destinazione` a block at a time and syncs
// it: only the block in hand is held.
void CopiaFile(const QString& origine, const QString& destinazione)
{
    QFile da(origine);
    QFile a(destinazione);
    if (!da.open(QIODevice::ReadOnly) || !a.open(QIODevice::WriteOnly)) {
        throw ErroreRuntime(0, QStringLiteral("Copia non riuscita: ") + destinazione);
    }
    QByteArray blocco(1 << 16, Qt::Uninitialized);
    for (qint64 letti; (letti = da.read(blocco.data(), blocco.size())) > 0;) {
        if (a.write(blocco.constData(), letti) != letti) {
            throw ErroreRuntime(0, QStringLiteral("Scrittura non riuscita: ") + destinazione);
        }
    }
    if (!da.atEnd() || !a.flush() || ::fsync(a.handle()) != 0) {
        throw ErroreRuntime(0, QStringLiteral("Scrittura non riuscita: ") + destinazione);
    }
}

// The plain SQL of a job: the same rows read, the same bytes written, one
// marking statement. The bytes are `attesi` or, when `origini` name the run's
// files, theirs copied a block at a time.
void Sql(const QString& lavoro, const ContestoAzienda& contesto, const QStringList& attesi, const QStringList& origini,
         const QStringList& file, const QString& menu)
{
    DbAzienda& db = *contesto.db;
    const QString& conn = contesto.connessione;
    QSqlDatabase sql = db.Database(conn);
    const Dialetto d = db.DialettoConn(conn);
    const QString dove =
        QStringLiteral(" Where MovPnTesFatt.Trasferito Is Null And MovPnTesFatt.DataDoc <= ") + Data(d);
    const QString righe = QStringLiteral(
        " From MovPnDettFatt Inner Join MovPnTesFatt On MovPnTesFatt.Anno = MovPnDettFatt.Anno"
        " And MovPnTesFatt.NumReg = MovPnDettFatt.NumReg"
        " Left Join PianoConti On MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
        " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
        " And MovPnDettFatt.ContoPartita = PianoConti.Conto");
    const QString ordineRighe =
        QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigLiv");
    const QString iva = QStringLiteral(
        "Select MovPnIvaFatt.* From MovPnIvaFatt Inner Join MovPnTesFatt"
        " On MovPnTesFatt.Anno = MovPnIvaFatt.Anno And MovPnTesFatt.NumReg = MovPnIvaFatt.NumReg");
    const QString ordineIva = QStringLiteral(" Order By MovPnIvaFatt.Anno, MovPnIvaFatt.NumReg, MovPnIvaFatt.RigaIva");
    QString marca = QStringLiteral("Update MovPnTesFatt Set Trasferito = 'S'")
                    + dove.mid(0).replace(QStringLiteral("MovPnTesFatt."), QString());
    if (lavoro == QLatin1String("trasffat")) {
        const QString fatture =
            QStringLiteral(" From FatTest Where Trasferito Is Null And Stato Is Not Null And DataDoc <= ") + Data(d);
        // The footers a page of invoices at a time, as the footer engine reads them best.
        QSqlQuery q(sql);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("Select FatTest.*") + fatture + QStringLiteral(" Order By Anno, NumRif"));
        const int colonne = q.record().count();
        const int anno = q.record().indexOf(QStringLiteral("Anno"));
        const int numRif = q.record().indexOf(QStringLiteral("NumRif"));
        LetturaSemplice lettura(q);
        scCalcPiedeFat piede(contesto);
        piede.ImpostaTabelle(FamigliaDocumento::Fatture());
        for (bool altre = true; altre;) {
            std::vector<std::pair<int16_t, int32_t>> pagina;
            while (pagina.size() < 500 && (altre = lettura.Avanza())) {
                for (int i = 0; i < colonne; ++i) lettura.Valore(i).toString();
                pagina.emplace_back(int16_t(lettura.Valore(anno).toInt()), int32_t(lettura.Valore(numRif).toInt()));
            }
            piede.LeggiPagina(pagina);
            for (const auto& [a, n] : pagina) piede.CalcPiedeFat(a, n, false, -1);
        }
        marca = QStringLiteral("Update FatTest Set Trasferito = 'S'")
                + fatture.mid(fatture.indexOf(QStringLiteral(" Where")));
    } else if (lavoro == QLatin1String("generico")) {
        // The credit rows of the movements linked to an invoice, summed per invoice, and the master tables
        // of the codes file.
        LeggiRighe(sql, QStringLiteral("Select MovPnTesFatt.Anno, MovPnTesFatt.AnnoFat, MovPnTesFatt.NumRifFat,"
                                       " Sum(MovPnDettFatt.ImportoMon), Sum(MovPnDettFatt.Importo) From MovPnTesFatt"
                                       " Inner Join MovPnDettFatt On MovPnDettFatt.Anno = MovPnTesFatt.Anno"
                                       " And MovPnDettFatt.NumReg = MovPnTesFatt.NumReg"
                                       " Where MovPnTesFatt.NumRifFat <> 0 And MovPnDettFatt.DareAvere = 'A'"
                                       " Group By MovPnTesFatt.Anno, MovPnTesFatt.AnnoFat, MovPnTesFatt.NumRifFat"));
        for (const char* tabella :
             {"PianoConti Order By Gruppo, Mastro, Conto", "Causali Order By Causale", "Monete Order By Moneta",
              "CentriDiCosto Order By CentroDiCosto", "Banche Order By Banca", "Pagamenti Order By Pagamento",
              "PagTipi Order By PagTipo", "TabIva Order By Iva"}) {
            LeggiRighe(sql, QStringLiteral("Select * From ") + QLatin1String(tabella));
        }
        LeggiRighe(sql, QStringLiteral("Select MovPnTesFatt.*, Pagamenti.PagTipo From MovPnTesFatt Left Join Pagamenti"
                                       " On MovPnTesFatt.Pagamento = Pagamenti.Pagamento")
                            + dove + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"));
        LeggiRighe(sql, QStringLiteral("Select MovPnDettFatt.*, PianoConti.Gruppo, PianoConti.Tipo, PianoConti.CDC,"
                                       " PianoConti.Moneta, PianoConti.Banca, PianoConti.Pagamento")
                            + righe + dove + ordineRighe);
        LeggiRighe(sql, iva + dove + ordineIva);
    } else if (lavoro == QLatin1String("teamsystem")) {
        const QString causali = QStringLiteral(" Inner Join Causali On MovPnTesFatt.Causale = Causali.Causale");
        const QString vendite = dove + QStringLiteral(" And Causali.TipoCausale = 'V'");
        LeggiRighe(sql, QStringLiteral("Select MovPnTesFatt.*, Causali.* From MovPnTesFatt") + causali + vendite
                            + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"));
        LeggiRighe(
            sql,
            QStringLiteral("Select MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.GruppoPartita,"
                           " MovPnDettFatt.MastroPartita, MovPnDettFatt.ContoPartita, MovPnDettFatt.Importo,"
                           " MovPnDettFatt.Forzatura, PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto,"
                           " PianoConti.CodTrascodifica, PianoConti.StatoGiurid, PianoConti.RagSoc, PianoConti.RagSoc2,"
                           " PianoConti.Descrizione, PianoConti.Indirizzo, PianoConti.CAP, PianoConti.Localita,"
                           " PianoConti.Pr, PianoConti.CodFisc, PianoConti.PartIva, PianoConti.Telefono")
                + righe + causali + vendite + ordineRighe);
        LeggiRighe(sql, iva + causali + vendite + ordineIva);
        LeggiRighe(sql, QStringLiteral(
                            "Select MovPnTesFatt.PreDoc, MovPnTesFatt.NumDoc, MovPnTesFatt.DataDoc, MovPnDettFatt.*,"
                            " PianoConti.*")
                            + righe + causali
                            + QStringLiteral(" Where Causali.TipoCausale = 'G' Order By MovPnDettFatt.DareAvere Desc"));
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
        LeggiRighe(
            sql, QStringLiteral(
                     "Select PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto, PianoConti.RagSoc,"
                     " PianoConti.RagSoc2, PianoConti.Descrizione, PianoConti.StatoGiurid, PianoConti.CodFisc,"
                     " PianoConti.PartIva, PianoConti.Indirizzo, PianoConti.CAP, PianoConti.Comune, PianoConti.Pr,"
                     " PianoConti.Localita, PianoConti.Stato, PianoConti.DatNascita, PianoConti.Sesso,"
                     " PianoConti.OperazRilev, PianoConti.CliForFittizio, PianoConti.BlackList, Stati.Cee,"
                     " Stati.Iso, Comuni.CodErariale, ComNasc.CodErariale")
                     + righe + causali + QStringLiteral(" Left Join Stati On PianoConti.Stato = Stati.Stato Left Join ")
                     + comuni
                     + QStringLiteral(
                         " On PianoConti.Comune = Comuni.Comune And PianoConti.Pr = Comuni.SiglaProv Left Join ")
                     + comuni
                     + QStringLiteral(" As ComNasc On PianoConti.LocalitaNascita = ComNasc.Comune"
                                      " And PianoConti.PrNascita = ComNasc.SiglaProv")
                     + vendite
                     + QStringLiteral(" And MovPnDettFatt.RigReg = 1 Order By PianoConti.Gruppo, PianoConti.Mastro,"
                                      " PianoConti.Conto"));
        const QString movimenti = QStringLiteral(
            "Select MovPnTesFatt.Anno, MovPnTesFatt.NumReg, MovPnTesFatt.Causale, MovPnTesFatt.PreDoc, "
            "MovPnTesFatt.NumProt,"
            " MovPnTesFatt.DataReg, MovPnTesFatt.DataDoc, MovPnTesFatt.DataDocOrig, MovPnTesFatt.Contratto,"
            " MovPnTesFatt.AnnoFat, MovPnTesFatt.NumRifFat, MovPnTesFatt.BlackList, MovPnTesFatt.DescrAgg,"
            " Causali.SegnoPrinc, Causali.SplitPay, MovPnDettFatt.RigReg, MovPnDettFatt.Forzatura, "
            "MovPnDettFatt.DareAvere,"
            " MovPnDettFatt.Importo, MovPnDettFatt.Imposta, MovPnDettFatt.Iva, MovPnDettFatt.GruppoPartita,"
            " MovPnDettFatt.MastroPartita, MovPnDettFatt.ContoPartita, PianoConti.Gruppo, PianoConti.Tipo,"
            " PianoConti.PartIva, PianoConti.CodFisc, PianoConti.BeneServizio, PianoConti.CodTrascodifica");
        LeggiRighe(sql, movimenti + QStringLiteral(", LibriIva.Attivita") + righe + causali
                            + QStringLiteral(" Inner Join LibriIva On MovPnTesFatt.PreProt = LibriIva.Pref"
                                             " And Causali.TipoReg = LibriIva.TipoReg And LibriIva.Anno = ")
                            + SqlDialetto::Anno(d, QStringLiteral("MovPnTesFatt.DataReg")) + vendite + ordineRighe);
        LeggiRighe(sql,
                   movimenti + righe + causali + dove + QStringLiteral(" And Causali.TipoReg Is Null") + ordineRighe);
    } else {
        LeggiRighe(sql, QStringLiteral("Select MovPnTesFatt.*, Causali.TipoReg From MovPnTesFatt Left Join Causali"
                                       " On MovPnTesFatt.Causale = Causali.Causale")
                            + dove + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"));
        LeggiRighe(sql,
                   QStringLiteral(
                       "Select MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.GruppoPartita,"
                       " MovPnDettFatt.MastroPartita, MovPnDettFatt.ContoPartita, MovPnDettFatt.DareAvere,"
                       " MovPnDettFatt.Importo, MovPnDettFatt.Iva, MovPnDettFatt.Imposta, MovPnDettFatt.Forzatura,"
                       " MovPnDettFatt.DescrAgg, MovPnDettFatt.DataCompDa, MovPnDettFatt.DataCompA, PianoConti.Gruppo,"
                       " PianoConti.Tipo, PianoConti.CodTrascodifica")
                       + righe + dove + ordineRighe);
        LeggiRighe(
            sql, QStringLiteral("Select PianoConti.* From PianoConti Where Tipo = '3' Order By Gruppo, Mastro, Conto"));
    }
    for (qsizetype i = 0; i < file.size(); ++i) {
        if (origini.isEmpty())
            ScriviFile(file[i], attesi[i].toLatin1());
        else
            CopiaFile(origini[i], file[i]);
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
    const QString file = cartella + u'/' + lavoro + (modo == QLatin1String("sql") ? QStringLiteral("_sql") : QString())
                         + QStringLiteral("_Movimenti.txt");
    // The generic export's plain side copies the run's files a block at a
    // time, holding no more of them than the run, which writes as it reads;
    // the others' hold the bytes from the start.
    const QStringList daRun = FileDi(lavoro, cartella + u'/' + lavoro + QStringLiteral("_Movimenti.txt"));
    QStringList attesi;
    QStringList origini;
    if (modo == QLatin1String("sql") && lavoro == QLatin1String("generico")) {
        origini = daRun;
    } else if (modo == QLatin1String("sql")) {
        for (const QString& f : daRun) attesi << QString::fromLatin1(LeggiFile(f));
    }
    const PiccoMemoria picco;
    const double cpu = TempoCpu();
    QElapsedTimer cronometro;
    cronometro.start();
    if (modo == QLatin1String("sql")) {
        Sql(lavoro, contesto, attesi, origini, FileDi(lavoro, file), Menu(contesto.dialetto, cartella));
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
        const QString file = FileDi(lavoro, cartella.path() + u'/' + lavoro + QStringLiteral("_Movimenti.txt")).first();
        std::printf("  %s: %lld byte\n", qPrintable(QFileInfo(file).fileName()),
                    static_cast<long long>(QFileInfo(file).size()));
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
        Misura, Confronta);
}
