/*
 * Trims the text, drops one final full stop and lower-cases the first letter.
 */
#include "platform/data/motivosenzavoce.h"

QString MotivoSenzaVoce(const QString& erroreVoce)
{
    QString motivo = erroreVoce.trimmed();
    if (motivo.endsWith(u'.')) motivo.chop(1);
    if (!motivo.isEmpty()) motivo[0] = motivo.at(0).toLower();
    return motivo;
}
