#pragma once

#include "platform/util/errore.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// The children of one level of the VAT summary: each owned by the collection,
// reached by a text key compared without regard to case, and walked in the
// order in which it was added. A missing key and a key added twice raise
// ErroreRuntime, so that the footer's error log names the key.
template <class T>
class CollezioneChiavi {
public:
    static constexpr long ErrChiaveMancante = 5;
    static constexpr long ErrChiaveDoppia = 457;

    bool Esiste(const QString& chiave) const { return m_indice.contains(chiave.toCaseFolded()); }

    // Stores the element under the key; with the key already present the
    // element is discarded and the error raised, leaving the collection as it was.
    T& Aggiungi(std::unique_ptr<T> elemento, const QString& chiave)
    {
        const QString normale = chiave.toCaseFolded();
        if (m_indice.contains(normale))
            throw ErroreRuntime(
                ErrChiaveDoppia,
                QStringLiteral("La chiave \"%1\" è già associata a un elemento dell'insieme").arg(chiave),
                QStringLiteral("Riepilogo IVA"));
        m_indice.insert(normale, m_voci.size());
        m_voci.push_back(std::move(elemento));
        return *m_voci.back();
    }

    T& Elemento(const QString& chiave) const { return *m_voci[Posizione(chiave)]; }

    // Removes and destroys the element and everything it owns.
    void Rimuovi(const QString& chiave)
    {
        const qsizetype posizione = Posizione(chiave);
        m_voci.erase(m_voci.begin() + posizione);
        m_indice.remove(chiave.toCaseFolded());
        for (auto voce = m_indice.begin(); voce != m_indice.end(); ++voce)
            if (voce.value() > posizione) --voce.value();
    }

    void Svuota()
    {
        m_voci.clear();
        m_indice.clear();
    }

    qsizetype Conta() const { return static_cast<qsizetype>(m_voci.size()); }
    T& Primo() const { return *m_voci.front(); }
    T& Ultimo() const { return *m_voci.back(); }

    // Walks the elements in insertion order.
    class Iteratore {
    public:
        using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit Iteratore(Base base) : m_base(base) {}
        T& operator*() const { return **m_base; }
        T* operator->() const { return m_base->get(); }
        Iteratore& operator++()
        {
            ++m_base;
            return *this;
        }
        bool operator!=(const Iteratore& altro) const { return m_base != altro.m_base; }

    private:
        Base m_base;
    };
    Iteratore begin() const { return Iteratore(m_voci.cbegin()); }
    Iteratore end() const { return Iteratore(m_voci.cend()); }

private:
    qsizetype Posizione(const QString& chiave) const
    {
        const auto trovato = m_indice.constFind(chiave.toCaseFolded());
        if (trovato == m_indice.constEnd())
            throw ErroreRuntime(ErrChiaveMancante,
                                QStringLiteral("La chiave \"%1\" non è presente nell'insieme").arg(chiave),
                                QStringLiteral("Riepilogo IVA"));
        return *trovato;
    }

    std::vector<std::unique_ptr<T>> m_voci;
    QHash<QString, qsizetype> m_indice;
};
