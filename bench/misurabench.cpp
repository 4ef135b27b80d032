/*
 * Computes the figures that benchmarks print, such as processor time, rates and ratios to plain
 * SQL, and keeps the process-wide count of faults. DifettoBench raises that count and EsitoBench
 * turns it into the exit code, so EsitoBench has to be asked after the last fault is reported.
 */
#include "bench/misurabench.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sys/resource.h>

namespace {

int g_difetti = 0;

}  // namespace

double TempoCpu()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec)
           + double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

bool Estremi::Conta(double misura)
{
    const bool primo = misure++ == 0;
    peggiore = primo ? misura : std::max(peggiore, misura);
    if (!primo && misura >= migliore) return false;
    migliore = misura;
    return true;
}

Estremi EstremiDi(int giri, const std::function<double()>& misura)
{
    Estremi estremi;
    for (int giro = 0; giro < giri; ++giro) estremi.Conta(misura());
    return estremi;
}

double MiglioreDi(int giri, const std::function<double()>& misura)
{
    return EstremiDi(giri, misura).migliore;
}

qsizetype GiroPeggiore(const QList<double>& lavoro, const QList<double>& sql)
{
    const auto rapporto = [&](qsizetype giro) {
        return sql[giro] > 0 ? lavoro[giro] / sql[giro] : std::numeric_limits<double>::infinity();
    };
    // Round 0 stands until a strictly higher ratio appears, so the earliest of equal rounds wins:
    // times 3, 4, 4 against 2, 2, 2 give round 1. Empty lists also return 0, which is then no
    // valid index.
    qsizetype peggiore = 0;
    for (qsizetype giro = 1; giro < std::min(lavoro.size(), sql.size()); ++giro)
        if (rapporto(giro) > rapporto(peggiore)) peggiore = giro;
    return peggiore;
}

double DocumentiAlSecondo(double documenti, double secondi)
{
    return secondi > 0 ? documenti / secondi : 0.0;
}

QString TestoRapporto(double secondiLavoro, double secondiSql, double documenti)
{
    // Without SQL time the ratio prints as 0.00, whereas GiroPeggiore ranks such a round highest.
    return QStringLiteral("rapporto %1 (lavoro %2 doc/s, SQL %3 doc/s)")
        .arg(secondiSql > 0 ? secondiLavoro / secondiSql : 0.0, 0, 'f', 2)
        .arg(DocumentiAlSecondo(documenti, secondiLavoro), 0, 'f', 0)
        .arg(DocumentiAlSecondo(documenti, secondiSql), 0, 'f', 0);
}

void DifettoBench(const QString& testo)
{
    ++g_difetti;
    std::fprintf(stderr, "%s\n", qPrintable(testo));
    std::fflush(stderr);
}

int EsitoBench()
{
    return g_difetti > 0 ? 1 : 0;
}
