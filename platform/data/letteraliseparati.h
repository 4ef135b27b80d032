#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// A statement with its literal values taken out: the text with a "?" where
// each value stood, and the values in order (texts as QString, whole numbers
// as qlonglong, other numbers as double). Statements that differ only in
// their values share one text, so the connection prepares that text once
// and binds the values on each run, where SQLite would otherwise parse every
// statement anew.
struct LetteraliSeparati {
    bool separati = false;  // false: run the statement as written
    QString primaParola;    // the statement's first word, upper-cased (see PrimaParola)
    QString modello;
    QList<QVariant> valori;
};
