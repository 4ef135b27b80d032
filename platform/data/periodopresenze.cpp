/*
 * Supplies the presence period, letting one atomic shared by all threads override the default.
 */
#include "platform/data/periodopresenze.h"

namespace {

std::atomic<int>& Simulato()
{
    static std::atomic<int> periodo{0};
    return periodo;
}

}  // namespace

int PeriodoPresenze()
{
    const int simulato = Simulato().load();
    // Zero or less means no override: 50 yields 50, 0 yields kPeriodoPresenze.
    return simulato > 0 ? simulato : kPeriodoPresenze;
}

PeriodoPresenzeSimulato::PeriodoPresenzeSimulato(int millisecondi) : m_periodo(Simulato(), millisecondi) {}
