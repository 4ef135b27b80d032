#pragma once

#include <QString>

// The point from which an interrupted posting is resumed, from the phase of
// its journal row: "1", "2", "3" give "1" (the transit entry), "4", "5" give
// "5" (the open items), "6" gives "6" (only the final update); any other
// phase, compared without regard to case and padding, gives an empty text.
QString PuntoRipresaContab(const QString& fase);
