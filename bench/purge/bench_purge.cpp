// Times each purge on a generated company against the bare DELETE statements
// that remove the same rows, each run on its own fresh copy of the same
// company: the invoices, the DDTs and the received e-invoices of a year, and
// the posted invoices and invoiced DDTs of that year, which leave out the one
// in ten only printed (the statements of the job then go by the keys of the
// chosen documents, the bare ones by those of the chosen headers). The
// whole run of the job (checks, orphan-row checks over the whole tables, the
// cascade in one transaction) and the bare statements of its tables in one
// transaction, the unit the job commits, run in turn for a few rounds, so
// that a busy moment of the machine weighs on both; the round where the job
// took longest against the bare statements counts. Every copy must end with
// the contents of the job's first copy in every table of the company
// (bench/improntetabelle.h), read after the timed part: a table that differs
// is printed and ends the bench with 1; the test hook (--guasto-di-prova)
// deletes one row the purge left from the job's first copy, which must end
// it so. Runs on SQLite, and on PostgreSQL too when CARDELLO_ODBC_CONNECT
// names a server.
//
//   bench_purge [documenti=20000] [giri=3] [--memoria] [--guasto-di-prova]

#include "bench/argomentibench.h"
#include "bench/improntetabelle.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "bench/purge/aziendebench.h"
#include "bench/purge/ddtbench.h"
#include "bench/purge/fatturebench.h"
#include "bench/purge/ricevutebench.h"
#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "frame/messages/servizio_messaggi.h"
#include "jobs/purge/run/cancddt.h"
#include "jobs/purge/run/cancfat.h"
#include "jobs/purge/run/cancfatpass.h"
#include "jobs/purge/run/eseguiintransazione.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"
#include "tests/support/aziendainstallata.h"
#include "tools/demogen/generatore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

constexpr int kAnnoPurge = 2023;

// Confirms every question, as the user who starts the purge would.
class Conferma : public ServizioMessaggi {
public:
    int MostraMsgCom(const RichiestaMsgCom&) override { return 1; }
    int MostraMsgBox(const QString&, int, int, const QString&) override { return RispOk; }
    QString MostraInputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString MostraSceltaCartella(const QString&) override { return {}; }
};

// The times of one kind of run, round by round.
struct Misura {
    QList<qint64> ms;
    long piccoKb = 0;  // the highest peak memory of the timed parts

    QList<double> Secondi() const
    {
        QList<double> secondi;
        for (const qint64 t : ms) secondi.append(t / 1000.0);
        return secondi;
    }
    QString Tempi() const
    {
        QStringList testi;
        for (const qint64 t : ms) testi.append(QString::number(t));
        return testi.join(u' ');
    }
};

// A table a purge empties, with its columns of the document's year and number.
struct TabellaPurge {
    QString tabella;
    QString anno;
    QString numero;
};

// A purge of the benchmark: the job's run and the tables it empties, the
// header first (the test hook deletes a row of the second); `scelta`: the
// condition on the header that leaves some documents of the year out (none:
// it takes every document of the year).
struct Cancellazione {
    const char* nome;
    int righe;  // rows per document, header included
    std::function<EsitoCancellazione()> lavoro;
    QList<TabellaPurge> tabelle;
    QString scelta = {};

    QStringList Tabelle() const
    {
        QStringList nomi;
        for (const auto& t : tabelle) nomi.append(t.tabella);
        return nomi;
    }
};

// The bare statements, the header last: every table by its year when the
// purge takes every document of the year; otherwise each table by the keys
// of the chosen headers, joined by the server on PostgreSQL and looked up in
// the table's index on SQLite, then the chosen headers.
QStringList Semplici(const Cancellazione& c, Dialetto dialetto)
{
    const TabellaPurge& testata = c.tabelle.first();
    const QString anno = QString::number(kAnnoPurge);
    QStringList istruzioni;
    for (auto it = c.tabelle.crbegin(); it != c.tabelle.crend(); ++it) {
        const TabellaPurge& t = *it;
        if (c.scelta.isEmpty() || &t == &testata) {
            QString istruzione = QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(t.tabella, t.anno, anno);
            if (!c.scelta.isEmpty()) istruzione += QStringLiteral(" AND ") + c.scelta;
            istruzioni.append(istruzione);
        } else if (dialetto == Dialetto::Postgres) {
            istruzioni.append(
                QStringLiteral("DELETE FROM %1 USING %2 WHERE %2.%3 = %1.%4 AND %2.%5 = %1.%6"
                               " AND %2.%3 = %7 AND %8")
                    .arg(t.tabella, testata.tabella, testata.anno, t.anno, testata.numero, t.numero, anno, c.scelta));
        } else {
            istruzioni.append(
                QStringLiteral("DELETE FROM %1 WHERE %2 = %3 AND %4 IN (SELECT %5 FROM %6 WHERE %7 = %3 AND %8)")
                    .arg(t.tabella, t.anno, anno, t.numero, testata.numero, testata.tabella, testata.anno, c.scelta));
        }
    }
    return istruzioni;
}

