#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// A simple criteria text as FindFirst takes it: conditions joined by AND,
// each "Column = value", "Column <> value", "Column Is Null" or
// "Column Is Not Null"; a value is a quoted text ('it''s'), a number, a date
// (#2024-12-31# or '2024-12-31' against a date column) or True/False.
struct Condizione {
    enum Confronto { Uguale, Diverso, Nullo, NonNullo };
    QString colonna;
    Confronto confronto = Uguale;
    QVariant valore;
};

// The conditions of the text; raises ErroreRuntime 3001 on a text it cannot read.
QList<Condizione> AnalizzaCriterio(const QString& criterio);

// True when a row's value satisfies the condition (texts compared without regard to case).
bool Soddisfa(const Condizione& condizione, const QVariant& valore);
