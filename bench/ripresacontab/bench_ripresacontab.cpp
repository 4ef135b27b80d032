// Times the ledger recovery on generated SQLite companies:
//
// - postings interrupted after their transit entry (journal phase "2",
//   mode "D"), each resumed through the recovery's step as the dialog runs
//   it, against the plain SQL of the ledger bench that writes the same
//   ledger rows, progressives and open items with the same commits (the
//   whole transfer in the first invoice's transaction, each registration a
//   savepoint of it), then reads each invoice's footer rows and marks it
//   posted and deletes its journal row in one transaction; at two sizes,
//   for the memory;
// - the release of interrupted postings on a company with that many transit
//   rows, and half as many, through the step, against its bare deletes in
//   one transaction per released posting.
//
// The plain statements of this bench are prepared once and bound. Each side
// runs three times in turn on fresh copies; prints the times of every round
// with their ratio, then those of the round where the steps took longest
// against the plain SQL, the jobs a second and the peak memory of each side
// in that round. Every copy, of the steps and of the plain SQL, must end
// with the contents of the steps' first copy in every table
// (bench/improntetabelle.h), read after the timed part, and the steps must
// leave no journal or transit row: a difference is printed and ends the bench
// with 1. "--guasto-di-prova" spoils an amount of a ledger row the resumed
// postings wrote, which the comparison must find.
//
//   bench_ripresacontab [postings (1000)] [transit rows (200000)] [--memoria] [--guasto-di-prova]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/footer/letturepiede.h"
#include "bench/improntetabelle.h"
#include "bench/ledger/trasferimentosql.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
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
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>

namespace {

constexpr int kAnno = 2026;
// Interrupted postings released per timed run.
constexpr int kRilasci = 200;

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

// The time of a side in one round, with its processor time and peak memory.
struct Tempo {
    double secondi = 0;
    double cpu = 0;
    QString memoria;
};

// The rounds of one side.
using Giri = QList<Tempo>;

// Times `lavoro` on the copy `c`, runs `dopo` (the test hook), then compares
// what the copy holds with the first copy of the measure (`cosa` names this
// one), or takes it as that first copy.
void Cronometra(Giri& giri, Copia& c, ConfrontoCopie& contenuti, const QString& cosa,
                const std::function<void()>& lavoro, const std::function<void()>& dopo = {})
{
    PiccoMemoria picco;
    const double cpu = TempoCpu();
    QElapsedTimer t;
    t.start();
    lavoro();
    const double secondi = t.elapsed() / 1000.0;
    giri.append({secondi, TempoCpu() - cpu, picco.Testo()});
    if (dopo) dopo();
    contenuti.Confronta(cosa, c.db, c.conn);
}

QList<double> Secondi(const Giri& giri)
{
    QList<double> secondi;
    for (const Tempo& t : giri) secondi.append(t.secondi);
    return secondi;
}

// Prints every round, then the round where the steps took longest against
// the plain SQL, and whether every copy held the contents of the first.
void Stampa(const QString& cosa, int lavori, const Giri& giriPassi, const Giri& giriSql,
            const ConfrontoCopie& contenuti)
{
    const qsizetype giro = GiroPeggiore(Secondi(giriPassi), Secondi(giriSql));
    const Tempo& passi = giriPassi[giro];
    const Tempo& sql = giriSql[giro];
    QStringList rapporti;
    for (qsizetype g = 0; g < giriPassi.size(); ++g) {
        const Tempo& p = giriPassi[g];
        const Tempo& s = giriSql[g];
        rapporti.append(QString::number(p.secondi / std::max(s.secondi, 0.001), 'f', 2));
        std::printf("%s, giro %lld: passi %.2f s (cpu %.2f s), SQL %.2f s (cpu %.2f s), rapporto %s (cpu %.2f)\n",
                    qPrintable(cosa), static_cast<long long>(g + 1), p.secondi, p.cpu, s.secondi, s.cpu,
                    qPrintable(rapporti.last()), s.cpu > 0 ? p.cpu / s.cpu : 0.0);
    }
    std::printf(
        "%s, il giro peggiore di %lld (rapporti %s): passi %.2f s (cpu %.2f s), SQL %.2f s (cpu %.2f s), %s (cpu "
        "%.2f)\n"
        "  memoria dei passi: %s; dell'SQL: %s\n"
        "  contenuto: in ogni copia e in ognuna delle %lld tabelle quello dei passi del primo giro: %s\n",
        qPrintable(cosa), static_cast<long long>(giriPassi.size()), qPrintable(rapporti.join(u' ')), passi.secondi,
        passi.cpu, sql.secondi, sql.cpu, qPrintable(TestoRapporto(passi.secondi, sql.secondi, lavori)),
        sql.cpu > 0 ? passi.cpu / sql.cpu : 0.0, qPrintable(passi.memoria), qPrintable(sql.memoria),
        static_cast<long long>(contenuti.Riferimento().Tabelle().size()),
        contenuti.Uguali() ? "uguale" : "NO, vedi sopra");
    std::fflush(stdout);
}

// A statement prepared once on the copy's connection, run again with new values.
class Istruzione {
public:
    Istruzione(Copia& c, const QString& sql) : m_q(c.db.Database(c.conn)) { m_q.prepare(sql); }
    void Esegui(const QVariantList& valori)
    {
        for (int i = 0; i < valori.size(); ++i) m_q.bindValue(i, valori[i]);
        if (!m_q.exec())
            std::fprintf(stderr, "%s: %s\n", qPrintable(m_q.lastQuery()), qPrintable(m_q.lastError().text()));
    }

private:
    QSqlQuery m_q;
};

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
    // The transit headers as a posting writes them, with their cash-VAT flag:
    // the posting finds an invoice's own registration in the ledger by it.
    db.Execute(conn, QStringLiteral("UPDATE MovPnTesFatt SET IvaPerCassa = 'N' WHERE IvaPerCassa IS NULL"));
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
        PreparaCorsa(stato, riga);
        EseguiPassoContab(stato);
    }
}

