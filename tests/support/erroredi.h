#pragma once

#include "platform/util/errore.h"

#include <QString>
#include <functional>

// The number of the ErroreRuntime the action raises; 0 when it raises none.
inline long ErroreDi(const std::function<void()>& azione)
{
    try {
        azione();
    } catch (const ErroreRuntime& e) {
        return e.numero();
    }
    return 0;
}

// The ErroreRuntime the action raises, as "<number> <description>"; empty when it raises none.
inline QString RifiutoDi(const std::function<void()>& azione)
{
    try {
        azione();
    } catch (const ErroreRuntime& e) {
        return QString::number(e.numero()) + u' ' + e.descrizione();
    }
    return {};
}