QList<TabellaPurge> PerAnno(const QString& anno, const QString& numero, std::initializer_list<const char*> tabelle)
{
    QList<TabellaPurge> elenco;
    for (const char* t : tabelle) elenco.append({QString::fromLatin1(t), anno, numero});
    return elenco;
}

QList<Cancellazione> Cancellazioni()
{
    const QHash<int, QString> anno{{110, QString::number(kAnnoPurge)}, {112, QString::number(kAnnoPurge)}};
    const int annoLavoro = kAnnoPurge + 3;
    const auto fatture = [=](int optCanc) {
        return [=] {
            CancFat::Selezione s;
            s.annoLavoro = annoLavoro;
            s.txt = anno;
            s.optCanc = optCanc;
            return CancFat(ContestoAzienda::Corrente()).Esegui(s);
        };
    };
    const auto ddt = [=](bool cheTutti) {
        return [=] {
            CancDdt::Selezione s;
            s.annoLavoro = annoLavoro;
            s.txt = anno;
            s.cheTutti = cheTutti;
            return CancDdt(ContestoAzienda::Corrente()).Esegui(s);
        };
    };
    const QString a = QStringLiteral("Anno");
    const QString n = QStringLiteral("NumRif");
    const QList<TabellaPurge> tabelleFatture =
        PerAnno(a, n, {"FatTest", "FatDett", "FatSpese", "FatLiv", "FatMatr", "FatDetFe", "FatScadenze", "FatTestFe"})
        + PerAnno(QStringLiteral("FatAnno"), QStringLiteral("FatNumRif"), {"FatAccum"});
    const QList<TabellaPurge> tabelleDdt = PerAnno(a, n, {"DdtTest", "DdtDett", "DdtSpese", "DdtLiv", "DdtMatr"});
    return {
        {"fatture", 48, fatture(0), tabelleFatture},
        {"fatture contabilizzate", 48, fatture(1), tabelleFatture, QStringLiteral("FatTest.Stato = 'C'")},
        {"ddt", 32, ddt(true), tabelleDdt},
        {"ddt fatturati", 32, ddt(false), tabelleDdt, QStringLiteral("DdtTest.Stato = 'E'")},
        {"fatture passive", 15,
         [=] {
             CancFatPass::Selezione s;
             s.annoLavoro = annoLavoro;
             s.txt = anno;
             return CancFatPass(ContestoAzienda::Corrente()).Esegui(s);
         },
         PerAnno(QStringLiteral("XmlAnno"), QStringLiteral("XmlNumRif"),
                 {"FatXmlTest", "FatXmlDatiGen", "FatXmlDett", "FatXmlIva", "FatXmlPag"})},
    };
}

// Runs `lavoro` with a fresh copy of the company as the company database and
// adds its time to `misura`; then `confronta` reads the copy's contents.
void SuCopia(AziendaBench& azienda, const QString& nome, Misura& misura, const std::function<void()>& lavoro,
             const std::function<void(DbAzienda&, const QString&)>& confronta)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(azienda.Copia(nome));
    {
        const AziendaInstallata installata(db, conn);
        const PiccoMemoria picco;
        QElapsedTimer cronometro;
        cronometro.start();
        lavoro();
        misura.ms.append(cronometro.elapsed());
        misura.piccoKb = std::max(misura.piccoKb, picco.PiccoKb());
        confronta(db, conn);
    }
    db.ChiudiConnessione(conn);
    azienda.Rilascia(nome);
}

// The time of round `giro` and its ratio to the bare statements of that round.
void Riporta(const char* nome, const Misura& misura, const Misura& semplici, qsizetype giro, int documenti)
{
    std::printf("  %-18s %6lld ms  %s  picco %.1f MB  (%s)\n", nome, static_cast<long long>(misura.ms[giro]),
                qPrintable(TestoRapporto(misura.ms[giro] / 1000.0, semplici.ms[giro] / 1000.0, documenti)),
                misura.piccoKb / 1024.0, qPrintable(misura.Tempi()));
}

// The rows left in the purge's own tables, as "table=count".
QString Proprie(const ImpronteTabelle& impronte, const QStringList& tabelle)
{
    QStringList proprie;
    for (const ImpronteTabelle::Tabella& t : impronte.Tabelle()) {
        if (tabelle.contains(t.nome, Qt::CaseInsensitive))
            proprie.append(t.nome.toLower() + u'=' + QString::number(t.righe));
    }
    return proprie.join(u' ');
}

