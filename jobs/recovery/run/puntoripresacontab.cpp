/*
 * Groups the phases of an interrupted posting by the step to restart from, testing each group in
 * turn with StessoCodice.
 */
#include "jobs/recovery/run/puntoripresacontab.h"

#include "engines/posting/sccontabfat.h"
#include "frame/locks/giornale.h"

QString PuntoRipresaContab(const QString& fase)
{
    for (const QString& transito : {FasiContab::Transito, FasiContab::TransitoScritto, FasiContab::Trasferimento})
        if (StessoCodice(fase, transito)) return FasiContab::Transito;
    // Trasferita resumes at Scadenze, not back at Transito.
    for (const QString& scadenze : {FasiContab::Trasferita, FasiContab::Scadenze})
        if (StessoCodice(fase, scadenze)) return FasiContab::Scadenze;
    if (StessoCodice(fase, FasiContab::ScadenzeScritte)) return FasiContab::ScadenzeScritte;
    return QString();
}
