// Times the stock engine on a generated company against plain SQL doing the
// same per-row writes, on SQLite:
//   - re-posting then reversing `movimenti` staged movements of 10 rows (a
//     third with two level rows per row, one serial and one lot per row):
//     the engine (AggMovMagDaApp, then DisaggMovimenti per kind), against
//     statements that add each row to its warehouse progressive, its yearly
//     costs and its supplier data, copy it live and delete it from staging,
//     one transaction per row, then copy the serials and lots, and take each
//     row back out again;
//   - `saldi` lot balances (SaldoLotto) against the bare union query.
// Each side runs on its own fresh copy of the company. Prints both times,
// the ratio and the peak memory.
//
//   bench_stock [movimenti=2000] [saldi=10000]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "engines/stock/aggmovmagdaapp.h"
#include "engines/stock/disaggmovimenti.h"
#include "engines/stock/lotti.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "frame/locks/comlock.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/messaggiconsole.h"
#include "tools/demogen/magazzinodemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr int kAnno = 2024;

// The company parameters the engine reads, from memory.
class MenuBench : public MenuClient {
public:
    void AttivaMenu(const QString&) override {}
    void Disconnetti() override {}
    void Connetti(const QString&, const QString&, const QString&) override {}
    void RitornaChiamante(const QString&, const QString&, const QString&) override {}
    QVariant EseguiFunzione(const QString&, const QString&, QVariant&) override { return {}; }
    void AnnunciaForm(const QString&, const QString&, const QString&) override {}
    QDate DataLavoro() override { return QDate(kAnno, 12, 31); }
    QString FileIni() override { return {}; }
    InfoLancio InfoLancioCorrente() override { return {}; }
    QString IdPostazione() override { return {}; }
    QString Utente() override { return QStringLiteral("bench"); }
    void Attiva(const QString&) override {}
    void FineChiaveSec(const QString&) override {}
    QVariant LeggiPar(const QString& chiave, const QVariant& predefinito) override
    {
        if (chiave.compare(QLatin1String("Mag.GesTaglie"), Qt::CaseInsensitive) == 0) return QStringLiteral("S");
        if (chiave.startsWith(QLatin1String("Personal."), Qt::CaseInsensitive)) return QStringLiteral("§ç~$!^");
        return predefinito;
    }
};

long MemoriaPiccoKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

void Esegui(DbAzienda& db, const QString& conn, const QString& sql)
{
    db.Execute(conn, sql);
}

QString L(const QVariant& v, int tipo)
{
    return UtilComuni::ValoreSql(v, tipo);
}

// The per-row writes of a posting or a reversal, as plain statements.
class SqlNudo {
public:
    SqlNudo(DbAzienda& db, const QString& conn) : m_db(db), m_conn(conn) {}

    void Riposta(long numero)
    {
        for (const char* tabella : {"MovMagLivApp", "MovMagDettApp"}) {
            const bool livelli = QLatin1String(tabella) == QLatin1String("MovMagLivApp");
            for (const auto& riga : Righe(tabella, "MovMagDettApp", numero, livelli)) {
                m_db.BeginTrans(m_conn);
                Effetto(riga, 1);
                const QString chiave = Chiave(riga, numero, livelli);
                const QString viva = livelli ? QStringLiteral("MovMagLiv") : QStringLiteral("MovMagDett");
                Esegui(m_db, m_conn,
                       QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE %3")
                           .arg(viva, QLatin1String(tabella), chiave));
                Esegui(m_db, m_conn, QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(tabella), chiave));
                m_db.CommitTrans(m_conn);
            }
        }
        for (const char* tabella : {"MovMagMatr", "MovMagRintraccia"}) {
            const QString chiave = QStringLiteral(" WHERE Anno = %1 AND NumReg = %2").arg(kAnno).arg(numero);
            Esegui(m_db, m_conn,
                   QStringLiteral("INSERT INTO %1 SELECT * FROM %1App").arg(QLatin1String(tabella)) + chiave);
            Esegui(m_db, m_conn, QStringLiteral("DELETE FROM %1App").arg(QLatin1String(tabella)) + chiave);
        }
    }

    void Storna(long numero)
    {
        for (const char* tabella : {"MovMagLiv", "MovMagDett"}) {
            const bool livelli = QLatin1String(tabella) == QLatin1String("MovMagLiv");
            for (const auto& riga : Righe(tabella, "MovMagDett", numero, livelli)) {
                m_db.BeginTrans(m_conn);
                Effetto(riga, -1);
                Esegui(m_db, m_conn,
                       QStringLiteral("DELETE FROM %1 WHERE %2")
                           .arg(QLatin1String(tabella), Chiave(riga, numero, livelli)));
                m_db.CommitTrans(m_conn);
            }
        }
    }

