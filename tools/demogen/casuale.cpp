/*
 * Advances a 64-bit counter and scrambles it, so a number depends on the seed and on how many
 * draws came before.
 */
#include "tools/demogen/casuale.h"

uint64_t Casuale::Prossimo()
{
    uint64_t z = (m_stato += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Casuale::Intero(int minimo, int massimo)
{
    // Widened to 64 bits before subtracting, so that wide ranges do not overflow; `massimo` must
    // not be below `minimo`.
    const uint64_t ampiezza = uint64_t(int64_t(massimo) - minimo + 1);
    return int(int64_t(minimo) + int64_t(Prossimo() % ampiezza));
}
