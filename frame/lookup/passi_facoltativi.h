#pragma once

#include <exception>

// Runs one step of the preparation of a lookup window. The preparation must
// never keep the lookup from opening: a step that fails (a setting the
// parameter store cannot give, a value that does not convert) is skipped and
// the next one runs.
template <class Passo>
void PassoFacoltativo(Passo&& passo)
{
    try {
        passo();
    } catch (const std::exception&) {
        return;
    }
}
