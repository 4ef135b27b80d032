// Times the recovery of a print update and of a restore from print on a
// generated SQLite company, beside plain SQL doing the same stock work with
// the same transactions (one per stock row on both sides):
//   - a DDT restore at phase "1": the DDT's movement of N rows undone (each
//     row's effect taken off the article progressives and the row deleted),
//     then its header, lock and DDT header reset;
//   - an invoice's print update resumed at phase "3": its N staged movement
//     rows posted (each row's effect added and the row moved live), then the
//     commissions, the header printed and the locks released.
// Each at N/2 and N rows, every part in a child process of its own on a
// fresh copy of the company, the best time of three: both times, the ratio
// (target at most 2), the worst times and the peak memory of each timed
// part (a part that fails ends the benchmark with exit code 1): the stock run
// holds one page of rows; the commissions of the resumed print update read
// the invoice's rows forward, one at a time. After each round the company
// of the recovery and that of the plain SQL, both parts done, must hold the
// contents of the recovery's first round in every table
// (bench/improntetabelle.h): a table that differs is printed and ends the
// benchmark with 1; "--guasto-di-prova" spoils an article progressive the
// recovery wrote, which the comparison must find.
//
//   bench_ripresastampa [righe=5000] [--guasto-di-prova]
#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/improntetabelle.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "frame/core/globali.h"
#include "frame/locks/fasi.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tests/recovery/aziendastampa.h"
#include "tests/recovery/corsaripristino.h"
#include "tests/recovery/programmastampa.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kAnno = 2024;

// The phase write where the print program is stopped.
struct Fermo {};

// A company file with the programs' globals on it.
struct Azienda {
    Azienda(const QString& file, bool nuova, int righe)
    {
        if (nuova) QFile(file).open(QIODevice::WriteOnly);
        conn = db.ApriConnessione(file);
        if (nuova) {
            QSqlDatabase sql = db.Database(conn);
            ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
            GeneraAziendaStampa(sql, Dialetto::Sqlite, {.fatture = 1, .ddt = 1, .ddtPropri = 1, .righe = righe});
        }
        menu.utente = QStringLiteral("DEMO");
        ggMenuClient = &menu;
        installata.emplace(db, conn);
    }
    ~Azienda()
    {
        installata.reset();
        db.ChiudiConnessione(conn);
        ggMenuClient = nullptr;
    }
    ContestoAzienda Contesto() { return ContestoAzienda{&db, conn, Dialetto::Sqlite, &menu}; }
    QList<QVariantList> Righe(const QString& sql)
    {
        RecDat rs;
        const QString nome = rs.Open(db, conn, QString(), sql, false, RsSolaLettura);
        const int colonne = rs.Fields(nome).size();
        QList<QVariantList> righe;
        for (; !rs.Eof(nome); rs.MoveNext(nome)) {
            QVariantList valori;
            for (int i = 0; i < colonne; ++i) valori << rs.ValueNullAt(nome, i);
            righe << valori;
        }
        rs.Close(nome);
        return righe;
    }
    void Esegui(const QString& sql) { db.Execute(conn, sql); }

    DbAzienda db;
    QString conn;
    MenuProva menu;
    std::optional<AziendaInstallata> installata;
};

// A statement prepared once on the company's connection, run with its values bound.
class Preparata {
public:
    Preparata(Azienda& a, const QString& sql) : m_query(a.db.Database(a.conn))
    {
        if (!m_query.prepare(sql)) throw std::runtime_error(qPrintable(m_query.lastError().text()));
    }
    void Esegui(const QVariantList& valori)
    {
        for (qsizetype i = 0; i < valori.size(); ++i) m_query.bindValue(int(i), valori[i]);
        if (!m_query.exec()) throw std::runtime_error(qPrintable(m_query.lastError().text()));
    }

private:
    QSqlQuery m_query;
};

