// The programs that the recovery's kill tests stop halfway, each on a SQLite
// company file: "modifica [fase]" plays an edit of invoice 2024/37 through the
// staging tables as the suite's entry programs do (staging copy and edit, lock and
// phases "0", "9", "U", "7", "A", "P", copy-back "B" and "8", unlock, staging
// emptied) and, with a phase, ends at once when that phase is committed;
// "copia" plays the rest of that edit from the copy-back on; "posta" stages
// and posts the rows of stock movement 2024/1 under its lock; "annulla"
// undoes that movement as the recovery does (RipriMovDdt); "recupera" runs
// the recovery of the invoice dialog on invoice 2024/37, every question
// answered with its first button. Prints "avvio" when the run starts and
// "fine" when it ended.
#include "engines/docupdate/appoggiodocumento.h"
#include "engines/stock/aggmovmagdaapp.h"
#include "frame/core/globali.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "frame/locks/giornale.h"
#include "frame/messages/servizio_messaggi.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "jobs/recovery/run/riprimovddt.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/giornaleprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/primopulsante.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kAnno = 2024;
constexpr long kFattura = 37;

const char* const kAppoggio[][2] = {{"FatDett", "NumRif"},
                                    {"FatLiv", "NumRif"},
                                    {"FatMatr", "NumRif"},
                                    {"FattRintraccia", "NumReg"},
                                    {"FatDetFe", "NumRif"}};

QString ApriLock(DbAzienda& db, const QString& tipo, long numero)
{
    return ggGestRs().Open(db, gsNomeConn, QString(),
                           QStringLiteral("SELECT * FROM LockGest WHERE Tipo = '%1' AND Anno = %2 AND NumReg = %3")
                               .arg(tipo)
                               .arg(kAnno)
                               .arg(numero));
}

void Fase(const ContestoAzienda& contesto, const QString& lock, const char* fase)
{
    AvanzaFase(contesto, lock, QString::fromLatin1(fase)).RichiediScritta();
}

// The edit from the copy-back on: the staged rows go live, the lock goes,
// the staging set is emptied.
void Copia(const ContestoAzienda& contesto, QString& lock)
{
    if (!RipriDocDaAppoggio(contesto, FamigliaDocumento::Fatture(), kAnno, kFattura, false, true, lock, false))
        throw ErroreRuntime(1, QStringLiteral("copia non riuscita"));
    SbloccaDocumento(lock, true);
    CancDocTabelle(contesto, kAnno, kFattura, QStringLiteral("FatDettApp"), QStringLiteral("FatLivApp"), std::nullopt,
                   true, QStringLiteral("FatMatrApp"), QStringLiteral("FattRintracciaApp"),
                   QStringLiteral("FatDetFeApp"));
}

void Modifica(DbAzienda& db, const ContestoAzienda& contesto)
{
    db.BeginTrans(gsNomeConn);
    for (const auto& [tabella, numero] : kAppoggio)
        db.Execute(gsNomeConn, QStringLiteral("INSERT INTO %1App SELECT * FROM %1 WHERE Anno = %2 AND %3 = %4")
                                   .arg(QLatin1String(tabella))
                                   .arg(kAnno)
                                   .arg(QLatin1String(numero))
                                   .arg(kFattura));
    // The edit: the last row deleted, row 1 changed, the others as they were.
    db.Execute(gsNomeConn, QStringLiteral("DELETE FROM FatDettApp WHERE Anno = %1 AND NumRif = %2 AND RigDet = "
                                          "(SELECT MAX(RigDet) FROM FatDettApp WHERE Anno = %1 AND NumRif = %2)")
                               .arg(kAnno)
                               .arg(kFattura));
    db.Execute(gsNomeConn,
               QStringLiteral("UPDATE FatDettApp SET Qta = Qta + 1 WHERE Anno = %1 AND NumRif = %2 AND RigDet = 1")
                   .arg(kAnno)
                   .arg(kFattura));
    db.CommitTrans(gsNomeConn);
    Blocco blocco{.stato = QStringLiteral("0"),
                  .tipo = QStringLiteral("F"),
                  .anno = kAnno,
                  .numReg = kFattura,
                  .nomeRs = QString(),
                  .descrizione = QStringLiteral("La fattura "),
                  .gestione = QStringLiteral("F")};
    if (BloccaDocumento(contesto, blocco) != BloccoPreso) throw ErroreRuntime(1, QStringLiteral("lock non preso"));
    QString lock = blocco.nomeRs;
    for (const char* fase : {"9", "U", "7", "A", "P"}) Fase(contesto, lock, fase);
    Copia(contesto, lock);
}

