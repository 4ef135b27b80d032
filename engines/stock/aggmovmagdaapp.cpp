/*
 * Moves a stock movement between its live tables and its staging tables, and posts the staged rows
 * back. CreaMovApp empties staging through CancMovApp, then fills it table by table through
 * CopiaRigheMov. AggMovMagDaApp goes the other way: it takes away the old live rows, has the
 * staged level and detail rows posted, then moves serials and lots with the same copy routine.
 * Both write phases on the movement's lock row as they go, and a stopped posting is resumed from
 * that phase, so the phase writes must keep their place among the data steps.
 */
#include "engines/stock/aggmovmagdaapp.h"

#include "engines/stock/bloccamovimento.h"
#include "engines/stock/datimag.h"
#include "engines/stock/disaggmovimenti.h"
#include "engines/stock/fasimovimento.h"
#include "engines/stock/valoriscarico.h"
#include "frame/db/transazione.h"
#include "frame/locks/fasi.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"

using namespace Mag;

namespace {

const QString DescrizioneLock = QStringLiteral("Il movimento");

// The table name is spliced in unchanged, so the caller answers for it. The text ends with the
// movement's key, which lets CancMovApp append a further condition.
QString EliminaRighe(const ContestoAzienda& contesto, const QString& tabella, int anno, long numReg)
{
    return QStringLiteral("Delete from ") + tabella + QStringLiteral(" Where ") + ChiaveMov(contesto, anno, numReg);
}

// The staged detail and level rows of the movement still waiting, named for the user.
QStringList RigheRimaste(const ContestoAzienda& contesto, int anno, long numReg)
{
    QStringList rimaste;
    for (const Riga& riga :
         LeggiRighe(contesto, QStringLiteral("Select RigReg, Articolo From MovMagDettApp Where ")
                                  + ChiaveMov(contesto, anno, numReg) + QStringLiteral(" Order By RigReg")))
        rimaste << QStringLiteral("riga %1 articolo %2")
                       .arg(Txt(riga, QStringLiteral("RigReg")), Txt(riga, QStringLiteral("Articolo")));
    for (const Riga& riga :
         LeggiRighe(contesto, QStringLiteral("Select RigLiv, Livello1, Livello2 From MovMagLivApp Where ")
                                  + ChiaveMov(contesto, anno, numReg)
                                  + QStringLiteral(" Order By RigLiv, Livello1, Livello2")))
        rimaste << QStringLiteral("livelli %1/%2 della riga %3")
                       .arg(Txt(riga, QStringLiteral("Livello1")), Txt(riga, QStringLiteral("Livello2")),
                            Txt(riga, QStringLiteral("RigLiv")));
    return rimaste;
}

// The rows of the movement in a table.
long RigheMov(const ContestoAzienda& contesto, int anno, long numReg, const QString& tabella)
{
    const auto conta = LeggiRiga(contesto, QStringLiteral("Select Count(*) as Righe From ") + tabella
                                               + QStringLiteral(" Where ") + ChiaveMov(contesto, anno, numReg));
    return conta ? Val(*conta, QStringLiteral("Righe")).toLongLong() : 0;
}

// Copies the staged rows of one table into the live one and empties the
// staging rows once the copy went through, both in one transaction; nothing
// when the staging holds no row of the movement.
int SpostaRighe(const ContestoAzienda& contesto, int anno, long numReg, const QString& tabellaApp,
                const QString& tabella)
{
    // This test makes a repeated run harmless. Once a table has been moved its staging is empty,
    // so a resumed call stops here and never reaches the copy, which starts by deleting the live
    // rows.
    if (RigheMov(contesto, anno, numReg, tabellaApp) == 0) return 0;
    Transazione transazione(contesto);
    const int esito = CopiaRigheMov(contesto, anno, numReg, tabellaApp, tabella);
    // Leaving here skips both the delete and the confirmation, so the staged rows stay available
    // for another attempt.
    if (esito != 0) return esito;
    Esegui(contesto, EliminaRighe(contesto, tabellaApp, anno, numReg));
    transazione.Conferma();
    return 0;
}

}  // namespace

