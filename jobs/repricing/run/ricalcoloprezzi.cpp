/*
 * Gives the row steps their access to the current record, by qualified column name through m_rec
 * and m_rs. While a level record is being priced, detail columns collect in m_dettaglioInSospeso,
 * and ValDettaglio looks there before the record. AggiornaRecord then updates the record or queues
 * its change in m_righeInSospeso.
 */
#include "jobs/repricing/run/ricalcoloprezzi.h"

#include "engines/footer/sccalcpiedefat.h"
#include "platform/util/utilcomuni.h"

RicalcoloPrezzi::RicalcoloPrezzi(const ContestoAzienda& contesto) : m_contesto(contesto)
{
    // m_lettura is used only when the function is called, so it must be set by then.
    m_letturaZona = [this](const QString& zona, double& sconto, double& scontoLire) {
        const std::optional<QVariantList> riga = m_lettura->Prima(
            QStringLiteral("SELECT Sconto, ScontoLire FROM Zone WHERE Zona = ") + m_contesto.Lit(zona, TipoTesto),
            {QStringLiteral("Sconto"), QStringLiteral("ScontoLire")});
        sconto = riga ? UtilComuni::ConvDouble(riga->at(0)) : 0;
        scontoLire = riga ? UtilComuni::ConvDouble(riga->at(1)) : 0;
    };
}

RicalcoloPrezzi::~RicalcoloPrezzi() = default;

QVariant RicalcoloPrezzi::Val(const QString& colonna) const
{
    return m_rec.Value(m_rs, colonna);
}

QVariant RicalcoloPrezzi::ValNull(const QString& colonna) const
{
    return m_rec.ValueNull(m_rs, colonna);
}

void RicalcoloPrezzi::Scrivi(const QString& colonna, const QVariant& valore)
{
    m_rec.SetValue(m_rs, colonna, valore);
}

void RicalcoloPrezzi::ScriviDettaglio(const QString& colonna, const QVariant& valore)
{
    if (!m_livelloInCorso) {
        Scrivi(colonna, valore);
        return;
    }
    // A column already waiting is overwritten, so each appears once with its latest value.
    for (auto& [nome, attesa] : m_dettaglioInSospeso) {
        if (nome == colonna) {
            attesa = valore;
            return;
        }
    }
    m_dettaglioInSospeso.append({colonna, valore});
}

QVariant RicalcoloPrezzi::ValDettaglio(const QString& colonna) const
{
    for (const auto& [nome, attesa] : m_dettaglioInSospeso)
        if (nome == colonna) return attesa;
    return ValNull(colonna);
}

void RicalcoloPrezzi::AggiornaRecord()
{
    if (m_righeRinviate)
        m_righeInSospeso.append(m_rec.UpdateRinviato(m_rs));
    else
        m_rec.Update(m_rs);
}

bool RicalcoloPrezzi::RecordDiLivello() const
{
    // A row without level rows has null level columns from the LEFT JOIN, so it is not a level
    // record.
    return m_gesTaglie && (!UtilComuni::Vuoto(Val(L(".LivGruppo1"))) || !UtilComuni::Vuoto(Val(L(".LivGruppo2"))));
}
