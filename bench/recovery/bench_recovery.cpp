// Times the recovery of interrupted jobs on SQLite against plain SQL doing
// the same work with the same commits, each side on its own fresh company
// file, opened as the program opens it:
//   - "&Salva" of an interrupted invoice edit with `righe` staged rows and
//     level rows (renumbering, copy-back "B" and "8", staging emptied, lock
//     released) against the bare deletes, inserts and phase updates;
//   - RipriMovDdt on a stock movement of `movimento` rows against one
//     transaction per row that takes its quantity and values off the
//     summaries and deletes it, then the deletes of serials, lots, header and
//     lock;
//   - the invoice dialog's list over `lock` journal rows (half parents, half
//     children) against the bare join read row by row.
// Each runs at its size, then at twice its size; each side is timed five
// times in turn and its best time counts. Every copy, of the program and of
// the plain SQL, must hold the contents of the program's first copy in every
// table (bench/improntetabelle.h), read after the timed part: a table that
// differs is printed and ends the bench with 1; "--guasto-di-prova" spoils an
// article progressive RipriMovDdt wrote, which the comparison must find.
// Both times, the ratio and each side's peak of memory in use above
// its start are printed, with each side's best processor time (which the
// machine's other work moves less) and worst time, then how the program's
// peak moves from the size to twice it.
//
//   bench_recovery [righe=10000] [movimento=5000] [lock=5000] [--guasto-di-prova]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/improntetabelle.h"
#include "bench/misurabench.h"
#include "engines/stock/aggmovmagdaapp.h"
#include "frame/core/globali.h"
#include "frame/locks/gggestrs.h"
#include "frame/locks/giornale.h"
#include "frame/messages/servizio_messaggi.h"
#include "jobs/recovery/run/elencogiornale.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "jobs/recovery/run/riprimovddt.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <thread>

