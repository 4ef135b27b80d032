// Runs one document-update batch on a SQLite company file, for the tests
// that kill it halfway: "provvigioni <anno> <numero>" creates the
// commissions of one invoice; "chiusura <anno>" closes the invoices of the
// worklist; "bolla <anno>" rebuilds the own movement of every invoice still
// in its journal, "riprezza <anno>" re-prices the DDT movements of invoice 1
// and "ordini <anno>" gives its orders back, each resuming from the journal
// phases as the recovery does. Prints "avvio" when the run starts and "fine"
// when it ended.
#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/chiusurafatture.h"
#include "engines/docupdate/disaggiornamentoprovenienza.h"
#include "engines/docupdate/recordsetfattura.h"
#include "engines/stock/aggmovmagdaapp.h"
#include "frame/core/globali.h"
#include "frame/locks/comlock.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "tests/support/programmafiglio.h"
#include "tools/demogen/aggiornamentodemo.h"

#include <cstdio>

namespace {

// The result is the name of a recordset held by the shared ggGestRs(), not the row itself. A
// missing journal row is no error here: the recordset is just empty, which Fase turns into an
// empty phase.
QString ApriLock(DbAzienda& db, const QString& tipo, int anno, int numero)
{
    return ggGestRs().Open(db, gsNomeConn, QString(),
                           QStringLiteral("SELECT * FROM LockGest WHERE Tipo = '%1' AND Anno = %2 AND NumReg = %3")
                               .arg(tipo)
                               .arg(anno)
                               .arg(numero));
}

// An empty result means that the document has no journal row. Bolle then makes the full run, while
// Riprezza skips the movement.
QString Fase(const QString& rsLock)
{
    return ggGestRs().NoRecords(rsLock) ? QString() : ggGestRs().Value(rsLock, QStringLiteral("Stato")).toString();
}

// Errors collected by a run go to stderr only; they do not change the exit code of the process.
int Riporta(int numErrori, const QString& errori)
{
    if (numErrori != 0) std::fprintf(stderr, "%s\n", qPrintable(errori));
    return numErrori;
}

// Each invoice still in the journal: staged rows at phase "2" are emptied and
// the run starts again; at "3" the posting resumes, without the removal when
// the posting lock shows "3".
void Bolle(DbAzienda& db, const ContestoAzienda& contesto, int16_t anno)
{
    AvanzamentoNullo avanzamento;
    RecDat elenco;
    // The list lives in its own RecDat, apart from the recordsets the updates open in ggGestRs().
    // It is not filtered by year: each number is looked up under the year given, so the journal is
    // expected to hold invoices of that year.
    const QString fatture = elenco.Open(db, gsNomeConn, QString(),
                                        QStringLiteral("SELECT NumReg FROM LockGest WHERE Tipo = 'F' ORDER BY NumReg"),
                                        false, RsSolaLettura);
    for (; !elenco.Eof(fatture); elenco.MoveNext(fatture)) {
        const int32_t numero = elenco.Value(fatture, QStringLiteral("NumReg")).toInt();
        QString lockFat = ApriLock(db, QStringLiteral("F"), anno, numero);
        QString lockMov = ApriLock(db, QStringLiteral("M"), anno, numero);
        const QString fase = Fase(lockFat);
        if (fase == QLatin1String("3")) {
            // At "3" with no posting lock there is no movement left to post, and the invoice is
            // passed over.
            if (!ggGestRs().NoRecords(lockMov)) {
                const bool soloAggiorna = Fase(lockMov) == QLatin1String("3");
                // The posting lock is released only after a result of 0; otherwise it stays in the
                // journal with its phase, for a later run to find.
                if (AggMovMagDaApp(contesto, avanzamento, anno, numero, true, false, lockMov, soloAggiorna) == 0)
                    SbloccaDocumento(lockMov, true);
            }
            continue;
        }
        if (fase == QLatin1String("2")) {
            // The staged rows go before the phase is set back. Killed in between, the journal
            // still says "2" and the next run empties them again; in the other order a phase "1"
            // could stand over leftover rows.
            for (const char* tabella : {"MovMagDettApp", "MovMagLivApp", "MovMagMatrApp", "MovMagRintracciaApp"})
                db.Execute(gsNomeConn, QStringLiteral("DELETE FROM %1 WHERE Anno = %2 AND NumReg = %3")
                                           .arg(QLatin1String(tabella))
                                           .arg(anno)
                                           .arg(numero));
            db.Execute(gsNomeConn,
                       QStringLiteral("UPDATE LockGest SET Stato = '1' WHERE Tipo = 'F' AND NumReg = %1").arg(numero));
            // Opened again so that the run starts from a recordset holding "1", not the "2" read
            // before the UPDATE.
            lockFat = ApriLock(db, QStringLiteral("F"), anno, numero);
        }
        const QString testa = ApriTestataFattura(ggGestRs(), contesto, anno, numero);
        const QString righe = ApriRigheFattura(ggGestRs(), contesto, anno, numero);
        // The movement header may not exist yet; the recordset is passed on even when empty.
        const QString testaMov = ggGestRs().Open(
            db, gsNomeConn, QString(),
            QStringLiteral("SELECT * FROM MovMagTes WHERE Anno = %1 AND NumReg = %2").arg(anno).arg(numero));
        int numErrori = 0;
        QString errori;
        // The header recordset serves for two arguments, and the resume step is 0, a run from the
        // beginning. Riprezza calls the same method with the list of DDT movements and a step from
        // 1 to 4.
        AggiornamentoFattura(contesto, avanzamento, ggGestRs())
            .AggiornaFattura(lockFat, lockMov, testaMov, QStringLiteral("FatDett"), QStringLiteral("FatLiv"), numErrori,
                             errori, false, false, testa, testa, righe, QString(), QStringLiteral("FatMatr"),
                             QStringLiteral("FattRintraccia"), 0, QString());
        Riporta(numErrori, errori);
    }
}

// The DDT movements of invoice 1 from the first one still locked, at the
// step its phase gives.
void Riprezza(DbAzienda& db, const ContestoAzienda& contesto, int16_t anno)
{
    AvanzamentoNullo avanzamento;
    AggiornamentoFattura aggiornamento(contesto, avanzamento, ggGestRs());
    const QString lista = aggiornamento.LockMovDdtCollegati(anno, 1, false);
    // -1 stands for no movement still locked, since the steps found below start from 1.
    int ripresa = -1;
    for (ggGestRs().MoveFirst(lista); !ggGestRs().Eof(lista); ggGestRs().MoveNext(lista)) {
        const QString lock = ApriLock(db, QStringLiteral("M"), anno,
                                      ggGestRs().Value(lista, QStringLiteral("DdtTest.NumMovim")).toInt());
        const QString fase = Fase(lock);
        // Only the phase was needed; the lock is closed before the next movement is looked at.
        ggGestRs().Close(lock);
        if (fase.isEmpty()) continue;
        // Phase and step are different scales: "2" resumes at 2, "4" at 3, "B" or "3" at 4, and
        // another phase, such as "1", at 1.
        if (fase == QLatin1String("2"))
            ripresa = 2;
        else if (fase == QLatin1String("4"))
            ripresa = 3;
        else if (fase == QLatin1String("B") || fase == QLatin1String("3"))
            ripresa = 4;
        else
            ripresa = 1;
        // Leaving here keeps lista on this movement, and AggiornaFattura receives it in that
        // position.
        break;
    }
    // With no journal row left for the movements there is nothing to resume, and the invoice is
    // not touched.
    if (ripresa < 0) return;
    QString lockFat = ApriLock(db, QStringLiteral("F"), anno, 1);
    // Starts empty, whereas Bolle hands over a posting lock it has already opened.
    QString lockMov;
    const QString testa = ApriTestataFattura(ggGestRs(), contesto, anno, 1);
    const QString righe = ApriRigheFattura(ggGestRs(), contesto, anno, 1);
    int numErrori = 0;
    QString errori;
    aggiornamento.AggiornaFattura(lockFat, lockMov, lista, QStringLiteral("FatDett"), QStringLiteral("FatLiv"),
                                  numErrori, errori, true, false, testa, testa, righe, QString(),
                                  QStringLiteral("FatMatr"), QStringLiteral("FattRintraccia"), ripresa, QString());
    Riporta(numErrori, errori);
}

}  // namespace

