#pragma once

#include <QString>
#include <functional>

// The figures every benchmark prints beside a ratio.

// How many times a benchmark times each side: the best run counts, what the
// machine's other work adds to a run left out.
constexpr int kGiriBench = 3;

// The processor time of the process so far (user and system), in seconds.
double TempoCpu();

// The best (smallest) of `giri` measures taken by `misura`.
double MiglioreDi(int giri, const std::function<double()>& misura);

// Documents per second over `secondi`; 0 when no time was measured.
double DocumentiAlSecondo(double documenti, double secondi);

// "rapporto 1.23 (lavoro 1234 doc/s, SQL 2345 doc/s)": the ratio of the run's
// time to the plain SQL's and the documents each handled a second.
QString TestoRapporto(double secondiLavoro, double secondiSql, double documenti);