namespace {

// The peak of the memory in use (the allocator's, which SQLite's goes
// through too) above its level at the start, sampled every 2 ms while the
// timed part runs: what the part itself holds at most, whatever the process
// kept from the parts before it.
class PiccoMemoria {
public:
    PiccoMemoria() : m_inizio(InUso()), m_picco(m_inizio)
    {
        m_campionatore = std::thread([this] {
            while (!m_fine.load()) {
                Campiona();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~PiccoMemoria()
    {
        if (m_campionatore.joinable()) FermaKb();
    }
    long FermaKb()
    {
        m_fine.store(true);
        m_campionatore.join();
        Campiona();
        return static_cast<long>((m_picco.load() - m_inizio) / 1024);
    }

private:
    static size_t InUso()
    {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }
    void Campiona()
    {
        const size_t ora = InUso();
        if (ora > m_picco.load()) m_picco.store(ora);
    }

    const size_t m_inizio;
    std::atomic<size_t> m_picco;
    std::atomic<bool> m_fine{false};
    std::thread m_campionatore;
};

// Each side of a comparison is timed this many times.
constexpr int kGiri = 5;

using Lavoro = std::function<void(DbAzienda&, const QString&)>;
// What runs on a side's copy after its timed part: the test hook.
using Dopo = std::function<void(DbAzienda&, const QString&)>;

// The processor time of this thread, in ms: the work of a side runs here,
// so that the machine's other work moves it less than the time that passes.
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void Stampa(const char* misura, long dimensione, const Estremi ms[2], const double cpu[2], const long memoria[2])
{
    std::printf(
        "%-28s %6ld righe: programma %5.0f ms, SQL %5.0f ms, rapporto %.2f; memoria programma +%ld kB, SQL "
        "+%ld kB\n%-28s %6s        CPU: programma %5.0f ms, SQL %5.0f ms, rapporto %.2f\n"
        "%-28s %6s        i peggiori: programma %5.0f ms, SQL %5.0f ms\n",
        misura, dimensione, ms[0].migliore, ms[1].migliore, ms[1].migliore > 0 ? ms[0].migliore / ms[1].migliore : 0.0,
        memoria[0], memoria[1], "", "", cpu[0], cpu[1], cpu[1] > 0 ? cpu[0] / cpu[1] : 0.0, "", "", ms[0].peggiore,
        ms[1].peggiore);
    std::fflush(stdout);
}

// A company file with the schema, what `genera` writes, and a copy of it for each side.
class File {
public:
    File(const QTemporaryDir& cartella, const QString& nome)
        : m_base(cartella.filePath(nome + ".db")), m_contenuti(QStringLiteral("programma al primo giro"))
    {
    }

    void Crea(const std::function<void(DbAzienda&, const QString&)>& genera)
    {
        QFile::remove(m_base);
        QFile(m_base).open(QIODevice::WriteOnly);
        DbAzienda db;
        const QString conn = db.ApriConnessione(m_base);
        {
            QSqlDatabase sql = db.Database(conn);
            ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
        }
        genera(db, conn);
        db.ChiudiConnessione(conn);
    }
    // What one run of a side took: its time and processor time in ms, and the peak of the memory it used, in kB.
    struct Misurato {
        qint64 ms = 0;
        double cpu = 0;
        long memoriaKb = 0;
    };
    // Runs `lavoro` on a fresh copy made the program's company, then `dopo`,
    // and compares what the copy holds with the first copy (`cosa` names it).
    Misurato Misura(const QString& lato, const Lavoro& lavoro, const QString& cosa, const Dopo& dopo)
    {
        const QString copia = m_base + lato;
        QFile::remove(copia);
        QFile::copy(m_base, copia);
        DbAzienda db;
        const QString conn = db.ApriConnessione(copia);
        Misurato misurato;
        {
            AziendaInstallata azienda(db, conn);
            PiccoMemoria picco;
            QElapsedTimer tempo;
            const double cpu = CpuMs();
            tempo.start();
            lavoro(db, conn);
            misurato.ms = tempo.elapsed();
            misurato.cpu = CpuMs() - cpu;
            misurato.memoriaKb = picco.FermaKb();
        }
        if (dopo) dopo(db, conn);
        m_contenuti.Confronta(cosa, db, conn);
        db.ChiudiConnessione(conn);
        return misurato;
    }

    // Times the two sides kGiri times in turn, each on a fresh copy, and
    // prints the best time and processor time of each, the worst time and
    // the highest peak of memory; returns the program's. `dopo` runs on the
    // program's copies after their timed part.
    long Confronta(const char* misura, long dimensione, const Lavoro& programma, const Lavoro& sql,
                   const Dopo& dopo = {})
    {
        Estremi tempi[2];
        double cpu[2] = {0, 0};
        long memoria[2] = {0, 0};
        for (int giro = 0; giro < kGiri; ++giro) {
            const QString cosa =
                QStringLiteral("%1, %2 righe, giro %3, ").arg(QLatin1String(misura)).arg(dimensione).arg(giro + 1);
            const Misurato misure[2] = {
                Misura(QStringLiteral(".programma"), programma, cosa + QStringLiteral("programma"), dopo),
                Misura(QStringLiteral(".sql"), sql, cosa + QStringLiteral("SQL"), {})};
            for (int lato = 0; lato < 2; ++lato) {
                tempi[lato].Conta(double(misure[lato].ms));
                if (giro == 0 || misure[lato].cpu < cpu[lato]) cpu[lato] = misure[lato].cpu;
                memoria[lato] = std::max(memoria[lato], misure[lato].memoriaKb);
            }
        }
        Stampa(misura, dimensione, tempi, cpu, memoria);
        return memoria[0];
    }

    // Both sides must have left `atteso` rows where `sql` counts them.
    void Controlla(const QString& sql, long atteso) const
    {
        for (const char* suffisso : {".programma", ".sql"}) {
            DbAzienda db;
            const QString conn = db.ApriConnessione(m_base + QLatin1String(suffisso));
            {
                QSqlQuery q(db.Database(conn));
                const long n = q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
                if (n != atteso)
                    DifettoBench(
                        QStringLiteral("%1: %2 righe invece di %3").arg(QLatin1String(suffisso)).arg(n).arg(atteso));
            }
            db.ChiudiConnessione(conn);
        }
    }

private:
    QString m_base;
    ConfrontoCopie m_contenuti;
};

long Salva(const QTemporaryDir& cartella, MenuProva& menu, long righe)
{
    File file(cartella, QStringLiteral("salva"));
    file.Crea([righe](DbAzienda& db, const QString& conn) {
        db.BeginTrans(conn);
        db.Execute(conn, QStringLiteral("INSERT INTO FatTest (Anno, NumRif) VALUES (2024, 1)"));
        for (long r = 1; r <= righe; ++r) {
            for (const char* suffisso : {"", "App"}) {
                db.Execute(conn, QStringLiteral("INSERT INTO FatDett%1 (Anno, NumRif, RigDet, RigLiv, Articolo, Qta) "
                                                "VALUES (2024, 1, %2, %2, 'ART%2', %3)")
                                     .arg(QLatin1String(suffisso))
                                     .arg(r)
                                     .arg(*suffisso ? 2 : 1));
                db.Execute(conn, QStringLiteral("INSERT INTO FatLiv%1 (Anno, NumRif, RigLiv, Livello1, Livello2) "
                                                "VALUES (2024, 1, %2, 'S', 'BLU')")
                                     .arg(QLatin1String(suffisso))
                                     .arg(r));
            }
        }
        db.Execute(conn, QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) VALUES "
                                        "('F', 2024, 1, 'MARIO', '7', 'F')"));
        db.CommitTrans(conn);
    });
    const Lavoro programma = [&menu](DbAzienda& db, const QString& conn) {
        const ContestoAzienda contesto{&db, conn, Dialetto::Sqlite, &menu};
        AvanzamentoNullo avanzamento;
        RecDat gestRs;
        StatoRipristino stato(DialogoRipristino::Fatture, contesto, avanzamento, gestRs);
        PreparaCorsa(stato, {.padre = *LeggiVoceGiornale(contesto, QStringLiteral("F"), 2024, 1)});
        EseguiPasso(stato);
        ChiudiTestata(stato);
    };
    const Lavoro sql = [](DbAzienda& db, const QString& conn) {
        const QString chiave = QStringLiteral(" WHERE Anno = 2024 AND NumRif = 1");
        for (const char* fase : {"B", "8"}) {
            db.BeginTrans(conn);
            db.Execute(conn, QStringLiteral("UPDATE LockGest SET Stato = '%1' WHERE Tipo = 'F' AND Anno = 2024 AND "
                                            "NumReg = 1")
                                 .arg(QLatin1String(fase)));
            for (const char* tabella : {"FatDett", "FatLiv", "FatMatr", "FatDetFe"})
                db.Execute(conn, QStringLiteral("DELETE FROM ") + QLatin1String(tabella) + chiave);
            db.Execute(conn, QStringLiteral("DELETE FROM FattRintraccia WHERE Anno = 2024 AND NumReg = 1"));
            if (*fase == '8')
                for (const char* tabella : {"FatDett", "FatLiv"})
                    db.Execute(conn, QStringLiteral("INSERT INTO %1 SELECT * FROM %1App").arg(QLatin1String(tabella))
                                         + chiave);
            db.CommitTrans(conn);
        }
        for (const char* tabella : {"FatDettApp", "FatLivApp", "FatMatrApp", "FatDetFeApp"})
            db.Execute(conn, QStringLiteral("DELETE FROM ") + QLatin1String(tabella) + chiave);
        db.Execute(conn, QStringLiteral("DELETE FROM FattRintracciaApp WHERE Anno = 2024 AND NumReg = 1"));
        db.Execute(conn, QStringLiteral("DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = 2024 AND NumReg = 1"));
    };
    const long memoria = file.Confronta("Salva della modifica", righe, programma, sql);
    file.Controlla(QStringLiteral("SELECT COUNT(*) FROM FatDett WHERE Anno = 2024 AND NumRif = 1 AND Qta = 2"), righe);
    return memoria;
}

long Annulla(const QTemporaryDir& cartella, MenuProva& menu, long righe)
{
    File file(cartella, QStringLiteral("movimento"));
    file.Crea([&menu, righe](DbAzienda& db, const QString& conn) {
        {
            QSqlDatabase sql = db.Database(conn);
            GeneraMovimentiAggiornamento(sql, Dialetto::Sqlite, {.documenti = 1, .righe = 1});
        }
        db.BeginTrans(conn);
        for (long r = 1; r <= righe; ++r)
            db.Execute(conn, QStringLiteral("INSERT INTO MovMagDettApp (Anno, NumReg, RigReg, RigLiv, Articolo, UM, "
                                            "FatCon, Qta, QtaAggMag, ValUnitario, ValTotale, ValEuro, ValLire, "
                                            "FlagStato) VALUES (2024, 1, %1, %1, 'ART%2', 'PZ', 1, 2, 2, 5, 10, 10, "
                                            "19363, '0')")
                                 .arg(r)
                                 .arg(1 + r % 20, 2, 10, QLatin1Char('0')));
        db.CommitTrans(conn);
        AziendaInstallata azienda(db, conn);
        ggMenuClient = &menu;
        QString lock = ggGestRs().Open(db, conn, QString(),
                                       QStringLiteral("SELECT * FROM LockGest WHERE Tipo = 'M' AND Anno = 2024 AND "
                                                      "NumReg = 1"));
        AvanzamentoNullo avanzamento;
        AggMovMagDaApp({&db, conn, Dialetto::Sqlite, &menu}, avanzamento, 2024, 1, true, false, lock, false);
        ggGestRs().Close(lock);
    });
    const Lavoro programma = [&menu](DbAzienda& db, const QString& conn) {
        AvanzamentoNullo avanzamento;
        RecDat gestRs;
        StatoRipristino stato(DialogoRipristino::Ddt, {&db, conn, Dialetto::Sqlite, &menu}, avanzamento, gestRs);
        QString lock = ggGestRs().Open(db, conn, QString(),
                                       QStringLiteral("SELECT * FROM LockGest WHERE Tipo = 'M' AND Anno = 2024 AND "
                                                      "NumReg = 1"));
        int numErrori = 0;
        QString errori;
        RipriMovDdt(stato, 2024, 1, lock, numErrori, errori, true);
        if (numErrori != 0) DifettoBench(errori);
    };
    const Lavoro sql = [](DbAzienda& db, const QString& conn) {
        db.Execute(conn, QStringLiteral("UPDATE LockGest SET Stato = '6' WHERE Tipo = 'M' AND Anno = 2024 AND "
                                        "NumReg = 1"));
        struct RigaMov {
            qlonglong rigReg;
            QString articolo;
            QVariant qta, valore, valoreLire;
        };
        QList<RigaMov> righeMov;
        {
            QSqlQuery q(db.Database(conn));
            q.setForwardOnly(true);
            q.exec(
                QStringLiteral("SELECT RigReg, Articolo, QtaAggMag, ValEuro, ValLire FROM MovMagDett WHERE Anno = "
                               "2024 AND NumReg = 1"));
            while (q.next())
                righeMov.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2), q.value(3), q.value(4)});
        }
        for (const RigaMov& riga : righeMov) {
            db.BeginTrans(conn);
            db.EseguiConValori(conn,
                               QStringLiteral("UPDATE ArticoliProg SET QtaScarico = QtaScarico - ?, ValScarico = "
                                              "ValScarico - ?, ValScaricoLire = ValScaricoLire - ? WHERE Anno = 2024 "
                                              "AND Magazzino = '01' AND Articolo = ?"),
                               {riga.qta, riga.valore, riga.valoreLire, riga.articolo});
            db.EseguiConValori(conn,
                               QStringLiteral("DELETE FROM MovMagDett WHERE Anno = 2024 AND NumReg = 1 AND "
                                              "RigReg = ?"),
                               {riga.rigReg});
            db.CommitTrans(conn);
        }
        for (const char* tabella : {"MovMagMatr", "MovMagRintraccia", "MovMagTes"})
            db.Execute(conn,
                       QStringLiteral("DELETE FROM %1 WHERE Anno = 2024 AND NumReg = 1").arg(QLatin1String(tabella)));
        db.Execute(conn, QStringLiteral("DELETE FROM LockGest WHERE Tipo = 'M' AND Anno = 2024 AND NumReg = 1"));
    };
    const long memoria = file.Confronta("RipriMovDdt", righe, programma, sql, [](DbAzienda& db, const QString& conn) {
        GuastaImportoDiProva(db, conn, QStringLiteral("ArticoliProg"), QStringLiteral("ValScarico"),
                             QStringLiteral("Anno = 2024 AND ValScarico IS NOT NULL"));
    });
    file.Controlla(QStringLiteral("SELECT COUNT(*) FROM MovMagDett WHERE Anno = 2024 AND NumReg = 1"), 0);
    return memoria;
}