// One stock row's effect on its article's progressive, added (segno 1) or
// taken off (-1): bound as (segno * Qta, segno * ValTotale, Anno, Articolo).
QString Effetto()
{
    return QStringLiteral(
        "UPDATE ArticoliProg SET QtaScarico = COALESCE(QtaScarico, 0) + ?, ValScarico = COALESCE(ValScarico, 0) + ? "
        "WHERE Anno = ? AND Magazzino = '01' AND Articolo = ?");
}

QVariantList ValoriEffetto(const QVariantList& riga, int segno)
{
    return {segno * riga[1].toDouble(), segno * riga[2].toDouble(), kAnno, riga[0]};
}

// The DDT's movement undone by plain statements prepared once, a transaction per row.
void RipristinoNudo(Azienda& a, long numMov)
{
    const QString chiave = QStringLiteral(" WHERE Anno = %1 AND NumReg = %2").arg(kAnno).arg(numMov);
    Preparata effetto(a, Effetto());
    Preparata elimina(a, QStringLiteral("DELETE FROM MovMagDett WHERE Anno = ? AND NumReg = ? AND RigReg = ?"));
    for (const QVariantList& riga :
         a.Righe(QStringLiteral("SELECT Articolo, Qta, ValTotale, RigReg FROM MovMagDett") + chiave)) {
        a.db.BeginTrans(a.conn);
        effetto.Esegui(ValoriEffetto(riga, -1));
        elimina.Esegui({kAnno, qlonglong(numMov), riga[3]});
        a.db.CommitTrans(a.conn);
    }
    for (const char* tabella : {"MovMagMatr", "MovMagRintraccia", "MovMagTes"})
        a.Esegui(QStringLiteral("DELETE FROM ") + QLatin1String(tabella) + chiave);
    a.Esegui(QStringLiteral("DELETE FROM LockGest"));
    a.Esegui(QStringLiteral("UPDATE DdtTest SET Stato = NULL, NumMovim = 0, AnnoMovim = 0 WHERE NumRif = 2"));
}

