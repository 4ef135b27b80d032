// Times each purge on a generated company against the bare DELETE statements
// that remove the same rows, each run on its own fresh copy of the same
// company: the invoices, the DDTs and the received e-invoices of a year. The
// whole run of the job (checks, orphan-row checks over the whole tables, the
// cascade in one transaction) and the bare statements of its tables in one
// transaction, the unit the job commits, run in turn for a few rounds, so
// that a busy moment of the machine weighs on both, and the best time of
// each counts. Every copy must end with the same rows in every table of the
// company. Runs on SQLite, and on PostgreSQL too when CARDELLO_ODBC_CONNECT
// names a server.
//
//   bench_purge [documenti=20000] [giri=3] [--memoria]

#include "bench/argomentibench.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "bench/purge/aziendebench.h"
#include "bench/purge/conteggitabelle.h"
#include "bench/purge/ddtbench.h"
#include "bench/purge/fatturebench.h"
#include "bench/purge/ricevutebench.h"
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

// The times of one kind of run, round by round, and the rows it left.
struct Misura {
    QList<qint64> ms;
    QStringList righe;
    long piccoKb = 0;  // the highest peak memory of the timed parts

    qint64 Migliore() const { return *std::min_element(ms.cbegin(), ms.cend()); }
    QString Tempi() const
    {
        QStringList testi;
        for (const qint64 t : ms) testi.append(QString::number(t));
        return testi.join(u' ');
    }
};

// A purge of the benchmark: the job's run and the tables it empties, each
// with its column of the year, the header first.
struct Cancellazione {
    const char* nome;
    int righe;  // rows per document, header included
    std::function<EsitoCancellazione()> lavoro;
    QList<std::pair<QString, QString>> tabelle;

    QStringList Tabelle() const
    {
        QStringList nomi;
        for (const auto& t : tabelle) nomi.append(t.first);
        return nomi;
    }
};

// The bare statements: every table of the purge by its year, the header last.
QStringList Semplici(const Cancellazione& c)
{
    QStringList istruzioni;
    for (auto it = c.tabelle.crbegin(); it != c.tabelle.crend(); ++it)
        istruzioni.append(QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(it->first, it->second).arg(kAnnoPurge));
    return istruzioni;
}

QList<std::pair<QString, QString>> PerAnno(const QString& colonna, std::initializer_list<const char*> tabelle)
{
    QList<std::pair<QString, QString>> elenco;
    for (const char* t : tabelle) elenco.append({QString::fromLatin1(t), colonna});
    return elenco;
}

QList<Cancellazione> Cancellazioni()
{
    const QHash<int, QString> anno{{110, QString::number(kAnnoPurge)}, {112, QString::number(kAnnoPurge)}};
    const int annoLavoro = kAnnoPurge + 3;
    return {
        {"fatture", 48,
         [=] {
             CancFat::Selezione s;
             s.annoLavoro = annoLavoro;
             s.txt = anno;
             s.optCanc = 0;
             return CancFat().Esegui(s);
         },
         PerAnno(QStringLiteral("Anno"),
                 {"FatTest", "FatDett", "FatSpese", "FatLiv", "FatMatr", "FatDetFe", "FatScadenze", "FatTestFe"})
             + PerAnno(QStringLiteral("FatAnno"), {"FatAccum"})},
        {"ddt", 32,
         [=] {
             CancDdt::Selezione s;
             s.annoLavoro = annoLavoro;
             s.txt = anno;
             return CancDdt().Esegui(s);
         },
         PerAnno(QStringLiteral("Anno"), {"DdtTest", "DdtDett", "DdtSpese", "DdtLiv", "DdtMatr"})},
        {"fatture passive", 15,
         [=] {
             CancFatPass::Selezione s;
             s.annoLavoro = annoLavoro;
             s.txt = anno;
             return CancFatPass().Esegui(s);
         },
         PerAnno(QStringLiteral("XmlAnno"), {"FatXmlTest", "FatXmlDatiGen", "FatXmlDett", "FatXmlIva", "FatXmlPag"})},
    };
}