private:
    struct Riga {
        QVariantList chiave;
        QString articolo;
        QString livello1;
        QString livello2;
        double qta;
        double valore;
        bool livelliArticolo;
    };

    // The rows of one table of a movement, with the detail table their level rows hang on.
    QList<Riga> Righe(const char* tabella, const char* dettaglio, long numero, bool livelli)
    {
        const QString t = QLatin1String(tabella);
        const QString d = QLatin1String(dettaglio);
        const QString sql =
            livelli ? QStringLiteral(
                          "SELECT l.RigLiv, l.Livello1, l.Livello2, d.Articolo, l.QtaAggMag, l.ValEuro, a.LivGruppo1 "
                          "FROM %1 l JOIN %2 d ON d.Anno = l.Anno AND d.NumReg = l.NumReg AND d.RigLiv = l.RigLiv "
                          "JOIN Articoli a ON a.Articolo = d.Articolo WHERE l.Anno = %3 AND l.NumReg = %4 "
                          "ORDER BY l.RigLiv, l.Livello1, l.Livello2")
                          .arg(t, d)
                          .arg(kAnno)
                          .arg(numero)
                    : QStringLiteral(
                          "SELECT d.RigReg, '~ç~', '~ç~', d.Articolo, d.QtaAggMag, d.ValEuro, a.LivGruppo1 FROM %1 d "
                          "JOIN Articoli a ON a.Articolo = d.Articolo WHERE d.Anno = %2 AND d.NumReg = %3 ORDER BY "
                          "d.RigReg")
                          .arg(t)
                          .arg(kAnno)
                          .arg(numero);
        QSqlQuery q(m_db.Database(m_conn));
        q.exec(sql);
        QList<Riga> righe;
        while (q.next()) {
            Riga r;
            r.chiave = livelli ? QVariantList{q.value(0), q.value(1), q.value(2)} : QVariantList{q.value(0)};
            r.livello1 = q.value(1).toString();
            r.livello2 = q.value(2).toString();
            r.articolo = q.value(3).toString();
            r.qta = q.value(4).toDouble();
            r.valore = q.value(5).toDouble();
            r.livelliArticolo = !q.value(6).toString().trimmed().isEmpty();
            righe << r;
        }
        return righe;
    }

    static QString Chiave(const Riga& r, long numero, bool livelli)
    {
        QString chiave = QStringLiteral("Anno = %1 AND NumReg = %2").arg(kAnno).arg(numero);
        if (livelli)
            return chiave
                   + QStringLiteral(" AND RigLiv = %1 AND Livello1 = %2 AND Livello2 = %3")
                         .arg(r.chiave[0].toString(), L(r.chiave[1], TipoTesto), L(r.chiave[2], TipoTesto));
        return chiave + QStringLiteral(" AND RigReg = %1").arg(r.chiave[0].toString());
    }

    // The row added to (or taken from) its summaries; a detail row of an
    // article with levels moves nothing itself.
    void Effetto(const Riga& r, int segno)
    {
        if (r.livelliArticolo && r.chiave.size() == 1) return;
        const QString livelli = QStringLiteral(" AND Livello1 = %1 AND Livello2 = %2")
                                    .arg(L(r.livello1, TipoTesto), L(r.livello2, TipoTesto));
        const QString articolo = L(r.articolo, TipoTesto);
        const double q = segno * r.qta;
        const double v = segno * r.valore;
        const QString valori =
            QStringLiteral("%1, %2, %3").arg(articolo, L(r.livello1, TipoTesto), L(r.livello2, TipoTesto));
        AggiornaOInserisci(
            QStringLiteral("UPDATE ArticoliProg SET QtaCarico = QtaCarico + %1, ValCarico = ValCarico + %2 "
                           "WHERE Anno = %3 AND Magazzino = '01' AND Articolo = %4")
                    .arg(L(q, TipoDouble), L(v, TipoDouble))
                    .arg(kAnno)
                    .arg(articolo)
                + livelli,
            QStringLiteral("INSERT INTO ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2, "
                           "QtaCarico, ValCarico) VALUES (%1, '01', %2, %3, %4)")
                .arg(kAnno)
                .arg(valori, L(q, TipoDouble), L(v, TipoDouble)));
        AggiornaOInserisci(QStringLiteral("UPDATE ArticoliCosti SET QtaAcquisti = QtaAcquisti + %1, ValAcquisti = "
                                          "ValAcquisti + %2 WHERE Anno = %3 AND Articolo = %4")
                                   .arg(L(q, TipoDouble), L(v, TipoDouble))
                                   .arg(kAnno)
                                   .arg(articolo)
                               + livelli,
                           QStringLiteral("INSERT INTO ArticoliCosti (Anno, Articolo, Livello1, Livello2, QtaAcquisti, "
                                          "ValAcquisti) VALUES (%1, %2, %3, %4)")
                               .arg(kAnno)
                               .arg(valori, L(q, TipoDouble), L(v, TipoDouble)));
        if (segno > 0) {
            const QString costo = L(r.qta == 0 ? 0.0 : r.valore / r.qta, TipoDouble);
            AggiornaOInserisci(QStringLiteral("UPDATE ArticoliFor SET CostoUltimo = %1 WHERE Articolo = %2 AND "
                                              "GruppoFor = '08' AND MastroFor = '01' AND ContoFor = '000002'")
                                       .arg(costo, articolo)
                                   + livelli,
                               QStringLiteral("INSERT INTO ArticoliFor (Articolo, Livello1, Livello2, GruppoFor, "
                                              "MastroFor, ContoFor, CostoUltimo) VALUES (%1, '08', '01', '000002', %2)")
                                   .arg(valori, costo));
        }
    }

    // The update; when it touched no row, the insert.
    void AggiornaOInserisci(const QString& aggiorna, const QString& inserisci)
    {
        if (m_db.Execute(m_conn, aggiorna) == 0) Esegui(m_db, m_conn, inserisci);
    }

    DbAzienda& m_db;
    QString m_conn;
};

