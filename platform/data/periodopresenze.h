#pragma once

#include "platform/util/valoreprovvisorio.h"

#include <atomic>

// How often the presence entries are rewritten unless a test shortens it, in milliseconds.
inline constexpr int kPeriodoPresenze = 1000;

// How often the entries are rewritten, in milliseconds: a second, unless a
// test set a shorter period (PeriodoPresenzeSimulato).
int PeriodoPresenze();

// For the tests: while it lives, the entries written from then on are
// rewritten every `millisecondi` (the others judge each entry by the period
// it declares).
class PeriodoPresenzeSimulato {
public:
    explicit PeriodoPresenzeSimulato(int millisecondi);

private:
    ValoreProvvisorio<std::atomic<int>> m_periodo;
};
