#pragma once

#include <QString>

// The text that stands for an absent level in every level column, and for a
// part of a translation key that does not apply.
inline const QString gsLivelloAssente = QStringLiteral("~ç~");
