#pragma once

#include <QMetaType>
#include <QVariant>

// How the number conversions read a variant: a whole number, a binary
// floating value, a Boolean (True is -1), or anything else (text, dates),
// which each conversion reads its own way.
enum class GenereNumero { Intero, Virgola, Booleano, Altro };

inline GenereNumero Genere(const QVariant& valore)
{
    switch (valore.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return GenereNumero::Intero;
    case QMetaType::Double:
    case QMetaType::Float: return GenereNumero::Virgola;
    case QMetaType::Bool: return GenereNumero::Booleano;
    default: return GenereNumero::Altro;
    }
}