// What the resumed postings read and write, in plain SQL: the transfer of
// the ledger bench, then for each invoice the reads of its footer (which the
// resumed posting computes again) and, in one transaction, the invoice
// posted with its registration and its journal row deleted; each statement
// prepared once. The transfer commits with the first invoice, each
// registration a savepoint of that transaction, as the resumed posting
// commits it (its step of transfer, then the invoice marked posted).
void RipresaSql(Copia& c)
{
    c.db.BeginTrans(c.conn);
    TrasferimentoSql(c, kAnno);
    Istruzione contabilizzata(c, QStringLiteral("UPDATE FatTest SET Stato = 'C', AnnoCont = ?, NumCont = (SELECT "
                                                "MAX(NumReg) FROM MovPnTes WHERE AnnoFat = ? AND NumRifFat = ?) WHERE "
                                                "Anno = ? AND NumRif = ?"));
    Istruzione sblocca(c, QStringLiteral("DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?"));
    QSqlDatabase sql = c.db.Database(c.conn);
    LetturePiede piede(sql, kAnno);
    bool aperta = true;
    for (const long numRif : c.Numeri(QStringLiteral("SELECT NumReg FROM LockGest ORDER BY NumReg"))) {
        const qlonglong n = numRif;
        piede.Leggi(int(numRif));
        if (!aperta) c.db.BeginTrans(c.conn);
        aperta = false;
        contabilizzata.Esegui({kAnno, kAnno, n, kAnno, n});
        sblocca.Esegui({kAnno, n});
        c.db.CommitTrans(c.conn);
    }
    if (aperta) c.db.CommitTrans(c.conn);
}

