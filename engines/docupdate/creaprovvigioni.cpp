/*
 * Records the agents' commissions of one invoice, for up to two agents named on its header.
 * CreaProvvigioni fills two slots from the header, drops those without a usable agent, and sends
 * each percentage other than zero through Provvigione: once for a slot calculated on the whole
 * invoice, once per row for the others. Provvigione writes the commission header at a slot's first
 * amount and then a detail record for each amount. The agents' recordsets and the two write
 * recordsets are members that outlive a call, so a batch of invoices reuses them until an error or
 * the destructor closes them.
 */
#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/docupdate/codici.h"
#include "engines/docupdate/slotprovv.h"
#include "engines/footer/sccalcpiedefat.h"
#include "frame/config/configurazione.h"
#include "frame/db/transazione.h"
#include "frame/locks/fasi.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <optional>
#include <utility>

namespace {

// Types "T" and "P" are calculated once on the invoice's totals. Any other type, an empty one
// included, makes the slot go through the rows.
bool TipoSuFattura(const QString& tipoCalcolo)
{
    return Uguale(tipoCalcolo, QStringLiteral("T")) || Uguale(tipoCalcolo, QStringLiteral("P"));
}

}  // namespace

AggiornamentoFattura::AggiornamentoFattura(const ContestoAzienda& contesto, Avanzamento& avanzamento, RecDat& gestRs)
    : m_contesto(contesto), m_avanzamento(avanzamento), m_rs(gestRs)
{
}

// A destructor must not let an exception out, so each agent's recordset is closed in a try of its
// own: one that fails to close does not keep the next ones open.
AggiornamentoFattura::~AggiornamentoFattura()
{
    ChiudiScrittureProvv();
    for (const QString& nome : std::as_const(m_agenti)) {
        try {
            m_rs.Close(nome);
        } catch (const ErroreRuntime&) {
            // Closing after the runs: a failure here changes nothing written.
        }
    }
}

// Opens an agent's record once and keeps the recordset under the code as given, so "ab" and "AB"
// are two entries. An agent that is not found is kept too, as an empty recordset, and is not
// looked up again. The left join keeps an agent without a sub-agent, and the table aliases are
// what lets callers ask for "Agenti." and "SubAgenti." columns separately.
QString AggiornamentoFattura::AgenteProvv(const QString& agente)
{
    const auto letto = m_agenti.constFind(agente);
    if (letto != m_agenti.constEnd()) return *letto;
    const QString nome =
        m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                  QStringLiteral("Select Agenti.*,SubAgenti.* ")
                      + QStringLiteral(" from Agenti left join Agenti as SubAgenti On Agenti.SubAgente = "
                                       "SubAgenti.Agente")
                      + QStringLiteral(" Where Agenti.Agente = ") + m_contesto.Lit(agente, TipoTesto),
                  false, RsSolaLettura);
    m_agenti.insert(agente, nome);
    return nome;
}

// Makes a slot usable only if its type is not "N", its agent code is not blank and the agent
// exists. MoveFirst matters because the recordset is shared with earlier invoices through
// AgenteProvv.
void AggiornamentoFattura::ApriSlot(Slot& slot, const QString& tipoProvv, const QString& agente)
{
    slot.agente = agente;
    if (Uguale(tipoProvv, QStringLiteral("N")) || agente.trimmed().isEmpty()) return;
    slot.rsAgente = AgenteProvv(agente);
    if (m_rs.NoRecords(slot.rsAgente)) return;
    m_rs.MoveFirst(slot.rsAgente);
    slot.usabile = true;
}

// Clearing the names is what tells Provvigione to open the recordsets again at the next amount.
void AggiornamentoFattura::ChiudiScrittureProvv()
{
    for (QString* nome : {&m_rsTestateProvv, &m_rsDettagliProvv}) {
        if (nome->isEmpty()) continue;
        try {
            m_rs.Close(*nome);
        } catch (const ErroreRuntime&) {
            // Closing after the run: a failure here changes nothing written.
        }
        nome->clear();
    }
}

// Writes one commission amount of a slot. The header record is created here, not in ApriSlot, so
// an agent whose percentages are all zero leaves no header without details.
void AggiornamentoFattura::Provvigione(Slot& slot, double percentuale, const QString& rsTesta, const QString& rsDati,
                                       const QString& rsRighe)
{
    // The two recordsets are opened as a pair: if either name is empty, both are closed and
    // reopened. The flag is set after CreaTestataProvv returns, so a header that failed is not
    // taken as written.
    if (!slot.testataScritta) {
        if (m_rsTestateProvv.isEmpty() || m_rsDettagliProvv.isEmpty()) {
            ChiudiScrittureProvv();
            // Read forward and never moved: a record added is written and not held, so that
            // the recordsets serve a whole batch in the memory of one row.
            DbAzienda& db = *m_contesto.db;
            const QString& conn = m_contesto.connessione;
            m_rsTestateProvv = m_rs.Open(db, conn, QString(), QStringLiteral("select * from FattProvTes where 1=2"),
                                         false, RsAggiornabileAvanti);
            m_rsDettagliProvv = m_rs.Open(db, conn, QString(), QStringLiteral("select * from FattProvDett where 1=2"),
                                          false, RsAggiornabileAvanti);
        }
        slot.idTest = CreaTestataProvv(slot, rsTesta, rsDati);
        slot.testataScritta = true;
    }
    CreaDettagliProvv(percentuale, slot, rsTesta, rsDati, rsRighe);
}

