/*
 * Gives the ledger recovery steps their common operations on an invoice's LockGest row: opening
 * it, reading its key, releasing it, deleting its child locks and talking to the user. The open
 * recordset is shared through its name in m_stato.msRsLockDoc. LeggiRecLockFAT has to come first,
 * because the methods that read, release or close the row find it by that name.
 */
#include "jobs/recovery/run/passicontab.h"

#include "frame/locks/comlock.h"
#include "frame/locks/gggestrs.h"
#include "frame/messages/msgcom.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

PassiContab::PassiContab(const ContestoAzienda& contesto, Avanzamento& avanzamento, StatoPassoContab& stato)
    : m_contesto(contesto), m_avanzamento(avanzamento), m_stato(stato)
{
}

bool PassiContab::LeggiRecLockFAT(const QString& psGestione)
{
    // A name already present means the recordset was opened earlier in this step, so neither the
    // query nor the notice is repeated.
    if (!m_stato.msRsLockDoc.isEmpty()) return true;
    const QString sql = QStringLiteral("Select * from LockGest") + QStringLiteral(" Where Gestione = ")
                        + UtilComuni::ValoreSql(psGestione, TipoTesto, m_contesto.dialetto)
                        + QStringLiteral(" AND Anno = ")
                        + UtilComuni::ValoreSql(m_stato.miAnnoDoc, TipoIntero, m_contesto.dialetto)
                        + QStringLiteral(" AND NumReg = ")
                        + UtilComuni::ValoreSql(static_cast<qlonglong>(m_stato.mlNumDoc), TipoLungo,
                                                m_contesto.dialetto);
    m_stato.msRsLockDoc =
        ggGestRs().Open(*m_contesto.db, m_contesto.connessione, QString(), sql, false, RsAggiornabile);
    if (!ggGestRs().NoRecords(m_stato.msRsLockDoc)) return true;
    msgCom({.psLabel = QStringLiteral("La Fattura è già stata sbloccata")});
    return false;
}

// Returns msgCom's answer unchanged; a `terzo` without a value is handed on as an empty optional.
int PassiContab::Chiedi(const QString& testo, const QString& primo, const QString& secondo,
                        const std::optional<QString>& terzo)
{
    return msgCom({.psLabel = testo, .psCom1 = primo, .pvCom2 = secondo, .pvCom3 = terzo, .pvFontSize = 12});
}

void PassiContab::Avviso(const QString& testo)
{
    msgCom({.psLabel = testo});
}

// Year and number come from the step's state and not from the lock row, so the notice doesn't need
// the recordset to be open.
void PassiContab::AvvisoFattura() const
{
    Avviso(QStringLiteral("Controllare lo stato di evasione della fattura riferimento n°")
           + QString::number(m_stato.mlNumDoc) + u' ' + QString::number(m_stato.miAnnoDoc));
}

void PassiContab::Sblocca()
{
    SbloccaDocumento(m_stato.msRsLockDoc, true);
}

// Closes the recordset alone and issues no delete on LockGest; giving the document back is the
// work of Sblocca.
void PassiContab::ChiudiLettura()
{
    ggGestRs().Close(m_stato.msRsLockDoc);
}

int PassiContab::AnnoLock() const
{
    return UtilComuni::ConvIntero(ggGestRs().Value(m_stato.msRsLockDoc, QStringLiteral("Anno")));
}

long PassiContab::NumRegLock() const
{
    return UtilComuni::ConvNumero(ggGestRs().Value(m_stato.msRsLockDoc, QStringLiteral("NumReg")));
}

// Deletes the locks of type `tipo` that name the open row as their parent and belong to the
// current user. If the open row is "F" 2024/15 and `tipo` is "M", the rows removed are those of
// type "M" with PadreTipo "F", PadreAnno 2024 and PadreNumReg 15; children of other types or other
// users stay. The parent key is read from the recordset, so call this before the row is released
// or closed.
void PassiContab::CancellaFigli(const QString& tipo)
{
    const Dialetto d = m_contesto.dialetto;
    RecDat& rs = ggGestRs();
    const QString& nome = m_stato.msRsLockDoc;
    m_contesto.db->Execute(
        m_contesto.connessione,
        QStringLiteral("Delete from LockGest") + QStringLiteral(" where ") + QStringLiteral(" PadreTipo =")
            + UtilComuni::ValoreSql(rs.Value(nome, QStringLiteral("Tipo")), TipoTesto, d)
            + QStringLiteral(" and PadreAnno =") + UtilComuni::ValoreSql(AnnoLock(), TipoIntero, d)
            + QStringLiteral(" and PadreNumReg =")
            + UtilComuni::ValoreSql(static_cast<qlonglong>(NumRegLock()), TipoLungo, d)
            + QStringLiteral(" and Utente =") + UtilComuni::ValoreSql(m_contesto.menu->Utente(), TipoTesto, d)
            + QStringLiteral(" and Tipo =") + UtilComuni::ValoreSql(tipo, TipoTesto, d));
}