bool Confronta(AziendaBench& azienda, const Cancellazione& c, int documenti, int giri)
{
    Misura lavoro;
    Misura semplici;
    const QStringList istruzioni = Semplici(c, azienda.DialettoAzienda());
    // Every copy holds, after its run, the contents of the job's first copy.
    ConfrontoCopie contenuti(QStringLiteral("lavoro del primo giro"));
    const auto confronta = [&](const QString& cosa, bool guasta) {
        return [&, cosa, guasta](DbAzienda& db, const QString& conn) {
            // The test hook deletes one row too many from the job's first
            // copy, the reference: every later copy then differs from it.
            if (guasta) EliminaRigaDiProva(db, conn, c.tabelle[1].tabella, QStringLiteral("1 = 1"));
            contenuti.Confronta(QStringLiteral("%1, %2").arg(QLatin1String(c.nome), cosa), db, conn);
        };
    };
    for (int giro = 0; giro < giri; ++giro) {
        SuCopia(
            azienda, QStringLiteral("lavoro"), lavoro,
            [&] {
                if (c.lavoro() != EsitoCancellazione::Terminata)
                    throw ErroreRuntime(0, QStringLiteral("la cancellazione non è terminata"));
            },
            confronta(QStringLiteral("lavoro, giro %1").arg(giro + 1), giro == 0));
        SuCopia(
            azienda, QStringLiteral("semplici"), semplici,
            [&] { EseguiInTransazione(ContestoAzienda::Corrente(), istruzioni); },
            confronta(QStringLiteral("DELETE semplici, giro %1").arg(giro + 1), false));
    }
    // The condition leaves out the one in ten headers that are only printed.
    const int scelti = c.scelta.isEmpty() ? documenti : documenti - documenti / 10;
    const qsizetype peggiore = GiroPeggiore(lavoro.Secondi(), semplici.Secondi());
    std::printf("%s: cancellazione di %d %s di %d (%d righe ciascuno), il giro peggiore di %d (il %lld°)\n",
                qPrintable(azienda.Motore()), scelti, c.nome, documenti, c.righe, giri,
                static_cast<long long>(peggiore + 1));
    Riporta("lavoro completo:", lavoro, semplici, peggiore, scelti);
    Riporta("DELETE semplici:", semplici, semplici, peggiore, scelti);
    if (contenuti.Uguali()) {
        std::printf("  contenuto uguale in ogni copia e in ognuna delle %lld tabelle; righe rimaste: %s\n",
                    static_cast<long long>(contenuti.Riferimento().Tabelle().size()),
                    qPrintable(Proprie(contenuti.Riferimento(), c.Tabelle())));
    } else {
        std::printf("  CONTENUTO DIVERSO, vedi sopra\n");
    }
    return contenuti.Uguali();
}

bool ConfrontaSu(AziendaBench& azienda, int documenti, int giri)
{
    azienda.CreaCon([documenti](DbAzienda& db, const QString& conn) {
        {
            QSqlDatabase sql = db.Database(conn);
            OpzioniDemo opzioni;
            opzioni.documenti = 2000;
            opzioni.anno = kAnnoPurge + 2;
            GeneraAziendaDemo(sql, db.DialettoConn(conn), opzioni);
        }
        ScriviFattureBench(db, conn, kAnnoPurge, documenti);
        ScriviDdtBench(db, conn, kAnnoPurge, documenti);
        ScriviRicevuteBench(db, conn, kAnnoPurge, documenti);
        // A live company on the server has been vacuumed by the autovacuum
        // since its rows were written: its index-only scans see every page visible.
        if (db.DialettoConn(conn) == Dialetto::Postgres) db.Execute(conn, QStringLiteral("VACUUM"));
    });
    bool riuscito = true;
    for (const Cancellazione& c : Cancellazioni()) riuscito = Confronta(azienda, c, documenti, giri) && riuscito;
    return riuscito;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{20000, kGiriBench};
    if (const auto uscita = LeggiArgomentiBench(argc, argv,
                                                "Cancellazione di fatture, DDT e fatture passive di un anno contro "
                                                "le DELETE semplici delle stesse righe.",
                                                {"documenti", "giri"}, argomenti, MotoriBench::SqliteEPostgres, 0,
                                                "elimina una riga di dettaglio rimasta dopo la cancellazione"))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int documenti = static_cast<int>(argomenti[0]);
    const int giri = static_cast<int>(argomenti[1]);
    Conferma conferma;
    ImpostaServizioMessaggi(&conferma);
    bool riuscito = true;
    try {
        if (SuSqliteBench()) riuscito = ConfrontaSu(*AziendaSqlite(), documenti, giri);
        const QString server = ServerBench();
        if (!server.isEmpty()) riuscito = ConfrontaSu(*AziendaPostgres(server), documenti, giri) && riuscito;
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "Errore(%ld): %s\n", e.numero(), qPrintable(e.descrizione()));
        riuscito = false;
    }
    ImpostaServizioMessaggi(nullptr);
    return riuscito ? 0 : 1;
}
