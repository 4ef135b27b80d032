#include "frame/core/accumulatoreerrori.h"

#include "platform/util/utilcomuni.h"

namespace {

QString Riga(long numero, const QString& descrizione)
{
    return QStringLiteral("Errore n°") + QString::number(UtilComuni::NumeroErrore(numero)) + QStringLiteral(" : ")
           + descrizione;
}

}  // namespace

void AccumulatoreErrori::Accoda(long numero, const QString& descrizione, const QString& dove)
{
    Aggiungi(Riga(numero, descrizione) + QStringLiteral(" in ") + dove + QStringLiteral("\r\n"));
}

void AccumulatoreErrori::Accoda(long numero, const QString& descrizione)
{
    Aggiungi(Riga(numero, descrizione));
}

void AccumulatoreErrori::Aggiungi(const QString& riga)
{
    if (m_numero < MassimoRighe)
        m_testo += riga;
    else if (m_numero == MassimoRighe)
        m_testo += QStringLiteral("..............");
    ++m_numero;
}

void AccumulatoreErrori::Azzera()
{
    m_numero = 0;
    m_testo.clear();
}