long Elenco(const QTemporaryDir& cartella, MenuProva& menu, long righe)
{
    File file(cartella, QStringLiteral("elenco"));
    file.Crea([righe](DbAzienda& db, const QString& conn) {
        db.BeginTrans(conn);
        for (long n = 1; n <= righe / 2; ++n) {
            db.Execute(conn, QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, Ora) "
                                            "VALUES ('F', 2024, %1, 'MARIO', '7', 'F', '2024-03-15 10:30:05')")
                                 .arg(n));
            db.Execute(conn, QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, "
                                            "PadreTipo, PadreAnno, PadreNumReg) VALUES ('M', 2024, %1, 'MARIO', '3', "
                                            "'F', 'F', 2024, %1)")
                                 .arg(n));
        }
        db.CommitTrans(conn);
    });
    long celle = 0;
    const Lavoro programma = [&](DbAzienda& db, const QString& conn) {
        celle = 0;
        const ContestoAzienda contesto{&db, conn, Dialetto::Sqlite, &menu};
        const ElencoGiornale elenco = ElencoFatture(contesto);
        for (const RigaGiornale& riga : LeggiElenco(contesto, elenco)) celle += CelleRiga(elenco, riga).size();
    };
    long celleSql = 0;
    const Lavoro sql = [&](DbAzienda& db, const QString& conn) {
        celleSql = 0;
        // The same query, its rows merged by parent and written as the same twelve cells.
        QSqlQuery q(db.Database(conn));
        q.setForwardOnly(true);
        q.exec(ElencoFatture({&db, conn, Dialetto::Sqlite, &menu}).sql);
        QString precedente;
        while (q.next()) {
            const QString chiave = q.value(QStringLiteral("PUtente")).toString().toUpper() + u'|'
                                   + q.value(QStringLiteral("PAnno")).toString() + u'|'
                                   + q.value(QStringLiteral("PNumReg")).toString();
            if (chiave == precedente) continue;
            precedente = chiave;
            QStringList riga;
            for (const char* colonna : {"PUtente", "PAnno", "PNumReg", "PStato", "PStato", "MStato", "MStato",
                                        "PGestione", "PGestione", "MAnno", "MNumReg"})
                riga << q.value(QLatin1String(colonna)).toString();
            riga << q.value(QStringLiteral("POra")).toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
            celleSql += riga.size();
        }
    };
    const long memoria = file.Confronta("Elenco dei lavori interrotti", righe, programma, sql);
    if (celle == 0 || celle != celleSql)
        DifettoBench(QStringLiteral("elenco diverso: %1 celle contro %2").arg(celle).arg(celleSql));
    return memoria;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<long> dimensioni{10000, 5000, 5000};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Recupero dei lavori interrotti (salva, annulla, elenco) contro l'SQL semplice.",
            {"righe", "movimento", "lock"}, dimensioni, MotoriBench::Sqlite, 0,
            "aumenta di 1 un progressivo di articolo che RipriMovDdt ha scritto"))
        return *uscita;
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench_recovery")));
    MenuProva menu;
    menu.utente = QStringLiteral("MARIO");
    ggMenuClient = &menu;
    UtilComuni::ImpostaDialetto(Dialetto::Sqlite);
    PrimoPulsante messaggi;
    ImpostaServizioMessaggi(&messaggi);
    long memoria[2][3] = {};
    for (const int volte : {1, 2}) {
        memoria[volte - 1][0] = Salva(cartella, menu, dimensioni[0] * volte);
        memoria[volte - 1][1] = Annulla(cartella, menu, dimensioni[1] * volte);
        memoria[volte - 1][2] = Elenco(cartella, menu, dimensioni[2] * volte);
    }
    const char* const misure[] = {"Salva della modifica", "RipriMovDdt", "Elenco dei lavori interrotti"};
    for (int m = 0; m < 3; ++m)
        std::printf("%-28s memoria del programma al doppio delle righe: %ld kB contro %ld kB (%+.0f%%)\n", misure[m],
                    memoria[1][m], memoria[0][m],
                    memoria[0][m] > 0 ? 100.0 * double(memoria[1][m] - memoria[0][m]) / double(memoria[0][m]) : 0.0);
    return EsitoBench();
}
