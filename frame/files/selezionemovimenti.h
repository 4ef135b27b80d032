#pragma once

#include "frame/files/selezioneesportazione.h"
#include "platform/util/dialetto.h"

#include <QString>

// The conditions on the transit headers `MovPnTesFatt` that the ledger
// exports share: a first extraction takes the movements not yet transferred
// dated up to the day; a re-extraction the transferred ones, within the
// bounds given: the prefix, the document numbers (the number at the start of
// `NumDoc`, 0 when there is none) and the document dates; a bound left empty
// (no prefix, number 0, no date) limits nothing. Answers " Where ...".
QString CondizioneMovimenti(const SelezioneEsportazione& selezione, Dialetto dialetto);
