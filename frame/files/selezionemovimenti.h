#pragma once

#include "frame/files/selezioneesportazione.h"
#include "platform/util/dialetto.h"

#include <QString>

// The conditions on the transit headers `MovPnTesFatt` that the ledger
// exports share: a first extraction takes the movements not yet transferred
// dated up to the day; a re-extraction the transferred ones of the prefix,
// the document numbers (the number at the start of `NumDoc`, 0 when there is
// none) and, when given, the document dates. Answers " Where ...".
QString CondizioneMovimenti(const SelezioneEsportazione& selezione, Dialetto dialetto);