// The release's statements, each prepared once, for each listed job in one
// transaction: the invoice's transit rows (its registrations found in the
// index of their invoice, their rows in the index of their key), its
// transit header, the rows left without a header, the journal row.
void RilascioSql(Copia& c)
{
    const QString fattura = QStringLiteral("AnnoFat = ? AND NumRifFat = ?");
    std::deque<Istruzione> righe;
    for (const char* tabella : {"MovPnIvaFatt", "MovPnDettFatt"})
        righe.emplace_back(c, QStringLiteral("DELETE FROM %1 WHERE (Anno, NumReg) IN (SELECT Anno, NumReg FROM "
                                             "MovPnTesFatt WHERE ")
                                      .arg(QLatin1String(tabella))
                                  + fattura + u')');
    Istruzione testata(c, QStringLiteral("DELETE FROM MovPnTesFatt WHERE ") + fattura);
    std::deque<Istruzione> orfane;
    for (const char* tabella : {"MovPnDettFatt", "MovPnIvaFatt"})
        orfane.emplace_back(c, QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM MovPnTesFatt WHERE "
                                              "MovPnTesFatt.Anno = %1.Anno AND MovPnTesFatt.NumReg = %1.NumReg)")
                                   .arg(QLatin1String(tabella)));
    Istruzione sblocca(c, QStringLiteral("DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?"));
    QSqlDatabase sql = c.db.Database(c.conn);
    for (const long numRif : c.Numeri(QStringLiteral("SELECT NumReg FROM LockGest ORDER BY NumReg"))) {
        const QVariantList chiave{kAnno, qlonglong(numRif)};
        sql.transaction();
        for (Istruzione& i : righe) i.Esegui(chiave);
        testata.Esegui(chiave);
        for (Istruzione& i : orfane) i.Esegui({});
        sblocca.Esegui(chiave);
        sql.commit();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{1000, 200000};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Ripresa delle contabilizzazioni interrotte contro l'SQL semplice dello stesso lavoro.",
            {"contabilizzazioni", "righe"}, argomenti, MotoriBench::Sqlite, 0,
            "aumenta di 1 l'importo di una riga di prima nota che i passi hanno scritto"))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int postings = int(argomenti[0]);
    const int righe = int(argomenti[1]);
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench_ripresacontab")));
    MenuProva menu;
    InstallaMenuBench(menu, kAnno, QStringLiteral("D"));
    Risponde risposte;
    ImpostaServizioMessaggi(&risposte);

    // Each side in turn on fresh copies, three times: the round where the
    // steps took longest against the plain SQL counts.
    for (const int n : {postings / 2, postings}) {
        const QString base = Azienda(cartella.filePath(QStringLiteral("ripresa%1.db").arg(n)), n, n);
        const QString cosa = QStringLiteral("ripresa di %1 alla fase 2").arg(n);
        Giri passi, sql;
        ConfrontoCopie contenuti(QStringLiteral("passi del primo giro"));
        for (int giro = 0; giro < kGiriBench; ++giro) {
            const QString nome = QStringLiteral("%1, giro %2, ").arg(cosa).arg(giro + 1);
            {
                Copia c(base, cartella.filePath(QStringLiteral("passi.db")));
                Cronometra(
                    passi, c, contenuti, nome + QStringLiteral("passi"), [&] { Passi(c); },
                    [&] {
                        GuastaImportoDiProva(c.db, c.conn, QStringLiteral("MovPnDett"), QStringLiteral("Importo"),
                                             QStringLiteral("Anno = %1 AND RigReg = 1 AND NumReg = (SELECT MIN(NumReg) "
                                                            "FROM MovPnDett WHERE Anno = %1)")
                                                 .arg(kAnno));
                    });
                const long rimaste = c.Numero(QStringLiteral("SELECT COUNT(*) FROM LockGest"))
                                     + c.Numero(QStringLiteral("SELECT COUNT(*) FROM MovPnTesFatt"));
                if (rimaste != 0)
                    DifettoBench(QStringLiteral("ripresa di %1, giro %2: %3 righe di blocco o di transito rimaste")
                                     .arg(n)
                                     .arg(giro + 1)
                                     .arg(rimaste));
            }
            {
                Copia c(base, cartella.filePath(QStringLiteral("sql.db")));
                Cronometra(sql, c, contenuti, nome + QStringLiteral("SQL"), [&] { RipresaSql(c); });
            }
        }
        Stampa(cosa, n, passi, sql, contenuti);
    }

    risposte.pulsante = 2;
    for (const int n : {righe / 2, righe}) {
        const QString base = Azienda(cartella.filePath(QStringLiteral("rilascio%1.db").arg(n)), n / 4, kRilasci);
        const QString cosa = QStringLiteral("%1 rilasci su %2 righe").arg(kRilasci).arg(n);
        Giri passi, sql;
        ConfrontoCopie contenuti(QStringLiteral("passi del primo giro"));
        for (int giro = 0; giro < kGiriBench; ++giro) {
            const QString nome = QStringLiteral("%1, giro %2, ").arg(cosa).arg(giro + 1);
            {
                Copia c(base, cartella.filePath(QStringLiteral("passi.db")));
                Cronometra(passi, c, contenuti, nome + QStringLiteral("passi"), [&] { Passi(c); });
            }
            {
                Copia c(base, cartella.filePath(QStringLiteral("sql.db")));
                Cronometra(sql, c, contenuti, nome + QStringLiteral("SQL"), [&] { RilascioSql(c); });
            }
        }
        Stampa(cosa, kRilasci, passi, sql, contenuti);
    }
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    return EsitoBench();
}
