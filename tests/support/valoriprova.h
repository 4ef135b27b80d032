#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The column values of a fixture row, in order.
using Valori = QList<QPair<QString, QVariant>>;

// A value as the SQL literal of its type (whole numbers, doubles, dates,
// otherwise text; Null for a Null value), in the current dialect.
QString LetteraleProva(const QVariant& valore);

// The defaults with the overrides applied (columns compared without regard
// to case); overrides of columns the defaults lack are appended.
Valori UnisciValori(Valori base, const Valori& altri);