// Movement 2024/1: one staged row per article, `righe` rows, posted under its lock.
void Posta(DbAzienda& db, const ContestoAzienda& contesto, long righe)
{
    db.BeginTrans(gsNomeConn);
    for (long r = 1; r <= righe; ++r)
        db.Execute(gsNomeConn,
                   QStringLiteral("INSERT INTO MovMagDettApp (Anno, NumReg, RigReg, RigLiv, Articolo, UM, FatCon, Qta, "
                                  "QtaAggMag, ValUnitario, ValTotale, ValEuro, ValLire, FlagStato) VALUES (%1, 1, %2, "
                                  "%2, 'ART%3', 'PZ', 1, 2, 2, 5, 10, 10, 19363, '0')")
                       .arg(kAnno)
                       .arg(r)
                       .arg(1 + r % 20, 2, 10, QLatin1Char('0')));
    db.CommitTrans(gsNomeConn);
    QString lock = ApriLock(db, QStringLiteral("M"), 1);
    AvanzamentoNullo avanzamento;
    if (AggMovMagDaApp(contesto, avanzamento, kAnno, 1, true, false, lock, false) != 0)
        throw ErroreRuntime(1, QStringLiteral("movimento non postato"));
}

void Annulla(const ContestoAzienda& contesto, DbAzienda& db)
{
    QString lock = ApriLock(db, QStringLiteral("M"), 1);
    if (ggGestRs().NoRecords(lock)) return;
    AvanzamentoNullo avanzamento;
    RecDat gestRs;
    StatoRipristino stato(DialogoRipristino::Ddt, contesto, avanzamento, gestRs);
    int numErrori = 0;
    QString errori;
    RipriMovDdt(stato, kAnno, 1, lock, numErrori, errori, true);
    if (numErrori != 0) throw ErroreRuntime(1, errori);
}

void Recupera(const ContestoAzienda& contesto)
{
    AvanzamentoNullo avanzamento;
    RecDat gestRs;
    StatoRipristino stato(DialogoRipristino::Fatture, contesto, avanzamento, gestRs);
    const std::optional<VoceGiornale> voce = LeggiVoceGiornale(contesto, QStringLiteral("F"), kAnno, kFattura);
    if (!voce) return;
    PreparaCorsa(stato, {.padre = *voce}, 1);
    EseguiPasso(stato);
    ChiudiTestata(stato);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() < 3) return 2;
    DbAzienda db;
    GiornaleChiestoDalTest(db);
    MenuProva menu;
    menu.utente = QStringLiteral("D'Angelo");
    ggDb = &db;
    gsNomeConn = db.ApriConnessione(argomenti[1]);
    ggMenuClient = &menu;
    UtilComuni::ImpostaDialetto(Dialetto::Sqlite);
    PrimoPulsante messaggi;
    ImpostaServizioMessaggi(&messaggi);
    const ContestoAzienda contesto{&db, gsNomeConn, Dialetto::Sqlite, &menu};
    const QString lavoro = argomenti[2];
    const QString fermaA = argomenti.value(3);
    if (lavoro == QLatin1String("modifica") && !fermaA.isEmpty())
        OsservatoreFasi = [fermaA](const QString&, int, long, const QString& fase) {
            if (fase == fermaA) _exit(9);
        };
    std::puts("avvio");
    std::fflush(stdout);
    try {
        if (lavoro == QLatin1String("modifica")) {
            Modifica(db, contesto);
        } else if (lavoro == QLatin1String("copia")) {
            QString lock = ApriLock(db, QStringLiteral("F"), kFattura);
            Copia(contesto, lock);
        } else if (lavoro == QLatin1String("posta")) {
            Posta(db, contesto, argomenti.value(3).toLong());
        } else if (lavoro == QLatin1String("annulla")) {
            Annulla(contesto, db);
        } else {
            Recupera(contesto);
        }
    } catch (const ErroreRuntime& errore) {
        std::fprintf(stderr, "%s\n", qPrintable(errore.descrizione()));
        return 1;
    }
    std::puts("fine");
    std::fflush(stdout);
    return 0;
}