// The commission the print update writes for invoice 1, whose agent is paid
// on the goods total in the company's currency: its header from the invoice
// and the agent (a text left out written as the empty text, as the program
// writes it; the invoice has no free goods and no withholding to add to the
// advance), and one row on the total, the amounts in lire and euro beside.
void Provvigione(Azienda& a)
{
    const QVariantList f =
        a.Righe(QStringLiteral(
                    "SELECT f.Agente1, f.GruppoCli, f.MastroCli, f.ContoCli, f.DataDoc, f.FattDocumento, f.PreDoc, "
                    "f.NumDoc, f.Moneta, f.Cambio, f.TotMerce, f.TotDocum, f.Listino, f.Acconto, f.PercProvv1, "
                    "g.SubAgente, g.TipoCalcolo, g.TipoLiquid, s.TipoCalcolo, s.TipoLiquid, s.Provv, d.Segno, "
                    "m.NumDec FROM FatTest f JOIN Agenti g ON g.Agente = f.Agente1 LEFT JOIN Agenti s ON s.Agente = "
                    "g.SubAgente LEFT JOIN FattDocumenti d ON d.FattDocumento = f.FattDocumento LEFT JOIN Monete m "
                    "ON m.Moneta = f.Moneta WHERE f.Anno = %1 AND f.NumRif = 1")
                    .arg(kAnno))
            .value(0);
    // A text as the program writes it back: Null read as the empty text (bound as a text, not as Null).
    const auto testo = [&](int i) {
        const QString t = f.value(i).toString();
        return t.isNull() ? QStringLiteral("") : t;
    };
    const auto numero = [&](int i) { return f.value(i).toDouble(); };
    const double segno = testo(21) == QLatin1String("-") ? -1 : 1;
    const int decimali = f.value(22).isValid() ? f.value(22).toInt() : 2;
    const auto lire = [](double euro) { return std::round(euro * 1936.27); };
    const auto commissione = [&](double base, double percentuale) {
        return UtilComuni::ArrotondaValore(base * percentuale / 100, QStringLiteral("A"), 1, -decimali);
    };
    const qlonglong idTest =
        a.Righe(QStringLiteral("SELECT COALESCE(MAX(IdTest), 0) + 1 FROM FattProvTes")).value(0).value(0).toLongLong();
    Preparata testata(a, QStringLiteral("INSERT INTO FattProvTes (IdTest, Agente, GruppoCli, MastroCli, ContoCli, "
                                        "DataDoc, FattDocumento, PreDoc, NumDoc, Moneta, Cambio, TotMerceFatt, "
                                        "ImportoFatt, Listino, SubAgente, StatoSubAge, Stato, Sospeso, Acconto, "
                                        "TipoCalcoloAge, TipoLiquidAge, TipoCalcoloSub, TipoLiquidSub) VALUES (?, ?, "
                                        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 'N', 'N', ?, ?, ?, ?, ?)"));
    testata.Esegui({idTest,    testo(0),   testo(1),  testo(2),   testo(3),           f.value(4),         testo(5),
                    testo(6),  f.value(7), testo(8),  f.value(9), numero(10) * segno, numero(11) * segno, testo(12),
                    testo(15), numero(13), testo(16), testo(17),  testo(18),          testo(19)});
    const double base = numero(10) * segno;
    const double provvigione = commissione(base, numero(14));
    const double provvigioneSub = commissione(base, numero(20));
    Preparata riga(a, QStringLiteral("INSERT INTO FattProvDett (IdTest, RigDet, TipoProv, Articolo, Descrizione, Qta, "
                                     "ScontoTot, ValUnitario, ImponProvv, ImponProvvLire, ImponProvvEuro, PercProvv, "
                                     "Provvigione, ProvvigioneLire, ProvvigioneEuro, PercProvvSub, ProvvigioneSub, "
                                     "ProvvigioneLireSub, ProvvigioneEuroSub) VALUES (?, 1, 'D', '', 'Sul Totale "
                                     "merce', 1, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    riga.Esegui({idTest, numero(10) * segno, base, lire(numero(10)) * segno, numero(10) * segno, numero(14),
                 provvigione, lire(provvigione), provvigione, numero(20), provvigioneSub, lire(provvigioneSub),
                 provvigioneSub});
}

// The staged rows of the invoice's movement posted by plain statements
// prepared once, a transaction per row.
void RipresaNuda(Azienda& a, long numMov)
{
    const QString chiave = QStringLiteral(" WHERE Anno = %1 AND NumReg = %2").arg(kAnno).arg(numMov);
    const QString rigaChiave = QStringLiteral(" WHERE Anno = ? AND NumReg = ? AND RigReg = ?");
    Preparata effetto(a, Effetto());
    Preparata sposta(a, QStringLiteral("INSERT INTO MovMagDett SELECT * FROM MovMagDettApp") + rigaChiave);
    Preparata elimina(a, QStringLiteral("DELETE FROM MovMagDettApp") + rigaChiave);
    for (const QVariantList& riga :
         a.Righe(QStringLiteral("SELECT Articolo, Qta, ValTotale, RigReg FROM MovMagDettApp") + chiave)) {
        const QVariantList valoriChiave{kAnno, qlonglong(numMov), riga[3]};
        a.db.BeginTrans(a.conn);
        effetto.Esegui(ValoriEffetto(riga, 1));
        sposta.Esegui(valoriChiave);
        elimina.Esegui(valoriChiave);
        a.db.CommitTrans(a.conn);
    }
    a.db.BeginTrans(a.conn);
    Provvigione(a);
    a.db.CommitTrans(a.conn);
    a.Esegui(QStringLiteral("UPDATE FatTest SET Stato = 'S' WHERE NumRif = 1"));
    a.Esegui(QStringLiteral("DELETE FROM LockGest"));
}

long Movimento(Azienda& a, const QString& tabella, int numero)
{
    return a.Righe(QStringLiteral("SELECT NumMovim FROM %1 WHERE NumRif = %2").arg(tabella).arg(numero))
        .value(0)
        .value(0)
        .toLongLong();
}

// The time and the peak memory of one timed part; over its runs, the best
// time, the worst and the highest peak.
struct Misurata {
    qint64 ms = 0;
    long piccoKb = 0;
    long crescitaKb = 0;
    qint64 peggioreMs = 0;
};

Misurata Cronometra(const std::function<void()>& parte)
{
    PiccoMemoria picco;
    QElapsedTimer t;
    t.start();
    parte();
    return {.ms = t.elapsed(), .piccoKb = picco.PiccoKb(), .crescitaKb = picco.CrescitaKb()};
}

void Stampa(const char* cosa, int righe, const Misurata& motore, const Misurata& nudo)
{
    std::printf("%-36s %6d righe: recupero %6lld ms   SQL %6lld ms   %s (obiettivo 2); i peggiori %lld e %lld ms\n",
                cosa, righe, static_cast<long long>(motore.ms), static_cast<long long>(nudo.ms),
                qPrintable(TestoRapporto(motore.ms / 1000.0, nudo.ms / 1000.0, righe)),
                static_cast<long long>(motore.peggioreMs), static_cast<long long>(nudo.peggioreMs));
    std::printf("%-36s picco recupero %.1f MB (+%.1f MB), SQL %.1f MB (+%.1f MB)\n", "", motore.piccoKb / 1024.0,
                motore.crescitaKb / 1024.0, nudo.piccoKb / 1024.0, nudo.crescitaKb / 1024.0);
}

// Runs `parte` in a child process of its own and hands back what it
// measured: neither the company built before it nor an earlier part weighs on
// the memory of the part timed there. A child that fails, or ends without
// its measure, raises std::runtime_error.
Misurata InFiglio(const std::function<Misurata()>& parte)
{
    int tubo[2];
    if (pipe(tubo) != 0) throw std::runtime_error("Impossibile creare il canale verso il processo figlio");
    std::fflush(stdout);
    const pid_t figlio = fork();
    if (figlio == 0) {
        // The child never returns: what the parent holds (its folder) is the parent's to remove.
        close(tubo[0]);
        bool scritta = false;
        try {
            const Misurata misurata = parte();
            scritta = write(tubo[1], &misurata, sizeof misurata) == sizeof misurata;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        _exit(scritta ? 0 : 1);
    }
    close(tubo[1]);
    Misurata misurata;
    const bool letta = figlio > 0 && read(tubo[0], &misurata, sizeof misurata) == sizeof misurata;
    close(tubo[0]);
    int stato = 0;
    if (figlio > 0) waitpid(figlio, &stato, 0);
    if (!letta || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0)
        throw std::runtime_error("Parte misurata non riuscita: il processo figlio è finito senza la sua misura");
    return misurata;
}

void Misura(const QTemporaryDir& cartella, int righe)
{
    const QString base = cartella.filePath(QStringLiteral("base%1.db").arg(righe));
    InFiglio([&] {
        // DDT 2 printed, then restored up to phase "1"; invoice 1 printed up to phase "3".
        Azienda a(base, true, righe);
        StampaDdt(a.Contesto(), kAnno, 2);
        OsservatoreFasi = [](const QString& tipo, int, long, const QString& fase) {
            if (tipo == QLatin1String("F") && fase == QLatin1String("3")) throw Fermo{};
        };
        try {
            StampaFattura(a.Contesto(), kAnno, 1);
        } catch (const Fermo&) {
        }
        OsservatoreFasi = nullptr;
        const long movDdt = Movimento(a, QStringLiteral("DdtTest"), 2);
        a.Esegui(
            QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) VALUES ('D', %1, 2, "
                           "'DEMO', '1', '1')")
                .arg(kAnno));
        a.Esegui(QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, PadreTipo, "
                                "PadreAnno, PadreNumReg) VALUES ('M', %1, %2, 'DEMO', '0', '1', 'D', %1, 2)")
                     .arg(kAnno)
                     .arg(movDdt));
        return Misurata{};
    });
    const QString motore = cartella.filePath(QStringLiteral("motore.db"));
    const QString nudo = cartella.filePath(QStringLiteral("nudo.db"));
    Misurata ripristino;
    Misurata ripresa;
    Misurata ripristinoNudo;
    Misurata ripresaNuda;
    // The best and the worst time of three runs of each part, each on a fresh copy; the highest peak.
    const auto tieni = [](Misurata& migliore, const Misurata& corsa, int volta) {
        migliore.ms = volta == 0 ? corsa.ms : std::min(migliore.ms, corsa.ms);
        migliore.peggioreMs = volta == 0 ? corsa.ms : std::max(migliore.peggioreMs, corsa.ms);
        migliore.piccoKb = std::max(migliore.piccoKb, corsa.piccoKb);
        migliore.crescitaKb = std::max(migliore.crescitaKb, corsa.crescitaKb);
    };
    ConfrontoCopie contenuti(QStringLiteral("recupero del primo giro"));
    for (int volta = 0; volta < kGiriBench; ++volta) {
        for (const QString& file : {motore, nudo}) {
            QFile::remove(file);
            QFile::copy(base, file);
        }
        tieni(ripristino, InFiglio([&] {
                  Azienda a(motore, false, righe);
                  return Cronometra(
                      [&] { EseguiRipristino(a.Contesto(), DialogoRipristino::Ddt, QStringLiteral("D"), kAnno, 2); });
              }),
              volta);
        tieni(ripresa, InFiglio([&] {
                  Azienda a(motore, false, righe);
                  return Cronometra([&] {
                      EseguiRipristino(a.Contesto(), DialogoRipristino::Fatture, QStringLiteral("F"), kAnno, 1);
                  });
              }),
              volta);
        tieni(ripristinoNudo, InFiglio([&] {
                  Azienda a(nudo, false, righe);
                  const long movDdt = Movimento(a, QStringLiteral("DdtTest"), 2);
                  return Cronometra([&] { RipristinoNudo(a, movDdt); });
              }),
              volta);
        tieni(ripresaNuda, InFiglio([&] {
                  Azienda a(nudo, false, righe);
                  const long movFat = Movimento(a, QStringLiteral("FatTest"), 1);
                  return Cronometra([&] { RipresaNuda(a, movFat); });
              }),
              volta);
        // What each side left, both parts done, read outside the timed parts.
        for (const QString& file : {motore, nudo}) {
            DbAzienda db;
            const QString conn = db.ApriConnessione(file);
            const bool recupero = file == motore;
            if (recupero) {
                GuastaImportoDiProva(db, conn, QStringLiteral("ArticoliProg"), QStringLiteral("ValScarico"),
                                     QStringLiteral("ValScarico IS NOT NULL"));
            }
            contenuti.Confronta(QStringLiteral("%1 righe, giro %2, %3")
                                    .arg(righe)
                                    .arg(volta + 1)
                                    .arg(recupero ? QStringLiteral("recupero") : QStringLiteral("SQL")),
                                db, conn);
            db.ChiudiConnessione(conn);
        }
    }
    Stampa("ripristino DDT dalla fase 1", righe, ripristino, ripristinoNudo);
    Stampa("aggiornamento fattura dalla fase 3", righe, ripresa, ripresaNuda);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<long> valori{5000};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Recupero delle stampe interrotte contro l'SQL semplice dello stesso lavoro.", {"righe"},
            valori, MotoriBench::Sqlite, 0, "aumenta di 1 un progressivo di articolo che il recupero ha scritto"))
        return *uscita;
    PrimoPulsante messaggi;
    ImpostaServizioMessaggi(&messaggi);
    int uscita = 0;
    try {
        QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench-ripresastampa")));
        std::printf("Recupero di stampe interrotte, SQLite\n");
        Misura(cartella, int(valori[0] / 2));
        Misura(cartella, int(valori[0]));
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        uscita = 1;
    }
    ImpostaServizioMessaggi(nullptr);
    return uscita != 0 ? uscita : EsitoBench();
}