int main(int argc, char** argv)
{
    ProgrammaFiglio programma(argc, argv);
    const QStringList& argomenti = programma.Argomenti();
    // The company file, the job and the year are required; exit code 2 tells a wrong call from a
    // run that failed, which gives 1.
    if (argomenti.size() < 3) return 2;
    programma.ApriAzienda(argomenti[0]);
    programma.Menu().utente = QLatin1String(UtenteAggiornamento);
    // Switches on the choice of payment terms by amount band, which the closing of invoices reads.
    programma.Parametro(QStringLiteral("Personal.EvasioneDDT.§CodPagVar"), QStringLiteral("S"));
    DbAzienda& db = programma.Db();
    const ContestoAzienda contesto = programma.Contesto();
    const QString lavoro = argomenti[1];
    const int16_t anno = int16_t(argomenti[2].toInt());
    // Written after the company is open and before the first change, so a parent process that
    // waits for it knows the job is about to write.
    ProgrammaFiglio::Scrivi(QStringLiteral("avvio"));
    try {
        if (lavoro == QLatin1String("provvigioni")) {
            // value() gives an empty string when the fourth argument is absent, so the number
            // becomes 0 instead of an access out of range.
            const int32_t numero = argomenti.value(3).toInt();
            QString lock =
                ggGestRs().Open(db, gsNomeConn, QString(),
                                QStringLiteral("SELECT * FROM LockGest WHERE Tipo = 'F' AND Anno = %1 AND NumReg = %2")
                                    .arg(anno)
                                    .arg(numero));
            const QString testa = ApriTestataFattura(ggGestRs(), contesto, anno, numero);
            const QString righe = ApriRigheFattura(ggGestRs(), contesto, anno, numero);
            int numErrori = 0;
            QString errori;
            AvanzamentoNullo avanzamento;
            AggiornamentoFattura(contesto, avanzamento, ggGestRs())
                .CreaProvvigioni(lock, testa, testa, righe, numErrori, errori);
            if (numErrori != 0) std::fprintf(stderr, "%s\n", qPrintable(errori));
        } else if (lavoro == QLatin1String("bolla")) {
            Bolle(db, contesto, anno);
        } else if (lavoro == QLatin1String("riprezza")) {
            Riprezza(db, contesto, anno);
        } else if (lavoro == QLatin1String("ordini")) {
            QString lock;
            QString messaggio;
            // Fixed on invoice 1 of the year, as Riprezza is. The lock starts empty and is passed
            // by name, with the message text beside it.
            DisaggiornamentoProvenienza(contesto, FamigliaDocumento::Fatture())
                .DisaggDocProvenienza(QStringLiteral("N"), QStringLiteral("O"), anno, 1, lock, QStringLiteral("F"),
                                      QStringLiteral("F"), true, messaggio, true, true);
        } else {
            // The closing is the fallback: a job name matching none of the above also ends here.
            // The worklist is taken for every user, by year and number.
            const QString elenco =
                ggGestRs().Open(db, gsNomeConn, QString(),
                                QStringLiteral("SELECT * FROM DocDaElab WHERE Comando = 'C' ORDER BY Anno, NumReg"));
            int numErrori = 0;
            QString errori;
            ChiusuraFatture(contesto, ggGestRs()).ChiudiFatture(elenco, anno, errori, numErrori);
            if (numErrori != 0) std::fprintf(stderr, "%s\n", qPrintable(errori));
        }
    } catch (const ErroreRuntime& errore) {
        // An exception ends the process with 1 and without "fine". Errors only counted in
        // numErrori are printed, but the run still reaches "fine" and returns 0.
        std::fprintf(stderr, "%s\n", qPrintable(errore.descrizione()));
        return 1;
    }
    ProgrammaFiglio::Scrivi(QStringLiteral("fine"));
    return 0;
}
