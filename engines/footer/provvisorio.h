#pragma once

// Stand-ins for two values that neighbouring modules provide once they are
// merged: the start-up's rounding switch of intermediate unit values.
#if __has_include("frame/startup/globaliavvio.h")
#include "frame/startup/globaliavvio.h"
#else
inline bool gbArrUnitIntermedio = false;  // personal "Tutti"/"ArrUnitIntermedio" = "S"
#endif
