// Times the money helpers against the same arithmetic written directly on
// 64-bit integers, the best of 15 runs each, and prints the ratio of each
// pair, the calls a second of both sides and the worst run of each.
#include "bench/argomentibench.h"
#include "bench/arith/aritmetica_int64.h"
#include "bench/misurabench.h"
#include "frame/arith/iva.h"
#include "frame/arith/sconto_cascata.h"
#include "platform/util/utilcomuni.h"

#include <QStringList>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Chiamate = 1000000;
constexpr int Analisi = 100000;
constexpr int Ripetizioni = 15;

// The best and the worst of a few runs, in milliseconds.
Estremi Millisecondi(const std::function<void()>& lavoro)
{
    return EstremiDi(Ripetizioni, [&] {
        // A steady clock does not jump when the system time is set, so a run cannot come out
        // negative or stretched.
        const auto inizio = std::chrono::steady_clock::now();
        lavoro();
        const std::chrono::duration<double, std::milli> durata = std::chrono::steady_clock::now() - inizio;
        return durata.count();
    });
}

// A ratio above 1 means the function is slower than the plain integers. Calls divided by
// milliseconds and by 1000 are millions a second: 1000000 calls in 5 ms make 200.
void Riporta(const char* nome, int volte, const Estremi& helper, const Estremi& int64)
{
    std::printf(
        "%-30s %8d chiamate  funzione %8.2f ms  int64 %8.2f ms  rapporto %.2f  (%.1f e %.1f milioni al "
        "secondo; i peggiori %.2f e %.2f ms)\n",
        nome, volte, helper.migliore, int64.migliore, helper.migliore / int64.migliore,
        volte / helper.migliore / 1000.0, volte / int64.migliore / 1000.0, helper.peggiore, int64.peggiore);
}

}  // namespace

int main(int argc, char** argv)
{
    // With no names and no defaults, any positional word is refused. MotoriBench::Nessuno also
    // leaves out the folder choice and the data library's settings.
    std::vector<long> nessuno;
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Tempi delle funzioni sugli importi contro la stessa aritmetica su interi a 64 bit.", {},
            nessuno, MotoriBench::Nessuno))
        return *uscita;
    // Deterministic amounts between -5000 and 5000 euro, in ten-thousandths.
    std::vector<int64_t> importi(Chiamate);
    // A fixed seed gives the same amounts at each launch, so times can be compared between
    // launches. The unsigned product wraps by definition.
    uint64_t seme = 12345;
    for (auto& importo : importi) {
        seme = seme * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the upper 31 bits, so the value is never negative before the remainder;
        // the result runs from -50000000 to 49999999.
        importo = static_cast<int64_t>(seme >> 33) % 100000000 - 50000000;
    }
    // Four rates, picked by `i & 3`; a different number of them needs another way to index.
    const double aliquote[] = {22, 10, 4, 5};
    // Eight texts, matched by `i & 7` below. They cover one to three terms, decimals, minus signs
    // and blanks, and Int64::ScontoCascata accepts them all.
    const QStringList sconti = {QStringLiteral("10+5"),     QStringLiteral("20+10+5"),    QStringLiteral("12,5-3"),
                                QStringLiteral("50+50"),    QStringLiteral("3"),          QStringLiteral("10+5+2,5"),
                                QStringLiteral("33,3+0,5"), QStringLiteral("40 + 10 - 2")};

    // The results are added up here and printed at the end, so that the compiler cannot drop the
    // timed loops as unused work.
    int64_t sommaInt = 0;
    Currency sommaValuta;
    double sommaDouble = 0;

    // Both sides take the same amounts and rates in the same order, and each also pays for adding
    // its results to a sum.
    const Estremi iva = Millisecondi([&] {
        for (int i = 0; i < Chiamate; ++i) sommaValuta += CalcolaIva(Currency::fromRaw(importi[i]), aliquote[i & 3], 2);
    });
    const Estremi ivaInt = Millisecondi([&] {
        for (int i = 0; i < Chiamate; ++i) sommaInt += Int64::CalcolaIva(importi[i], aliquote[i & 3], 2);
    });
    Riporta("CalcolaIva (currency)", Chiamate, iva, ivaInt);

    // Built once outside the timed work, so that creating the string does not weigh on the
    // function's time.
    const QString vicino = QStringLiteral("A");
    const Estremi arrotonda = Millisecondi([&] {
        for (int i = 0; i < Chiamate; ++i)
            sommaValuta += UtilComuni::ArrotondaValore(Currency::fromRaw(importi[i]), vicino, 1, -2);
    });
    const Estremi arrotondaInt = Millisecondi([&] {
        for (int i = 0; i < Chiamate; ++i) sommaInt += Int64::Arrotonda(importi[i], 2);
    });
    Riporta("ArrotondaValore (currency)", Chiamate, arrotonda, arrotondaInt);

    // Dividing by 7777 gives doubles with long fractions, so the rounding has digits to remove.
    // The list is filled before either side is timed.
    std::vector<double> valori(Chiamate);
    for (int i = 0; i < Chiamate; ++i) valori[i] = static_cast<double>(importi[i]) / 7777.0;
    const Estremi arrotondaDouble = Millisecondi([&] {
        for (int i = 0; i < Chiamate; ++i) sommaDouble += UtilComuni::ArrotondaValore(valori[i], vicino, 1, -2);
    });
    const Estremi arrotondaDoubleInt = Millisecondi([&] {
        for (int i = 0; i < Chiamate; ++i) sommaDouble += Int64::ArrotondaDouble(valori[i], 2);
    });
    Riporta("ArrotondaValore (double)", Chiamate, arrotondaDouble, arrotondaDoubleInt);

    const Estremi cascata = Millisecondi([&] {
        bool errore = false;
        for (int i = 0; i < Analisi; ++i) sommaDouble += CalcScontoCascata(sconti[i & 7], errore, 0, 6);
    });
    const Estremi cascataInt = Millisecondi([&] {
        double risultato = 0;
        for (int i = 0; i < Analisi; ++i) {
            // The check is part of the timed work, but no text is skipped, so both sides add the
            // same number of results.
            if (Int64::ScontoCascata(sconti[i & 7], risultato)) sommaDouble += risultato;
        }
    });
    Riporta("CalcScontoCascata", Analisi, cascata, cascataInt);

    // The sums run over all the repetitions of the timed work, so they are not the totals of a
    // single pass.
    std::printf("(somme di controllo %lld %s %.2f)\n", static_cast<long long>(sommaInt),
                qPrintable(sommaValuta.toString()), sommaDouble);
    return 0;
}