// pbSoloAggiorna outranks pbGiaAggiornato: when it is true no live row is reversed or deleted,
// whatever the other flag says, and the run goes straight to writing the posting phase.
int AggMovMagDaApp(const ContestoAzienda& contesto, Avanzamento& avanzamento, int piAnno, long plNumReg,
                   bool pbAvanzProprio, bool pbGiaAggiornato, QString& psRsLock, bool pbSoloAggiorna)
{
    const ParametriCorsa parametri(contesto);
    RecDat recDat;
    QString rsTes;
    try {
        if (!pbSoloAggiorna && pbGiaAggiornato) {
            // Written before the first row is reversed, so a run that stops halfway through the
            // loop already shows that the reversal has begun.
            AvanzaFase(contesto, psRsLock, FasiMovimento::Storno).RichiediScritta();
            for (const char* tipo : {"L", "D"}) {
                int modoErr = 0;
                QString rsRighe;
                const int esito =
                    DisaggMovimenti(contesto, avanzamento, piAnno, plNumReg, recDat, rsRighe, QLatin1String(tipo),
                                    pbAvanzProprio, rsTes, true, QStringLiteral("2"), modoErr);
                // Stopping here keeps the reversal phase on the lock row, since the posting phase
                // is written only after both types have been reversed.
                if (esito != 0) return esito;
            }
        }
        {
            // The removal of what is left of the old rows and the start of the
            // posting are one unit: a run stopped before its end shows the
            // earlier phase, from which the whole removal is repeated.
            Transazione transazione(contesto);
            if (!pbSoloAggiorna) {
                // Rows that were never posted have no effect to undo, so plain deletes are enough.
                // After a reversal, the loop above has already dealt with the detail and level
                // rows.
                if (!pbGiaAggiornato) {
                    AvanzaFase(contesto, psRsLock, FasiMovimento::Cancellazione).RichiediScritta();
                    Esegui(contesto, EliminaRighe(contesto, QStringLiteral("MovMagDett"), piAnno, plNumReg));
                    Esegui(contesto, EliminaRighe(contesto, QStringLiteral("MovMagLiv"), piAnno, plNumReg));
                }
                // Outside the inner test on purpose: live serial and lot rows go in both cases,
                // reversed or not, to make room for the staged ones moved in later.
                Esegui(contesto, EliminaRighe(contesto, QStringLiteral("MovMagMatr"), piAnno, plNumReg));
                Esegui(contesto, EliminaRighe(contesto, QStringLiteral("MovMagRintraccia"), piAnno, plNumReg));
            }
            AvanzaFase(contesto, psRsLock, FasiMovimento::Registrazione).RichiediScritta();
            transazione.Conferma();
        }
        for (const char* tipo : {"L", "D"}) {
            int modoErr = 0;
            QString rsRighe;
            const int esito = AggMovimenti(contesto, avanzamento, piAnno, plNumReg, recDat, QLatin1String(tipo),
                                           pbAvanzProprio, rsTes, rsRighe, true, QStringLiteral("0"), modoErr, true);
            if (esito != 0) return esito;
        }
        // A zero result from both runs is not taken as proof that everything was posted. Posted
        // rows leave staging, so whatever is still there was not handled, and serials and lots
        // must not move ahead of it.
        const QStringList rimaste = RigheRimaste(contesto, piAnno, plNumReg);
        if (!rimaste.isEmpty()) {
            msgCom({.psLabel = QStringLiteral("Il movimento %1 del %2 non è stato aggiornato del tutto: restano da "
                                              "aggiornare %3.\r\nMatricole e lotti non sono stati spostati.")
                                   .arg(plNumReg)
                                   .arg(piAnno)
                                   .arg(rimaste.join(QStringLiteral(", ")))});
            return 1;
        }
        const int matricole =
            SpostaRighe(contesto, piAnno, plNumReg, QStringLiteral("MovMagMatrApp"), QStringLiteral("MovMagMatr"));
        const int lotti = SpostaRighe(contesto, piAnno, plNumReg, QStringLiteral("MovMagRintracciaApp"),
                                      QStringLiteral("MovMagRintraccia"));
        // Both moves are attempted before either result is tested, so lots may already be live
        // when serials failed. Returning here also leaves the unload values for the resumed call.
        if (matricole != 0 || lotti != 0) return 1;
        Transazione transazione(contesto);
        AggValoriScarico(contesto, avanzamento, piAnno, plNumReg, QString(), QString());
        transazione.Conferma();
        return 0;
    } catch (const ErroreRuntime& errore) {
        MsgErrore(errore);
        return static_cast<int>(UtilComuni::NumeroErrore(errore.numero()));
    }
}

// Tables are checked and emptied one at a time, levels first, and no transaction is opened here.
// With "MovMagLivApp" for levels and "MovMagDett" for detail, and pbForza false, the level rows
// are already deleted when the detail name is refused.
bool CancMovApp(const ContestoAzienda& contesto, int piAnno, long plNumReg, const QString& pvTabDett,
                const QString& pvTabLiv, long pvRigLiv, const QString& pvTabMatr, const QString& pvTabRintr,
                bool pbForza)
{
    const struct {
        const QString& tabella;
        bool perRiga;
    } tabelle[] = {{pvTabLiv, true}, {pvTabDett, false}, {pvTabMatr, true}, {pvTabRintr, true}};
    for (const auto& [tabella, perRiga] : tabelle) {
        if (tabella.isEmpty()) continue;
        // The ending is compared without regard to case, so "MovMagDettApp" passes. This keeps a
        // live table name passed by mistake from being emptied.
        if (tabella.right(3).compare(QLatin1String("app"), Qt::CaseInsensitive) != 0 && !pbForza) {
            MsgBox(QStringLiteral("Nome File non valido"));
            return false;
        }
        QString sql = EliminaRighe(contesto, tabella, piAnno, plNumReg);
        if (perRiga && pvRigLiv > 0)
            sql += QStringLiteral(" AND RigLiv = ") + contesto.Lit(static_cast<qlonglong>(pvRigLiv), TipoLungo);
        Esegui(contesto, sql);
    }
    return true;
}

