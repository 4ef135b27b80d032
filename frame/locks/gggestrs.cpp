/*
 * Gives all lock code one shared recordset manager, created on first use.
 */
#include "frame/locks/gggestrs.h"

#include "platform/data/recdat.h"

RecDat& ggGestRs()
{
    static RecDat gestore;
    return gestore;
}

bool RsLockStandard(const QString& nomeRs)
{
    return nomeRs.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0;
}
