#pragma once

#include <QList>
#include <QString>
#include <functional>

// The figures every benchmark prints beside a ratio.

// How many times a benchmark times each side: with MiglioreDi the best run
// counts, what the machine's other work adds to a run left out; with
// GiroPeggiore the worst round.
constexpr int kGiriBench = 3;

// The processor time of the process so far (user and system), in seconds.
double TempoCpu();

// The best (smallest) and the worst (largest) of the measures of one part
// repeated over the rounds of a benchmark: the best is the part's cost, the
// worst how far the machine or the part's own plans may push it.
struct Estremi {
    double migliore = 0;
    double peggiore = 0;
    int misure = 0;
    // Counts one measure; true when it is the best so far.
    bool Conta(double misura);
};

// The best and the worst of `giri` measures taken by `misura`.
Estremi EstremiDi(int giri, const std::function<double()>& misura);

// The best (smallest) of `giri` measures taken by `misura`.
double MiglioreDi(int giri, const std::function<double()>& misura);

// The round whose run took longest against the plain SQL timed in the same
// round (the highest `lavoro[i] / sql[i]`; a round without SQL time counts
// as the highest): the figure a run must meet is its worst round, what the
// machine's other work did to either side in that round included. Both
// lists hold one time a round.
qsizetype GiroPeggiore(const QList<double>& lavoro, const QList<double>& sql);

// Documents per second over `secondi`; 0 when no time was measured.
double DocumentiAlSecondo(double documenti, double secondi);

// "rapporto 1.23 (lavoro 1234 doc/s, SQL 2345 doc/s)": the ratio of the run's
// time to the plain SQL's and the documents each handled a second.
QString TestoRapporto(double secondiLavoro, double secondiSql, double documenti);

// A fault the benchmark found in what it timed (the run reports errors, the
// run and its plain SQL leave different tables): printed on the standard
// error and counted, so that the benchmark, which goes on to its end, ends
// with EsitoBench().
void DifettoBench(const QString& testo);
// The exit code of a benchmark that ran to its end: 1 when it found a fault, else 0.
int EsitoBench();
