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

// Separates the literals of a SELECT, INSERT, UPDATE or DELETE written for
// SQLite. Values stay in the text where a placeholder would change the
// meaning or the result: in the select lists of a SELECT (the result's
// column names and types; those of an INSERT ... SELECT give none), in ORDER BY and GROUP BY lists (a number there is a
// column position), in blob literals (X'..'), and numbers too large for 64 bits. A statement of another kind, with
// placeholders of its own, with a second statement after ";", or not well formed is not separated.
LetteraliSeparati SeparaLetterali(const QString& sql);

// The first word of the statement, upper-cased (comments and blanks skipped).
QString PrimaParola(const QString& sql);
