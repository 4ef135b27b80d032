// Times the recovery of interrupted deletions and DDT-to-invoice runs on a
// generated SQLite company beside the plain SQL that does the same deletes,
// each statement prepared once and bound: "&Completa" on an invoice of N
// rows (10.000), and the recovery of a DDT-to-invoice run
// of M invoices (500), half of them on the worklist (closed; the plain side
// is the document-update bench's closing) and half stripped of the rows of
// the locked DDTs they name, from the row of an invoice. The plain SQL runs
// twice: with the recovery's own commits (each statement on its own), and
// with one transaction per document, which the target applies to. Each at
// two sizes (N/2 and N, M/2 and M), the best of three,
// printing both times, their ratio, the documents a second, the worst times
// and the peak memory of each side's best run. After each run its copy must
// hold, in every table, the rows the recovery's copy held in the first round
// (bench/improntetabelle.h): a table that differs is printed with its first
// differing row and ends the benchmark with 1; "--guasto-di-prova" deletes,
// after each recovery of a DDT-to-invoice run, one invoice row it should have
// left, which the comparison must find.
// Usage: bench_passievasione [rows] [invoices] [--memoria] [--guasto-di-prova].
#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/docupdate/chiusurasql.h"
#include "bench/improntetabelle.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "frame/core/globali.h"
#include "platform/data/dbazienda.h"
#include "schema/schema.h"
#include "tests/recovery/corsapasso.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {

constexpr int kAnno = 2024;

double Secondi(const std::function<void()>& lavoro)
{
    QElapsedTimer tempo;
    tempo.start();
    lavoro();
    return tempo.elapsed() / 1000.0;
}

// An open company copy with the program's globals pointing at it.
struct Azienda {
    DbAzienda db;
    QString conn;
    MenuProva menu;
    std::optional<AziendaInstallata> installata;
    explicit Azienda(const QString& file)
    {
        conn = db.ApriConnessione(file);
        menu.utente = QLatin1String(UtenteAggiornamento);
        installata.emplace(db, conn);
        ggMenuClient = &menu;
    }
    ~Azienda()
    {
        ggMenuClient = nullptr;
        installata.reset();
        db.ChiudiConnessione(conn);
    }
    ContestoAzienda Contesto() { return {&db, conn, Dialetto::Sqlite, &menu}; }
    QSqlDatabase Sql() { return db.Database(conn); }
};

