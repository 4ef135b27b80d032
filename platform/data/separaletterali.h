#pragma once

#include "platform/data/letteraliseparati.h"

#include <QString>

// Separates the literals of a SELECT, INSERT, UPDATE or DELETE written for
// SQLite. Values stay in the text where a placeholder would change the
// meaning or the result: in the select lists of a SELECT (the result's
// column names and types; those of an INSERT ... SELECT give none), in ORDER BY and GROUP BY lists (a number there is a
// column position), in blob literals (X'..'), and numbers too large for 64 bits. A statement of another kind, with
// placeholders of its own, with a second statement after ";", or not well formed is not separated.
LetteraliSeparati SeparaLetterali(const QString& sql);

// The first word of the statement, upper-cased (comments and blanks skipped).
QString PrimaParola(const QString& sql);
