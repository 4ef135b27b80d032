#pragma once

#include <QString>

// The application title shown by the system message boxes and by the message
// dialog when the caller gives no title of its own.
inline QString TitoloApplicazione()
{
    return QStringLiteral("Prog. di utilità di fatturazione");
}
