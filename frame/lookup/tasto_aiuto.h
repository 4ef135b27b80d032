#pragma once

#include <QString>

// The key with which a code that could not be decoded opens the lookup window
// by itself. The user's own key comes first: with "DecodHelpPersKey" on and
// the personal setting "Hlp" & identifier (section "Tutti") a number n other
// than 0, the key code n + 111. Otherwise "DecodHelpAbil" decides: "C" F2
// (113), "D" F3 (114), a positive number n the code -(n + 1), anything else
// -1; negative codes go to the decoder as they are.
int TastoAiutoAutomatico(const QString& identificativo);
