/*
 * Brings the stock side of an invoice into line when the invoice is updated, and takes that work
 * back when the update is undone. Both entry points load the shared working state first, run their
 * stock step inside a try block, and copy the collected error count and text to the caller at the
 * end, so a runtime error comes back as an error line and not as an exception. The update either
 * re-prices the linked DDT movements or rebuilds the invoice's own movement, and goes on to the
 * commissions if the error list is still empty. The undo path has just the DDT step, run in
 * restore mode.
 */
#include "engines/docupdate/aggiornamentobolla.h"
#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/codici.h"
#include "frame/messages/msgcom.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"

void AggiornamentoFattura::AggiornaFattura(QString& rsLockFat, QString& rsLockMov, const QString& rsMovimenti,
                                           const QString& tabDett, const QString& tabLiv, int& numErrori,
                                           QString& errori, bool riepilogativa, bool accumulo, const QString& rsTesta,
                                           const QString& rsDati, const QString& rsRighe, const QString& tipoOpeMatr,
                                           const QString& tabMatr, const QString& tabRintraccia, int faseRipresa,
                                           const QString& tabTesta)
{
    m_stato.Inizia(PassoStFat::AggiornaFattura, rsTesta, rsDati, rsRighe, faseRipresa);
    m_stato.tabDettFat = tabDett;
    m_stato.tabLivFat = tabLiv;
    try {
        if (riepilogativa) {
            const int esito = AggMovDdtCollegati(rsLockFat, rsMovimenti, accumulo, false);
            // The box shows the result code, the number of errors and then their text: a run
            // stopped with one error starts with "2 - 1".
            if (esito != 0)
                msgCom({.psLabel = QString::number(esito) + QStringLiteral(" - ")
                                   + QString::number(m_stato.errori.Numero()) + QStringLiteral("\r\n")
                                   + m_stato.errori.Testo()});
        } else {
            DocumentoBolla documento{.rsLockFase = rsLockFat,
                                     .rsLockMov = rsLockMov,
                                     .rsTestaMov = rsMovimenti,
                                     .tabDett = tabDett,
                                     .tabLiv = tabLiv,
                                     .rsTesta = rsTesta,
                                     .rsDati = rsDati,
                                     .rsRighe = rsRighe,
                                     .tipoOpeMatr = tipoOpeMatr,
                                     .tabMatr = tabMatr,
                                     .tabRintraccia = tabRintraccia,
                                     .campoNumMovim = QStringLiteral("NumMovim"),
                                     .campoAnnoMovim = QStringLiteral("AnnoMovim"),
                                     .tabTesta = tabTesta};
            int numBolla = 0;
            QString testoBolla;
            AggiornamentoBolla(m_contesto, m_avanzamento, m_rs).AggiornaBolla(documento, numBolla, testoBolla);
            // The structure holds copies of the two lock names, so a change made to them during
            // the rebuild reaches the caller through these lines.
            rsLockFat = documento.rsLockFase;
            rsLockMov = documento.rsLockMov;
            // Merged before the test below, so that a failed rebuild also holds back the
            // commissions.
            m_stato.errori.Aggiungi(numBolla, testoBolla);
        }
        if (m_stato.errori.Numero() == 0) {
            // The commissions add their own errors to the module's lines; the outputs here are not read.
            int numProvv = 0;
            QString testoProvv;
            CreaProvvigioni(rsLockFat, rsTesta, rsDati, rsRighe, numProvv, testoProvv);
        }
    } catch (const ErroreRuntime& errore) {
        m_stato.AccodaErroreStFat(errore.numero(), errore.descrizione());
    }
    numErrori = m_stato.errori.Numero();
    errori = m_stato.errori.Testo();
}

void AggiornamentoFattura::DisaggiornaFattura(QString& rsLockFat, const QString& rsMovimenti, int& numErrori,
                                              QString& errori, bool accumulo, const QString& rsTesta,
                                              const QString& rsDati, const QString& rsRighe, int faseRipresa)
{
    m_stato.Inizia(PassoStFat::DisaggiornaFattura, rsTesta, rsDati, rsRighe, faseRipresa);
    try {
        bool magazzino = false;
        if (!m_rs.NoRecords(rsRighe)) {
            // The loop ends at the first stock article row, but the step expression has by then
            // moved the cursor one row further. The MoveFirst after it puts the cursor back, so
            // the rows recordset must allow moving backwards.
            for (m_rs.MoveFirst(rsRighe); !m_rs.Eof(rsRighe) && !magazzino; m_rs.MoveNext(rsRighe))
                magazzino = Uguale(m_rs.Value(rsRighe, QStringLiteral("TipoRiga")), QStringLiteral("A"))
                            && Uguale(m_rs.Value(rsRighe, QStringLiteral("Articoli.ArtMag")), QStringLiteral("S"));
            m_rs.MoveFirst(rsRighe);
        }
        // The return value can be ignored: each way the run can stop has already added its line to
        // m_stato.errori.
        if (magazzino && !m_rs.NoRecords(rsMovimenti)) AggMovDdtCollegati(rsLockFat, rsMovimenti, accumulo, true);
    } catch (const ErroreRuntime& errore) {
        m_stato.AccodaErroreStFat(errore.numero(), errore.descrizione());
    }
    numErrori = m_stato.errori.Numero();
    errori = m_stato.errori.Testo();
}
