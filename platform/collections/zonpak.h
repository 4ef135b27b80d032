#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// One element of a keyed collection.
struct ElemZonpak {
    QString Chiave;
    QVariant Valore;
};

// Keyed collection of values: keys compared without regard to case, elements
// kept in the order they were first added.
class Zonpak {
public:
    bool Esiste(const QString& chiave) const;
    // The value under the key; an invalid QVariant when the key is missing.
    QVariant LeggiValore(const QString& chiave) const;
    // Stores the value under the key, creating the element when it is missing.
    void ImpostaValore(const QString& chiave, const QVariant& valore);
    // Adds an element unless the key is already there; returns whether it was added.
    bool Aggiungi(const QVariant& valore, const QString& chiave);
    void Svuota();
    int Conta() const { return m_elementi.size(); }
    const QList<ElemZonpak>& Elementi() const { return m_elementi; }

private:
    static QString normalizza(const QString& chiave) { return chiave.toCaseFolded(); }
    QList<ElemZonpak> m_elementi;
    QHash<QString, qsizetype> m_indice;
};
