#pragma once

#include "platform/util/currency.h"

#include <ostream>

// Amounts in the test messages as decimal text.
inline void PrintTo(const Currency& valore, std::ostream* os)
{
    *os << valore.toString().toStdString();
}
