/*
 * Stores and reads settings under lower-cased names, so "RetZeroRec" and "retzerorec" share one
 * value.
 */
#include "platform/decoder/parametriaiuto.h"

QVariant ParametriAiuto::ovLeggiPar(const QString& nome) const
{
    return m_valori.value(nome.toLower());
}

void ParametriAiuto::ImpostaLeggiPar(const QString& nome, const QVariant& valore)
{
    m_valori.insert(nome.toLower(), valore);
}
