/*
 * Binds the two form names to functions that build a new dialog each time they are called.
 */
#include "jobs/exports/zucchetti/registrazucchetti.h"

#include "frame/launch/registromaschere.h"
#include "jobs/exports/zucchetti/dialogs/frmzucchetti.h"

void RegistraZucchetti()
{
    RegistraMaschera(QStringLiteral("frmScaMoFaZucchetti"), [] { return new FrmScaMoFaZucchetti; });
    RegistraMaschera(QStringLiteral("frmScaMoFaZucc_2016"), [] { return new FrmScaMoFaZucc2016; });
}
