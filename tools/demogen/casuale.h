#pragma once

#include <QList>
#include <cstdint>

// Deterministic pseudo-random numbers (splitmix64): the same seed gives the
// same sequence on every machine and compiler, which the standard
// distributions do not promise.
class Casuale {
public:
    explicit Casuale(uint64_t seme) : m_stato(seme) {}

    uint64_t Prossimo();
    // A whole number from `minimo` to `massimo`, both included.
    int Intero(int minimo, int massimo);
    // True `percento` times out of a hundred.
    bool Probabile(int percento) { return Intero(1, 100) <= percento; }

    template <typename T>
    const T& Scegli(const QList<T>& elementi)
    {
        return elementi[Intero(0, int(elementi.size()) - 1)];
    }

private:
    uint64_t m_stato;
};
