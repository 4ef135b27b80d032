/*
 * Holds values in a list, in order of first insertion, with a hash that maps each case-folded key
 * to its position there. No method removes a single element, so positions stay valid until Svuota
 * clears both.
 */
#include "platform/collections/zonpak.h"

bool Zonpak::Esiste(const QString& chiave) const
{
    return m_indice.contains(normalizza(chiave));
}

QVariant Zonpak::LeggiValore(const QString& chiave) const
{
    const auto it = m_indice.constFind(normalizza(chiave));
    return it == m_indice.cend() ? QVariant() : m_elementi.at(*it).Valore;
}

void Zonpak::ImpostaValore(const QString& chiave, const QVariant& valore)
{
    const QString k = normalizza(chiave);
    const auto it = m_indice.constFind(k);
    if (it != m_indice.cend()) {
        m_elementi[*it].Valore = valore;
        return;
    }
    // The size is read before the append, so it is the new element's index.
    m_indice.insert(k, m_elementi.size());
    m_elementi.append({chiave, valore});
}

bool Zonpak::Aggiungi(const QVariant& valore, const QString& chiave)
{
    if (Esiste(chiave)) return false;
    ImpostaValore(chiave, valore);
    return true;
}

void Zonpak::Svuota()
{
    m_elementi.clear();
    m_indice.clear();
}
