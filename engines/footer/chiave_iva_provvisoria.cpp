#include "frame/arith/chiave_iva.h"

// Stand-in for the arithmetic module's ChiaveIva until it is merged; the
// module's own definition replaces this weak one.
__attribute__((weak)) QString ChiaveIva(const QString& centroCosto, const QString& competenza)
{
    return u'C' + centroCosto + u'D' + competenza;
}
