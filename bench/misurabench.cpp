#include "bench/misurabench.h"

#include <algorithm>
#include <sys/resource.h>

double TempoCpu()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec)
           + double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

double MiglioreDi(int giri, const std::function<double()>& misura)
{
    double migliore = misura();
    for (int giro = 1; giro < giri; ++giro) migliore = std::min(migliore, misura());
    return migliore;
}

double DocumentiAlSecondo(double documenti, double secondi)
{
    return secondi > 0 ? documenti / secondi : 0.0;
}

QString TestoRapporto(double secondiLavoro, double secondiSql, double documenti)
{
    return QStringLiteral("rapporto %1 (lavoro %2 doc/s, SQL %3 doc/s)")
        .arg(secondiSql > 0 ? secondiLavoro / secondiSql : 0.0, 0, 'f', 2)
        .arg(DocumentiAlSecondo(documenti, secondiLavoro), 0, 'f', 0)
        .arg(DocumentiAlSecondo(documenti, secondiSql), 0, 'f', 0);
}