void Stampa(const char* cosa, qint64 motore, qint64 nudo, double obiettivo)
{
    const double rapporto = nudo > 0 ? double(motore) / double(nudo) : 0;
    std::printf("%-34s motore %7lld ms   SQL %7lld ms   rapporto %.2f (obiettivo %.1f)\n", cosa,
                static_cast<long long>(motore), static_cast<long long>(nudo), rapporto, obiettivo);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{2000, 10000};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Movimenti e saldi di magazzino del motore contro l'SQL semplice dello stesso lavoro.",
            {"movimenti", "saldi"}, argomenti))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int movimenti = int(argomenti[0]);
    const int saldi = int(argomenti[1]);
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench-stock")));
    const QString base = cartella.filePath(QStringLiteral("base.db"));
    OpzioniMagazzino opzioni;
    opzioni.anno = kAnno;
    opzioni.movimenti = movimenti;
    {
        QFile(base).open(QIODevice::WriteOnly);
        DbAzienda db;
        const QString conn = db.ApriConnessione(base);
        {
            QSqlDatabase sql = db.Database(conn);
            ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
            db.Execute(conn,
                       QStringLiteral(
                           "INSERT INTO Monete (Moneta, NumDec, NumDecGest, Operatore) VALUES ('Euro', 2, 2, '/')"));
            ScriviAnagraficheMagazzinoDemo(sql, Dialetto::Sqlite, opzioni);
            ScriviMovimentiDemo(sql, Dialetto::Sqlite, opzioni);
        }
        db.ChiudiConnessione(conn);
    }
    giNumDecQta = 2;
    giDecPrezziEuro = 2;
    giDecImportiEuro = 2;
    gsMonetaDitta = QStringLiteral("Euro");
    gsGesArtFor = QStringLiteral("S");
    MessaggiConsole messaggi(RispNo);
    ImpostaServizioMessaggi(&messaggi);
    MenuBench menu;
    ggMenuClient = &menu;

    // The engine.
    qint64 motorePosta = 0;
    qint64 motoreStorno = 0;
    qint64 motoreSaldi = 0;
    {
        const QString file = cartella.filePath(QStringLiteral("motore.db"));
        QFile::copy(base, file);
        DbAzienda db;
        const QString connMotore = db.ApriConnessione(file);
        std::optional<AziendaInstallata> installata(std::in_place, db, connMotore);
        const ContestoAzienda contesto{&db, connMotore, db.DialettoConn(connMotore), &menu};
        AvanzamentoNullo avanzamento;
        QElapsedTimer t;
        t.start();
        for (long n = 1; n <= movimenti; ++n) {
            Blocco blocco;
            blocco.stato = QStringLiteral("0");
            blocco.tipo = QStringLiteral("M");
            blocco.anno = kAnno;
            blocco.numReg = n;
            blocco.nomeRs = QStringLiteral("LockBench");
            blocco.descrizione = QStringLiteral("Il movimento");
            blocco.gestione = QStringLiteral("M");
            BloccaDocumento(contesto, blocco);
            if (AggMovMagDaApp(contesto, avanzamento, kAnno, n, true, false, blocco.nomeRs, false) != 0)
                std::fprintf(stderr, "movimento %ld non aggiornato\n", n);
            SbloccaDocumento(blocco.nomeRs, true);
        }
        motorePosta = t.restart();
        for (long n = 1; n <= movimenti; ++n) {
            RecDat recDat;
            QString testata;
            for (const char* tipo : {"L", "D"}) {
                QString righe;
                int modo = 0;
                DisaggMovimenti(contesto, avanzamento, kAnno, n, recDat, righe, QLatin1String(tipo), true, testata,
                                true, QStringLiteral("2"), modo);
            }
        }
        motoreStorno = t.restart();
        const IdentitaLotto lotto{QStringLiteral("MG00001"), QStringLiteral("08"), QStringLiteral("01"),
                                  QStringLiteral("000002"),  QStringLiteral("L1"), 1};
        t.restart();
        for (int i = 0; i < saldi; ++i) {
            SaldiLotto s;
            SaldoLotto(contesto, QStringLiteral("01"), lotto, s, QString(), 0, 0, 0, QString());
        }
        motoreSaldi = t.elapsed();
        // The bare balance query, on the same copy.
        t.restart();
        const QString sql = SqlSaldoLotto(contesto, QStringLiteral("01"), lotto, QString(), 0, 0, 0, QString());
        double totale = 0;
        for (int i = 0; i < saldi; ++i) {
            QSqlQuery q(db.Database(connMotore));
            q.exec(sql);
            while (q.next()) totale += q.value(1).toDouble() - q.value(2).toDouble();
        }
        const qint64 nudoSaldi = t.elapsed();
        installata.reset();
        db.ChiudiConnessione(connMotore);
        // The plain statements.
        const QString fileNudo = cartella.filePath(QStringLiteral("nudo.db"));
        QFile::copy(base, fileNudo);
        DbAzienda nudo;
        const QString conn = nudo.ApriConnessione(fileNudo);
        SqlNudo sqlNudo(nudo, conn);
        t.restart();
        for (long n = 1; n <= movimenti; ++n) {
            sqlNudo.Riposta(n);
        }
        const qint64 nudoPosta = t.restart();
        for (long n = 1; n <= movimenti; ++n) {
            sqlNudo.Storna(n);
        }
        const qint64 nudoStorno = t.elapsed();
        nudo.ChiudiConnessione(conn);

        std::printf("Magazzino: %d movimenti di 10 righe (un terzo con righe dei livelli), %d saldi di lotto, SQLite\n",
                    movimenti, saldi);
        Stampa("riposta da appoggio", motorePosta, nudoPosta, 2);
        Stampa("storno con cancellazione", motoreStorno, nudoStorno, 2);
        Stampa("riposta e storno", motorePosta + motoreStorno, nudoPosta + nudoStorno, 2);
        Stampa("saldi di lotto", motoreSaldi, nudoSaldi, 1.2);
        std::printf("memoria di picco %ld kB (controllo %g)\n", MemoriaPiccoKb(), totale);
    }
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    return 0;
}
