/*
 * Unwraps a handle after checking that the QVariant's type is exactly SQLHANDLE, which the cast
 * relies on.
 */
#include "platform/data/handleodbc.h"

#include <QVariant>
#include <sql.h>

void* HandleOdbc(const QVariant& handle)
{
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>()) return nullptr;
    return *static_cast<const SQLHANDLE*>(handle.constData());
}