// Runs `lavoro` with a fresh copy of the company as the company database and
// adds its time and the rows left to `misura`.
void SuCopia(AziendaBench& azienda, const QString& nome, Misura& misura, const std::function<void()>& lavoro)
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
        misura.righe.append(ConteggiTabelle(db, conn));
    }
    db.ChiudiConnessione(conn);
    azienda.Rilascia(nome);
}

void Riporta(const char* nome, const Misura& misura, const Misura& semplici, int documenti)
{
    std::printf("  %-18s %6lld ms  %s  picco %.1f MB  (%s)\n", nome, static_cast<long long>(misura.Migliore()),
                qPrintable(TestoRapporto(misura.Migliore() / 1000.0, semplici.Migliore() / 1000.0, documenti)),
                misura.piccoKb / 1024.0, qPrintable(misura.Tempi()));
}

// The counts of the purge's own tables within the counts of every table.
QString Proprie(const QString& conteggi, const QStringList& tabelle)
{
    QStringList proprie;
    for (const QString& voce : conteggi.split(u' ')) {
        for (const QString& t : tabelle)
            if (voce.startsWith(t.toLower() + u'=')) proprie.append(voce);
    }
    return proprie.join(u' ');
}

// The entries of `righe` that differ from `attese`.
QString Differenze(const QString& righe, const QString& attese)
{
    const QStringList voci = righe.split(u' ');
    const QStringList vociAttese = attese.split(u' ');
    QStringList diverse;
    for (const QString& v : voci)
        if (!vociAttese.contains(v)) diverse.append(v);
    return diverse.join(u' ');
}

bool Confronta(AziendaBench& azienda, const Cancellazione& c, int documenti, int giri)
{
    Misura lavoro;
    Misura semplici;
    const QStringList istruzioni = Semplici(c);
    for (int giro = 0; giro < giri; ++giro) {
        SuCopia(azienda, QStringLiteral("lavoro"), lavoro, [&] {
            if (c.lavoro() != EsitoCancellazione::Terminata)
                throw ErroreRuntime(0, QStringLiteral("la cancellazione non è terminata"));
        });
        SuCopia(azienda, QStringLiteral("semplici"), semplici, [&] { EseguiInTransazione(istruzioni); });
    }
    std::printf("%s: cancellazione di %d %s (%d righe ciascuno), il migliore di %d giri\n",
                qPrintable(azienda.Motore()), documenti, c.nome, c.righe, giri);
    Riporta("lavoro completo:", lavoro, semplici, documenti);
    Riporta("DELETE semplici:", semplici, semplici, documenti);
    const QString attese = semplici.righe.first();
    bool uguali = true;
    for (const Misura* m : {&lavoro, &semplici}) {
        for (const QString& righe : m->righe) {
            if (righe == attese) continue;
            std::printf("  RIGHE DIVERSE: %s invece di %s\n", qPrintable(Differenze(righe, attese)),
                        qPrintable(Differenze(attese, righe)));
            uguali = false;
        }
    }
    if (uguali) {
        std::printf("  righe rimaste, uguali in ogni copia e in ognuna delle %lld tabelle: %s\n",
                    static_cast<long long>(attese.count(u'=')), qPrintable(Proprie(attese, c.Tabelle())));
    }
    return uguali;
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
                                                "le DELETE semplici delle stesse righe. Con CARDELLO_ODBC_CONNECT "
                                                "anche su PostgreSQL.",
                                                {"documenti", "giri"}, argomenti))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int documenti = static_cast<int>(argomenti[0]);
    const int giri = static_cast<int>(argomenti[1]);
    Conferma conferma;
    ImpostaServizioMessaggi(&conferma);
    bool riuscito = true;
    try {
        riuscito = ConfrontaSu(*AziendaSqlite(), documenti, giri);
        const QString server = qEnvironmentVariable("CARDELLO_ODBC_CONNECT");
        if (!server.isEmpty()) riuscito = ConfrontaSu(*AziendaPostgres(server), documenti, giri) && riuscito;
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "Errore(%ld): %s\n", e.numero(), qPrintable(e.descrizione()));
        riuscito = false;
    }
    ImpostaServizioMessaggi(nullptr);
    return riuscito ? 0 : 1;
}
