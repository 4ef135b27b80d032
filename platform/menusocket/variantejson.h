#pragma once

#include <QJsonValue>
#include <QVariant>

// Variants cross the menu link as JSON objects carrying a type tag, so that
// the receiver gets back the same kind of value: a Boolean stays a Boolean
// ("esiste" answers True, not a text), Null stays distinct from the empty
// text and from a missing value, arrays keep their elements' types.
QJsonValue VarianteInJson(const QVariant& valore);
QVariant JsonInVariante(const QJsonValue& json);