// "&Completa": the invoice's tables one statement each, the header, then its
// lock row; with `unita` in one transaction, the unit a deletion must leave
// whole, else each statement committed on its own as the recovery does.
void CompletaSql(QSqlDatabase sql, bool unita)
{
    if (unita) sql.transaction();
    for (const char* istruzione :
         {"DELETE FROM FatDett WHERE Anno = ? AND NumRif = ?", "DELETE FROM FatLiv WHERE Anno = ? AND NumRif = ?",
          "DELETE FROM FatMatr WHERE Anno = ? AND NumRif = ?",
          "DELETE FROM FattRintraccia WHERE Anno = ? AND NumReg = ?",
          "DELETE FROM FatSpese WHERE Anno = ? AND NumRif = ?",
          "DELETE FROM FatAccum WHERE FatAnno = ? AND FatNumRif = ?",
          "DELETE FROM FatDetFe WHERE Anno = ? AND NumRif = ?", "DELETE FROM FatTestFe WHERE Anno = ? AND NumRif = ?",
          "DELETE FROM FatScadenze WHERE Anno = ? AND NumRif = ?", "DELETE FROM FatTest WHERE Anno = ? AND NumRif = ?"})
        Esegui(sql, QString::fromLatin1(istruzione), {kAnno, 1});
    Esegui(sql, "DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {kAnno, 1});
    if (unita) sql.commit();
}

// The recovery of the run from an invoice's row: the worklist closed, then
// every invoice still locked stripped of the rows of every locked DDT: with
// `unita` one transaction per invoice, else each statement committed on its
// own as the recovery does; no read is left open from one invoice to the next.
void EvasioneSql(QSqlDatabase sql, int fatture, int chiuse, bool unita)
{
    ChiusuraSql(sql, kAnno, chiuse, false, QString::fromLatin1(UtenteAggiornamento), QStringLiteral("EvaRipriEddt"));
    QList<int> ddt;
    QSqlQuery& righeDdt = Esegui(sql, "SELECT NumReg FROM LockGest WHERE Gestione = '0' AND Tipo = 'D' AND Utente = ?",
                                 {UtenteAggiornamento});
    while (righeDdt.next()) ddt << righeDdt.value(0).toInt();
    for (int f = chiuse + 1; f <= fatture; ++f) {
        if (unita) sql.transaction();
        QSqlQuery& testa = Esegui(sql, "SELECT RagDDT FROM FatTest WHERE Anno = ? AND NumRif = ?", {kAnno, f});
        testa.next();
        QSet<int> riferiti;
        QSqlQuery& provenienze = Esegui(
            sql, "SELECT DISTINCT AnnoRifProv, NumRifProv FROM FatDett WHERE Anno = ? AND NumRif = ?", {kAnno, f});
        while (provenienze.next()) riferiti.insert(provenienze.value(1).toInt());
        for (int d : ddt) {
            if (!riferiti.contains(d)) continue;
            const QVariantList chiave{kAnno, f, kAnno, d};
            for (const char* istruzione :
                 {"DELETE FROM FatMatr WHERE Anno = ? AND NumRif = ? AND EXISTS (SELECT 1 FROM FatDett WHERE "
                  "FatDett.Anno = FatMatr.Anno AND FatDett.NumRif = FatMatr.NumRif AND FatDett.RigLiv = FatMatr.RigLiv "
                  "AND FatDett.AnnoRifProv = ? AND FatDett.NumRifProv = ?)",
                  "DELETE FROM FattRintraccia WHERE Anno = ? AND NumReg = ? AND EXISTS (SELECT 1 FROM FatDett WHERE "
                  "FatDett.Anno = FattRintraccia.Anno AND FatDett.NumRif = FattRintraccia.NumReg AND FatDett.RigLiv = "
                  "FattRintraccia.RigLiv AND FatDett.AnnoRifProv = ? AND FatDett.NumRifProv = ?)",
                  "DELETE FROM FatDetFe WHERE Anno = ? AND NumRif = ? AND EXISTS (SELECT 1 FROM FatDett WHERE "
                  "FatDett.Anno = FatDetFe.Anno AND FatDett.NumRif = FatDetFe.NumRif AND FatDett.RigLiv = "
                  "FatDetFe.RigLiv AND FatDett.AnnoRifProv = ? AND FatDett.NumRifProv = ?)",
                  "DELETE FROM FatDett WHERE Anno = ? AND NumRif = ? AND AnnoRifProv = ? AND NumRifProv = ?"})
                Esegui(sql, QString::fromLatin1(istruzione), chiave);
        }
        Esegui(sql, "DELETE FROM DocDaElab WHERE Utente = ? AND Programma = 'EvaRipriEddt' AND Anno = ? AND NumReg = ?",
               {UtenteAggiornamento, kAnno, f});
        QSqlQuery& righe = Esegui(sql, "SELECT RigDet FROM FatDett WHERE Anno = ? AND NumRif = ? LIMIT 1", {kAnno, f});
        if (!righe.next()) {
            for (const char* istruzione : {"DELETE FROM FatLiv WHERE Anno = ? AND NumRif = ?",
                                           "DELETE FROM FatMatr WHERE Anno = ? AND NumRif = ?",
                                           "DELETE FROM FattRintraccia WHERE Anno = ? AND NumReg = ?",
                                           "DELETE FROM FatAccum WHERE FatAnno = ? AND FatNumRif = ?",
                                           "DELETE FROM FatSpese WHERE Anno = ? AND NumRif = ?",
                                           "DELETE FROM FatDetFe WHERE Anno = ? AND NumRif = ?",
                                           "DELETE FROM FatTestFe WHERE Anno = ? AND NumRif = ?",
                                           "DELETE FROM FatScadenze WHERE Anno = ? AND NumRif = ?",
                                           "DELETE FROM FatTest WHERE Anno = ? AND NumRif = ?"})
                Esegui(sql, QString::fromLatin1(istruzione), {kAnno, f});
        }
        Esegui(sql, "DELETE FROM LockGest WHERE Tipo = 'F' AND Anno = ? AND NumReg = ?", {kAnno, f});
        if (unita) sql.commit();
        FinisciLetture();
    }
    Esegui(sql,
           "DELETE FROM LockGest WHERE Gestione = '0' AND Tipo = 'D' AND Utente = ? AND NOT EXISTS (SELECT 1 FROM "
           "LockGest Figli WHERE Figli.PadreTipo = LockGest.Tipo AND Figli.PadreAnno = LockGest.Anno AND "
           "Figli.PadreNumReg = LockGest.NumReg)",
           {UtenteAggiornamento});
}

struct Prova {
    const char* titolo;
    OpzioniMovimenti opzioni;
    std::function<void(Azienda&)> prepara;
    std::function<void(Azienda&)> motore;
    std::function<void(Azienda&, bool unita)> sql;
    // The test hook's spoiling of the recovery's copy; none for a part that leaves no row it wrote.
    std::function<void(Azienda&)> guasta = {};
};

// Engine and plain SQL in turn on fresh copies, three times each: the best
// time of each side counts, with the peak memory of its best run; the worst
// is printed beside it.
void Misura(const QTemporaryDir& cartella, const Prova& prova, int quanti)
{
    const QString base = cartella.filePath(QStringLiteral("base.db"));
    QFile::remove(base);
    QFile(base).open(QIODevice::WriteOnly);
    {
        Azienda a(base);
        {
            QSqlDatabase db = a.Sql();
            ApplicaSchemaAzienda(db, Dialetto::Sqlite);
            GeneraMovimentiAggiornamento(db, Dialetto::Sqlite, prova.opzioni);
        }
        if (prova.prepara) prova.prepara(a);
    }
    const auto copia = [&](const char* nome) {
        const QString file = cartella.filePath(QString::fromLatin1(nome));
        QFile::remove(file);
        QFile::copy(base, file);
        return file;
    };
    Estremi motore;
    Estremi sql[2];
    QString memoriaMotore, memoriaSql[2];
    ConfrontoCopie contenuti(QStringLiteral("recupero del primo giro"));
    const QString cosa = QStringLiteral("%1 %2").arg(QString::fromUtf8(prova.titolo)).arg(quanti);
    for (int giro = 0; giro < 3; ++giro) {
        {
            Azienda a(copia("motore.db"));
            const PiccoMemoria picco;
            if (motore.Conta(Secondi([&] { prova.motore(a); }))) memoriaMotore = picco.Testo();
            if (prova.guasta) prova.guasta(a);
            contenuti.Confronta(QStringLiteral("%1, giro %2, recupero").arg(cosa).arg(giro + 1), a.db, a.conn);
        }
        for (const bool unita : {false, true}) {
            Azienda a(copia("sql.db"));
            const PiccoMemoria picco;
            if (sql[unita].Conta(Secondi([&] { prova.sql(a, unita); }))) memoriaSql[unita] = picco.Testo();
            contenuti.Confronta(QStringLiteral("%1, giro %2, SQL con %3")
                                    .arg(cosa)
                                    .arg(giro + 1)
                                    .arg(unita ? QStringLiteral("una transazione per documento")
                                               : QStringLiteral("i commit del recupero")),
                                a.db, a.conn);
        }
    }
    std::printf("%s (%d, il migliore di 3 giri): recupero %.3f s, il peggiore %.3f s (%s)\n", prova.titolo, quanti,
                motore.migliore, motore.peggiore, qPrintable(memoriaMotore));
    for (const bool unita : {false, true})
        std::printf("  SQL, %s: %.3f s, %s, il peggiore %.3f s (%s)\n",
                    unita ? "una transazione per documento, obiettivo 2,0x" : "i commit del recupero",
                    sql[unita].migliore, qPrintable(TestoRapporto(motore.migliore, sql[unita].migliore, quanti)),
                    sql[unita].peggiore, qPrintable(memoriaSql[unita]));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<long> valori{10000, 500};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Recupero delle cancellazioni e delle evasioni interrotte contro l'SQL semplice.",
            {"righe", "fatture"}, valori, MotoriBench::Sqlite, 0,
            "elimina una riga di fattura che il recupero di un'evasione ha lasciato"))
        return *uscita;
    PrimoPulsante messaggi;
    ImpostaServizioMessaggi(&messaggi);
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench_passievasione")));
    for (const int righe : {int(valori[0] / 2), int(valori[0])}) {
        Misura(cartella,
               {.titolo = "Completa della cancellazione di una fattura, righe",
                .opzioni = {.tipo = OpzioniMovimenti::EvasioneInterrotta,
                            .documenti = 1,
                            .righe = righe,
                            .anno = kAnno,
                            .fatture = 1},
                .prepara =
                    [](Azienda& a) {
                        a.db.Execute(a.conn, "UPDATE LockGest SET Gestione = 'F', Stato = '6' WHERE Tipo = 'F'");
                        a.db.Execute(a.conn, "DELETE FROM LockGest WHERE Tipo <> 'F'");
                    },
                .motore = [](Azienda& a) { CorsaPasso(DialogoRipristino::Fatture, a.Contesto(), "F", kAnno, 1); },
                .sql = [](Azienda& a, bool unita) { CompletaSql(a.Sql(), unita); }},
               righe);
    }
    for (const int fatture : {int(valori[1] / 2), int(valori[1])}) {
        const int chiuse = fatture / 2;
        Misura(
            cartella,
            {.titolo = "Recupero di un'evasione DDT interrotta, fatture",
             .opzioni = {.tipo = OpzioniMovimenti::EvasioneInterrotta,
                         .documenti = 1,
                         .righe = 5,
                         .anno = kAnno,
                         .fatture = fatture,
                         .chiuse = chiuse,
                         .altraRiga = true},
             .prepara = {},
             .motore =
                 [fatture](Azienda& a) { CorsaPasso(DialogoRipristino::Fatture, a.Contesto(), "F", kAnno, fatture); },
             .sql = [fatture, chiuse](Azienda& a, bool unita) { EvasioneSql(a.Sql(), fatture, chiuse, unita); },
             .guasta =
                 [](Azienda& a) {
                     EliminaRigaDiProva(a.db, a.conn, QStringLiteral("FatDett"), QStringLiteral("1 = 1"));
                 }},
            fatture);
    }
    return EsitoBench();
}
