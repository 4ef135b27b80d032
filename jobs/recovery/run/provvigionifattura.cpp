/*
 * Finds and deletes the commission records tied to one invoice. The constructor turns the invoice
 * header into one SQL condition and a list of agents, and both later steps combine the two through
 * Filtro. CercaBlocchi must run before Cancella, because it stores in the agent list the locks
 * that Cancella releases; without it the journal rows would stay.
 */
#include "jobs/recovery/run/provvigionifattura.h"

#include "frame/locks/cercablocco.h"
#include "frame/locks/comlock.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

// "Colonna = valore"; a value without one matches a column without one,
// and for a text an empty text too (the commission engine writes either).
QString Uguale(const ContestoAzienda& contesto, const QString& colonna, const QVariant& valore, int tipo)
{
    // Tested before the null case, so that a null text also matches an empty column. An empty
    // PreDoc gives "(FattProvTes.PreDoc IS NULL OR FattProvTes.PreDoc = '')"; the parentheses keep
    // the OR from escaping the chain of ANDs.
    if (tipo == TipoTesto && UtilComuni::Vuoto(valore))
        return QStringLiteral("(") + colonna + QStringLiteral(" IS NULL OR ") + colonna + QStringLiteral(" = '')");
    // In SQL "= NULL" is never true, so a missing date or number needs its own test.
    if (!valore.isValid() || valore.isNull()) return colonna + QStringLiteral(" IS NULL");
    return colonna + QStringLiteral(" = ") + contesto.Lit(valore, tipo);
}

}  // namespace

// The header values are copied into the filter here, so moving or changing the recordset
// afterwards does not alter which commissions are matched.
ProvvigioniFattura::ProvvigioniFattura(const ContestoAzienda& contesto, RecDat& rs, const QString& rsTesta)
    : m_contesto(contesto), m_rs(rs)
{
    const auto campo = [&](const char* nome) { return m_rs.ValueNull(rsTesta, QLatin1String(nome)); };
    const struct {
        const char* colonna;
        const char* campo;
        int tipo;
    } filtro[] = {{"GruppoCli", "FatTest.GruppoCli", TipoTesto},
                  {"MastroCli", "FatTest.MastroCli", TipoTesto},
                  {"ContoCli", "FatTest.ContoCli", TipoTesto},
                  {"DataDoc", "FatTest.DataDoc", TipoData},
                  {"FattDocumento", "FatTest.FattDocumento", TipoTesto},
                  {"PreDoc", "FatTest.PreDoc", TipoTesto},
                  {"NumDoc", "FatTest.NumDoc", TipoLungo}};
    // Each piece starts with AND because Filtro puts the agent condition in front of it.
    for (const auto& f : filtro)
        m_filtro +=
            QStringLiteral(" AND ")
            + Uguale(m_contesto, QStringLiteral("FattProvTes.") + QLatin1String(f.colonna), campo(f.campo), f.tipo);
    m_agenti.append({m_rs.Value(rsTesta, QStringLiteral("FatTest.Agente1")).toString(), QString()});
    const QString agente2 = m_rs.Value(rsTesta, QStringLiteral("FatTest.Agente2")).toString();
    if (!UtilComuni::Vuoto(agente2)) m_agenti.append({agente2, QString()});
}

QString ProvvigioniFattura::Filtro(const Agente& agente) const
{
    // Columns carry the table name so that the same text serves the SELECT, the subquery and the
    // DELETE.
    return QStringLiteral(" WHERE FattProvTes.Agente = ") + m_contesto.Lit(agente.codice, TipoTesto) + m_filtro;
}

void ProvvigioniFattura::CercaBlocchi()
{
    for (Agente& agente : m_agenti) {
        const QString testate = m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                                          QStringLiteral("SELECT FattProvTes.IdTest FROM FattProvTes") + Filtro(agente),
                                          false, RsSolaLettura);
        const bool presente = !m_rs.NoRecords(testate);
        // Read before the recordset is closed on the next line.
        const long idTest = presente ? UtilComuni::ConvNumero(m_rs.Value(testate, QStringLiteral("IdTest"))) : 0;
        m_rs.Close(testate);
        if (!presente) continue;
        QString lock;
        const BloccoCercato cercato = CercaBlocco(m_contesto, QStringLiteral("V"), 0, idTest, lock);
        // A row that is taken and one that is free are both good answers; any other outcome stops
        // the restore with the lock error's own number and text.
        if (cercato.esito != BloccoPreso && cercato.esito != BloccoLibero) {
            const UltimoErroreBlocco errore = UltimoErroreDiBlocco();
            throw ErroreRuntime(errore.numero, QStringLiteral("Riga del giornale della testata provvigione %1 non "
                                                              "letta: %2")
                                                   .arg(idTest)
                                                   .arg(errore.testo));
        }
        agente.lock = lock;
    }
}

void ProvvigioniFattura::Cancella()
{
    for (Agente& agente : m_agenti) {
        const QString dove = Filtro(agente);
        // Details go first: they are found through their header, and once it is deleted the
        // subquery would return nothing.
        m_contesto.db->Execute(
            m_contesto.connessione,
            QStringLiteral("DELETE FROM FattProvDett WHERE IdTest IN (SELECT FattProvTes.IdTest FROM "
                           "FattProvTes")
                + dove + u')');
        m_contesto.db->Execute(m_contesto.connessione, QStringLiteral("DELETE FROM FattProvTes") + dove);
        if (!agente.lock.isEmpty()) SbloccaDocumento(agente.lock, true);
    }
}
