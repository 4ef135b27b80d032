/*
 * Collects error lines as text while counting errors. The count alone decides what is added, so
 * errors taken over through Aggiungi use up the limit too.
 */
#include "frame/core/accumulatoreerrori.h"

#include "platform/util/utilcomuni.h"

void AccumulatoreErrori::Accoda(long numero, const QString& descrizione, const QString& dove)
{
    // The count does not yet include this error.
    if (m_numero < MassimoRighe)
        m_testo += QStringLiteral("Errore n°") + QString::number(UtilComuni::NumeroErrore(numero)) +
                   QStringLiteral(" : ") + descrizione + QStringLiteral(" in ") + dove + QStringLiteral("\r\n");
    else if (m_numero == MassimoRighe)
        m_testo += QStringLiteral("..............");
    ++m_numero;
}

void AccumulatoreErrori::Azzera()
{
    m_numero = 0;
    m_testo.clear();
}

void AccumulatoreErrori::Aggiungi(int numero, const QString& testo)
{
    m_numero += numero;
    m_testo += testo;
}
