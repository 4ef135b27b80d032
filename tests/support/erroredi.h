#pragma once

#include "platform/util/errore.h"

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
