#pragma once

#include <QString>

// The name of a companion file beside an export file: a final ".txt" (any
// case) becomes "Tab.txt"; a name without it gets "Tab.txt" added.
QString NomeFileTab(const QString& nomeFile);
