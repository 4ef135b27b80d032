/*
 * Gathers the left-out entries as one growing text beside their count. MessaggioFinale joins the
 * parts when asked, so the summary may be set before or after the entries.
 */
#include "frame/files/rapporto.h"

#include "frame/files/esportazione.h"

RapportoNonTrasferiti::RapportoNonTrasferiti(QString titolo) : m_titolo(std::move(titolo)) {}

void RapportoNonTrasferiti::Aggiungi(const QString& voce, const QString& motivo)
{
    m_voci += QStringLiteral("\r\n") + voce;
    if (!motivo.isEmpty()) m_voci += QStringLiteral(" (") + motivo + QStringLiteral(")");
    ++m_numero;
}

void RapportoNonTrasferiti::AggiungiNonAggiornati(const EsitoEsportazione& esito, const QString& prefisso)
{
    // Text and count must grow together, since MessaggioFinale shows the title and entries only
    // when the count is above zero.
    m_voci += esito.TestoNonAggiornati(prefisso);
    m_numero += esito.nonAggiornati.size();
}

QString RapportoNonTrasferiti::MessaggioFinale() const
{
    QString testo = QStringLiteral("Elaborazione terminata");
    if (!m_riepilogo.isEmpty()) testo += QStringLiteral("\r\n") + m_riepilogo;
    if (m_numero > 0) testo += QStringLiteral("\r\n") + m_titolo + m_voci;
    return testo;
}
