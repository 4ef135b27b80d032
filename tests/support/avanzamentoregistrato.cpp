/*
 * Logs each progress call as text and checks the order of calls as they arrive. The first
 * violation stays in m_errore, and Coerente reports it later together with the whole log.
 */
#include "tests/support/avanzamentoregistrato.h"

void AvanzamentoRegistrato::Inizia(long massimo, const QString& testo)
{
    m_passi.append(QStringLiteral("Inizia %1 %2").arg(massimo).arg(testo));
    // Only consecutive repeats are merged: A, A, B, A gives A, B, A.
    if (m_righe.isEmpty() || m_righe.last() != testo) m_righe.append(testo);
    if (m_aperto && m_errore.isEmpty()) m_errore = QStringLiteral("avviato di nuovo senza chiudere");
    m_aperto = true;
    m_massimo = massimo;
    m_ultimo = 0;
}

void AvanzamentoRegistrato::Avanza(long valore, const std::optional<QString>& testo)
{
    m_passi.append(testo ? QStringLiteral("Avanza %1 %2").arg(valore).arg(*testo)
                         : QStringLiteral("Avanza %1").arg(valore));
    if (testo && (m_righe.isEmpty() || m_righe.last() != *testo)) m_righe.append(*testo);
    ++m_avanzamenti;
    // Once an error is held, later checks are skipped so the message names the first cause.
    if (!m_errore.isEmpty()) return;
    // An equal value is accepted: after Inizia with 10, advances 3, 3, 10 pass and 11 fails.
    if (!m_aperto) {
        m_errore = QStringLiteral("avanzamento %1 prima dell'avvio").arg(valore);
    } else if (valore < m_ultimo) {
        m_errore = QStringLiteral("avanzamento tornato indietro da %1 a %2").arg(m_ultimo).arg(valore);
    } else if (m_massimo > 0 && valore > m_massimo) {
        m_errore = QStringLiteral("avanzamento %1 oltre il massimo %2").arg(valore).arg(m_massimo);
    }
    m_ultimo = valore;
}

void AvanzamentoRegistrato::Chiudi()
{
    m_passi.append(QStringLiteral("Chiudi"));
    if (!m_aperto && m_errore.isEmpty()) m_errore = QStringLiteral("chiuso senza essere avviato");
    m_aperto = false;
}

bool AvanzamentoRegistrato::InterruzioneRichiesta() const
{
    // The default -1 never stops. With 0 the stop is on before any advance, with 2 from the
    // second.
    return m_interrompiDopo >= 0 && m_avanzamenti >= m_interrompiDopo;
}

::testing::AssertionResult AvanzamentoRegistrato::Coerente() const
{
    QString errore = m_errore;
    if (errore.isEmpty() && m_aperto) errore = QStringLiteral("lasciato aperto");
    if (errore.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << errore.toStdString()
                                         << " in: " << m_passi.join(QStringLiteral(" | ")).toStdString();
}
