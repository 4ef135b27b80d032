#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// Rows of `colonne` values each, one row after the other in `valori`, as one
// JSON array of rows, each an array of its values in their order: the text
// whose elements PostgreSQL reads back as the same rows, each value by its
// place (jsonb_array_elements, ->>). Each value is written as it would be
// bound: Null (an invalid or null value, a null text, date or moment) as
// null; whole numbers and finite floating ones as numbers, the floating ones
// by the shortest text that reads back as the same double; booleans as true
// and false; texts as strings; dates as "yyyy-MM-dd" and moments as
// "yyyy-MM-ddTHH:mm:ss.zzz". None for a value it cannot write so (a binary,
// an infinite number, a text holding the character U+0000, a date outside
// years 1 to 9999, any other type), or when `valori` is not whole rows.
std::optional<QString> RigheJson(const QList<QVariant>& valori, qsizetype colonne);
