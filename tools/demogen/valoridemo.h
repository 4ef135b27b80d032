#pragma once

#include "platform/util/currency.h"

#include <QString>
#include <QVariant>

// The values the demo's rows write into their columns.

// Null, for a column the demo leaves empty.
inline const QVariant Nullo;

// A text, Null when empty.
inline QVariant Testo(const QString& testo)
{
    return testo.isEmpty() ? Nullo : QVariant(testo);
}

// An amount, as its exact value.
inline QVariant Importo(Currency valore)
{
    return QVariant::fromValue(valore);
}
