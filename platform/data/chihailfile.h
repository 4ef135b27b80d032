#pragma once

#include "platform/data/osservatorepresenze.h"
#include "platform/data/sessioneazienda.h"

#include <QList>
#include <QString>

// The other programs that have a company file open, for a message that names
// them (AltriProgrammi): each as its presence entry names it (`voci`, as the
// observer read them; an entry read more than once counts once, as last
// read), or, where no entry names it (its entry gone, removed as stale or by
// hand, or one that tells neither user, workstation nor host), as its session
// in the company names it (`sessioni`, those not ended: SessioniAperte), its
// user, workstation and host. The sessions of this program's own entry
// `propria` are left out, and each program's sessions count once.
QList<AltraPresenza> ChiHaIlFile(const QList<AltraPresenza>& voci, const QList<AltraSessione>& sessioni,
                                 const QString& propria);
