#pragma once

#include <QString>

// The user's setting "NoDecInattivi" (section "Articoli", default "N"): "S"
// makes decodes and lookups of articles skip inactive articles. Read once per
// run, on first need.
bool NoDecInattivi();

// The filter followed by the clause that skips inactive articles,
// " (ucase(Inattivo)<>'S') ", joined with " And " when the filter is not empty.
QString ConFiltroInattivi(const QString& filtro);
