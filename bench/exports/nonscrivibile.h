#pragma once

#include <QString>

namespace EsportazioniSemplici {

// A value a plain side cannot put in its file (a character outside
// Windows-1252, a line break in a code, a code longer than its field): the
// record that holds it is left out, and what depends on that record, as the
// export leaves it out.
struct NonScrivibile {
    QString motivo;
};

}  // namespace EsportazioniSemplici