int CopiaRigheMov(const ContestoAzienda& contesto, int piAnno, long plNumReg, const QString& psTabDa,
                  const QString& psTabA)
{
    try {
        // Counted before the copy, to be compared with the number of rows inserted.
        const long righe = RigheMov(contesto, piAnno, plNumReg, psTabDa);
        if (righe == 0) return 0;
        // A savepoint of the caller's transaction, so that a failed copy leaves it usable.
        Transazione copia(contesto);
        // Clearing the destination first lets the copy be repeated without duplicating rows.
        Esegui(contesto, EliminaRighe(contesto, psTabA, piAnno, plNumReg));
        QStringList colonne;
        // The column list comes from the destination and is used on both sides of the insert, so
        // column order may differ between the tables, but each destination column must exist in
        // the source under the same name.
        for (const CampoTabella& campo : contesto.db->Campi(contesto.connessione, psTabA)) colonne << campo.nome;
        const QString elenco = colonne.join(QStringLiteral(", "));
        const long copiate =
            Esegui(contesto, QStringLiteral("Insert into ") + psTabA + QStringLiteral(" (") + elenco
                                 + QStringLiteral(") Select ") + elenco + QStringLiteral(" From ") + psTabDa
                                 + QStringLiteral(" Where ") + ChiaveMov(contesto, piAnno, plNumReg));
        // If 5 rows were counted and 4 inserted, the throw skips the confirmation and control
        // passes to the handler below.
        if (copiate != righe)
            throw ErroreRuntime(3000,
                                QStringLiteral("Copiate %1 righe su %2 in %3").arg(copiate).arg(righe).arg(psTabA));
        copia.Conferma();
        return 0;
    } catch (const ErroreRuntime& errore) {
        MsgErrore(errore);
        // The copy's transaction object is already destroyed when the handler runs, so this delete
        // stands outside it and also covers older destination rows that undoing the copy would
        // bring back.
        Esegui(contesto, EliminaRighe(contesto, psTabA, piAnno, plNumReg));
        return 1;
    }
}

bool CreaMovApp(const ContestoAzienda& contesto, int piAnno, long plNumReg, const QString& psTabDett,
                const QString& psTabDettApp, const QString& psTabLiv, const QString& psTabLivApp,
                const QString& psTabMatr, const QString& psTabMatrApp, const QString& psTabRintr,
                const QString& psTabRintrApp, int piChiamata, bool pbLockDato, QString& psRsLock)
{
    QString standard = QStringLiteral("Standard");
    // Under its own lock the function works on a local name, and psRsLock is left untouched.
    QString& nomeLock = pbLockDato ? psRsLock : standard;
    try {
        // A lock given by the caller, or a call after the first, only advances the phase.
        // Otherwise the lock is taken here, and a positive code ends the call before staging is
        // touched.
        if (pbLockDato || piChiamata > 1) {
            AvanzaFase(contesto, nomeLock, FasiMovimento::Copia).RichiediScritta();
        } else if (plNumReg > 0) {
            if (BloccaMovimento(contesto, piAnno, plNumReg, nomeLock, DescrizioneLock, true).codice > 0) return false;
        }
        if (!CancMovApp(contesto, piAnno, plNumReg, psTabDettApp, psTabLivApp, 0, QString(), psTabRintrApp, false))
            return false;
        const struct {
            const QString& da;
            const QString& a;
            const char* messaggio;
        } copie[] = {{psTabDett, psTabDettApp, "Impossibile copiare dati dettaglio nella tabella d'appoggio"},
                     {psTabMatr, psTabMatrApp, "Impossibile copiare dati matricole nella tabella d'appoggio"},
                     {psTabRintr, psTabRintrApp, "Impossibile copiare dati rintracciabilità nella tabella d'appoggio"},
                     {psTabLiv, psTabLivApp, nullptr}};
        // The first failure ends the loop, so later tables are not copied. Levels have no message
        // of their own here, because CopiaRigheMov has already reported the error.
        for (const auto& copia : copie) {
            if (CopiaRigheMov(contesto, piAnno, plNumReg, copia.da, copia.a) != 0) {
                if (copia.messaggio) msgCom({.psLabel = QString::fromUtf8(copia.messaggio)});
                return false;
            }
        }
        // Reached only after all four copies succeeded. For example, piChiamata 2 without the
        // caller's lock writes CopiatoSerie, while the same call under the caller's lock writes
        // Copiato.
        AvanzaFase(contesto, nomeLock,
                   pbLockDato || piChiamata <= 1 ? FasiMovimento::Copiato : FasiMovimento::CopiatoSerie)
            .RichiediScritta();
        return true;
    } catch (const ErroreRuntime& errore) {
        MsgErrore(errore);
        return false;
    }
}
