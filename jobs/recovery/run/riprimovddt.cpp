#include "jobs/recovery/run/riprimovddt.h"

#include "engines/stock/disaggmovimenti.h"
#include "frame/core/accumulatoreerrori.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "jobs/recovery/run/fasidocumento.h"
#include "jobs/recovery/run/statoripristino.h"
#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"

namespace {

const QString kDove = QStringLiteral(" di Evade Ddt");

// The recordsets of the reversals, kept for the program's life.
RecDat& GestRsRipri()
{
    static RecDat gestRs;
    return gestRs;
}

bool GestisceLivelli(const StatoRipristino& stato)
{
    if (!stato.contesto.menu) return false;
    return stato.contesto.menu->LeggiPar(QStringLiteral("Mag.GesTaglie"), QString())
               .toString()
               .trimmed()
               .compare(QLatin1String("S"), Qt::CaseInsensitive)
           == 0;
}

QString Movimento(int anno, long numReg)
{
    return QStringLiteral("Movimento n.rif %1 anno %2").arg(numReg).arg(anno);
}

// Reverses and deletes the rows of one table of the movement; false, with
// the error line, when a row was left unreversed, or was found reversed by
// another program since the run read it (which then owns the undo).
bool Disaggiorna(const StatoRipristino& stato, int anno, long numReg, const QString& tipo, QString& rsRighe,
                 QString& rsTes, AccumulatoreErrori& errori)
{
    int modoErrore = 0;
    const int esito = DisaggMovimenti(stato.contesto, stato.avanzamento, anno, numReg, GestRsRipri(), rsRighe, tipo,
                                      true, rsTes, true, QStringLiteral("2"), modoErrore);
    if (esito == 0) return true;
    errori.Accoda(
        esito,
        (esito == ErroriDb::RecordEliminato ? QStringLiteral("Righe già disaggiornate da un altro programma, ")
                                            : QStringLiteral("Righe non disaggiornate, "))
            + Movimento(anno, numReg),
        kDove);
    return false;
}

void Cancella(const StatoRipristino& stato, const QString& tabella, int anno, long numReg)
{
    stato.contesto.db->EseguiConValori(stato.contesto.connessione,
                                       QStringLiteral("DELETE FROM %1 WHERE Anno = ? AND NumReg = ?").arg(tabella),
                                       {anno, static_cast<qlonglong>(numReg)});
}

bool HaRighe(const StatoRipristino& stato, const QString& tabella, int anno, long numReg)
{
    return !stato.contesto.db
                ->LeggiRigaConValori(stato.contesto.connessione,
                                     QStringLiteral("SELECT 1 FROM %1 WHERE Anno = ? AND NumReg = ?").arg(tabella),
                                     {anno, static_cast<qlonglong>(numReg)})
                .isEmpty();
}

// A movement whose header is gone and whose rows the undo reverses are gone
// too was undone by a run stopped before it released the lock: only the
// serial and lot rows (deleted before the header) and the lock are left to go.
bool GiaAnnullato(const StatoRipristino& stato, int anno, long numReg)
{
    if (HaRighe(stato, QStringLiteral("MovMagTes"), anno, numReg)) return false;
    if (HaRighe(stato, QStringLiteral("MovMagDett"), anno, numReg)) return false;
    return !GestisceLivelli(stato) || !HaRighe(stato, QStringLiteral("MovMagLiv"), anno, numReg);
}

// The serial and lot rows, the header and the lock row go in one unit: a run
// stopped among them leaves the movement with its header and lock, and the
// next run deletes them all.
void CancellaTestataELock(const StatoRipristino& stato, int anno, long numReg, QString& nomeRsLock, bool chiudi)
{
    Transazione transazione(stato.contesto);
    Cancella(stato, QStringLiteral("MovMagMatr"), anno, numReg);
    Cancella(stato, QStringLiteral("MovMagRintraccia"), anno, numReg);
    Cancella(stato, QStringLiteral("MovMagTes"), anno, numReg);
    SbloccaDocumento(nomeRsLock, false);
    transazione.Conferma();
    if (!chiudi) return;
    ggGestRs().Close(nomeRsLock);
    nomeRsLock.clear();
}

void CancMovDdt(const StatoRipristino& stato, int anno, long numReg, QString& nomeRsLock, bool chiudi,
                AccumulatoreErrori& errori)
{
    const RisultatoFase fase = AvanzaFase(stato.contesto, nomeRsLock, FasiGestioneMovimento::CancellazioneTestata);
    if (!fase.Scritta()) {
        errori.Accoda(fase.Errore().numero(), QStringLiteral("Errore nel locaggio, ") + Movimento(anno, numReg), kDove);
        return;
    }
    if (GiaAnnullato(stato, anno, numReg)) {
        CancellaTestataELock(stato, anno, numReg, nomeRsLock, chiudi);
        return;
    }
    QString rsTes;
    QString rsLivelli;
    QString rsDettagli;
    const auto chiudiRecordset = [&] {
        for (QString* nome : {&rsTes, &rsLivelli, &rsDettagli}) {
            if (!nome->isEmpty()) GestRsRipri().Close(*nome);
            nome->clear();
        }
    };
    try {
        const bool fatto =
            (!GestisceLivelli(stato) || Disaggiorna(stato, anno, numReg, QStringLiteral("L"), rsLivelli, rsTes, errori))
            && Disaggiorna(stato, anno, numReg, QStringLiteral("D"), rsDettagli, rsTes, errori);
        chiudiRecordset();
        if (fatto) CancellaTestataELock(stato, anno, numReg, nomeRsLock, chiudi);
    } catch (...) {
        chiudiRecordset();
        throw;
    }
}

}  // namespace

void RipriMovDdt(const StatoRipristino& stato, int anno, long numReg, QString& nomeRsLock, int& numErrori,
                 QString& errori, bool chiudi)
{
    AccumulatoreErrori accumulatore;
    try {
        CancMovDdt(stato, anno, numReg, nomeRsLock, chiudi, accumulatore);
    } catch (const ErroreRuntime& errore) {
        accumulatore.Accoda(errore.numero(), errore.descrizione(), kDove);
    }
    numErrori = accumulatore.Numero();
    errori = accumulatore.Testo();
}