// Creates the commissions of the invoice on which `rsTesta`, `rsDati` and `rsRighe` stand.
// Database errors raised as ErroreRuntime do not leave this method: they are queued and handed
// over in `numErrori` and `errori`, which are overwritten, not added to. When there is nothing to
// calculate and no error, both arguments keep the caller's values.
void AggiornamentoFattura::CreaProvvigioni(QString& nomeRsLock, const QString& rsTesta, const QString& rsDati,
                                           const QString& rsRighe, int& numErrori, QString& errori)
{
    m_stato.passo = PassoStFat::CreaProvvigioni;
    m_stato.errori.Azzera();
    m_omaggiRitenuta.reset();
    Slot slot[2];
    bool consegna = true;
    try {
        const QString tipo[2] = {m_rs.Value(rsTesta, QStringLiteral("TipoProvv")).toString(),
                                 m_rs.Value(rsTesta, QStringLiteral("TipoProvv2")).toString()};
        // Both types must be "N" to stop here. With "N" and another type, the run goes on and
        // ApriSlot leaves out the first slot alone.
        if (Uguale(tipo[0], QStringLiteral("N")) && Uguale(tipo[1], QStringLiteral("N"))) return;
        const QString agente[2] = {m_rs.Value(rsTesta, QStringLiteral("Agente1")).toString(),
                                   m_rs.Value(rsTesta, QStringLiteral("Agente2")).toString()};
        if (agente[0].isEmpty() && agente[1].isEmpty()) return;

        Transazione transazione(m_contesto);
        m_detraeSconPag = Uguale(
            LeggiParametro(m_contesto.menu, QStringLiteral("Provvigioni"), QStringLiteral("DetraeSconPag"), QString()),
            QStringLiteral("S"));
        for (int i = 0; i < 2; ++i) ApriSlot(slot[i], tipo[i], agente[i]);
        if (!slot[0].usabile && !slot[1].usabile) {
            transazione.Conferma();
            consegna = false;
        } else {
            // The phase changes belong to the same transaction as the commission records, so the
            // journal row and the records are confirmed together. An exception on the way skips
            // Conferma.
            AvanzaFase(m_contesto, nomeRsLock, FasiFattura::Provvigioni).RichiediScritta();
            if (!m_rs.NoRecords(rsRighe)) m_rs.MoveFirst(rsRighe);

            const QString percTesta[2] = {QStringLiteral("PercProvv1"), QStringLiteral("PercProvv2")};
            for (int i = 0; i < 2; ++i) {
                if (!slot[i].usabile) continue;
                const QString tipoCalcolo =
                    m_rs.Value(slot[i].rsAgente, QStringLiteral("Agenti.TipoCalcolo")).toString();
                // The row loop below tests perRiga alone, so it is set only for usable slots.
                slot[i].perRiga = !TipoSuFattura(tipoCalcolo);
                if (slot[i].perRiga) continue;
                const double perc =
                    UtilComuni::ConvDouble(m_rs.Value(rsTesta, QStringLiteral("FatTest.") + percTesta[i]));
                // A calculation on the whole invoice reads no row columns, so it works for an
                // invoice without rows as well.
                if (perc != 0) Provvigione(slot[i], perc, rsTesta, rsDati, rsRighe);
            }

            // The rows are read once, first to last, and never counted: a
            // forward-only recordset of them serves as well as a scrollable one.
            if (slot[0].perRiga || slot[1].perRiga) {
                const QString percRiga[2] = {QStringLiteral("FatDett.PercProvv1"),
                                             QStringLiteral("FatDett.PercProvv2")};
                while (!m_rs.Eof(rsRighe)) {
                    const QString tipoRiga = m_rs.Value(rsRighe, QStringLiteral("FatDett.TipoRiga")).toString();
                    if (Uguale(tipoRiga, QStringLiteral("A")) || Uguale(tipoRiga, QStringLiteral("M"))) {
                        for (int i = 0; i < 2; ++i) {
                            if (!slot[i].perRiga) continue;
                            const double perc = UtilComuni::ConvDouble(m_rs.Value(rsRighe, percRiga[i]));
                            if (perc != 0) Provvigione(slot[i], perc, rsTesta, rsDati, rsRighe);
                        }
                    }
                    // Consecutive records with the same RigLiv count as one row, and only the
                    // first is calculated. With RigLiv 1, 1, 1, 2 the loop calculates twice, not
                    // four times. The value is taken before MoveNext because it must describe the
                    // record being left.
                    const QVariant rigLiv = m_rs.Value(rsRighe, QStringLiteral("FatDett.RigLiv"));
                    m_rs.MoveNext(rsRighe);
                    while (!m_rs.Eof(rsRighe) && m_rs.Value(rsRighe, QStringLiteral("FatDett.RigLiv")) == rigLiv)
                        m_rs.MoveNext(rsRighe);
                }
            }
            AvanzaFase(m_contesto, nomeRsLock, FasiFattura::ProvvigioniScritte).RichiediScritta();
            transazione.Conferma();
        }
    } catch (const ErroreRuntime& errore) {
        m_stato.AccodaErroreStFat(errore.numero(), errore.descrizione());
    }
    // An error can strike between AddNew and Update and leave a record half filled, so the write
    // recordsets are not reused for the next invoice.
    if (m_stato.errori.Numero() != 0) ChiudiScrittureProvv();
    if (!consegna && m_stato.errori.Numero() == 0) return;
    numErrori = m_stato.errori.Numero();
    errori = m_stato.errori.Testo();
}
