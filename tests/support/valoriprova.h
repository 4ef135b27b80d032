#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// Column values of a fixture row, in order.
using Valori = QList<QPair<QString, QVariant>>;

// The SQL literal of a fixture value by its type: whole numbers, doubles,
// dates, texts; Null for a null value.
QString LetteraleProva(const QVariant& valore);

// The statement that inserts the fixture row `valori` into `tabella`.
QString InserimentoProva(const QString& tabella, const Valori& valori);

// The default values with the overrides applied (columns compared without
// regard to case; an override of a column not in the defaults is added).
Valori UnisciValori(Valori base, const Valori& altri);
