/*
 * Merges a sorted cursor with movements asked for in ascending key order. The cursor only moves
 * forward, so asking for a lower key after a higher one finds nothing.
 */
#include "frame/files/righepermovimento.h"

#include "platform/data/cursore.h"

RighePerMovimento::RighePerMovimento(Cursore& cursore, const QString& tabella, const QString& numero)
    : m_cursore(cursore),
      m_anno(cursore.Indice(tabella + QStringLiteral(".Anno"))),
      m_numReg(cursore.Indice(tabella + u'.' + numero)),
      m_pronta(cursore.Avanza())
{
}

RighePerMovimento::Chiave RighePerMovimento::corrente() const
{
    return {m_cursore.Valore(m_anno).toLongLong(), m_cursore.Valore(m_numReg).toLongLong()};
}

void RighePerMovimento::PerOgni(Chiave chiave, const std::function<void(const Cursore&)>& riga)
{
    while (m_pronta && corrente() < chiave) m_pronta = m_cursore.Avanza();
    // With rows 5, 5, 7, key 5 stops on row 7, which stays current for the next call.
    for (; m_pronta && corrente() == chiave; m_pronta = m_cursore.Avanza()) riga(m_cursore);
}
