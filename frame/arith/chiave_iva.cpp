/*
 * Joins both codes in fixed order: "12" and "3" give "C12D3".
 */
#include "frame/arith/chiave_iva.h"

QString ChiaveIva(const QString& centroCosto, const QString& competenza)
{
    return u'C' + centroCosto + u'D' + competenza;
}
