#pragma once

#include "platform/util/utilcomuni.h"

#include <QString>
#include <QVariant>

// A value written into the un-posting's statements as an SQL literal of its kind.
namespace Letterali {

inline QString Testo(const QVariant& v)
{
    return UtilComuni::ValoreSql(v, TipoTesto);
}
inline QString Intero(const QVariant& v)
{
    return UtilComuni::ValoreSql(v, TipoIntero);
}
inline QString Lungo(const QVariant& v)
{
    return UtilComuni::ValoreSql(v, TipoLungo);
}
inline QString Data(const QVariant& v)
{
    return UtilComuni::ValoreSql(v, TipoData);
}

}  // namespace Letterali
