#pragma once

// Stand-in for the start-up's rounding switch of intermediate unit values
// until the start-up module is merged; then its own declaration is used.
#if __has_include("frame/startup/globaliavvio.h")
#include "frame/startup/globaliavvio.h"
#else
inline bool gbArrUnitIntermedio = false;  // personal "Tutti"/"ArrUnitIntermedio" = "S"
#endif
