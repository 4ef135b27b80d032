#pragma once

#include <QString>
#include <QVariant>

// Reads fields of the master record that a code identifies, for the engines:
// `campi` holds one field name ("Segno") or a list of names ({"TipoCausale",
// "TipoReg"}) and gets back the value, or the list of values in the same
// order (Null where the record holds none; empty texts when there is no such
// record). For "Articolo" inactive articles count as missing when the user's
// setting "NoDecInattivi" is "S". `descrizione` receives the field named by
// `testoC`, or the record's description when `testoC` is empty. The caller's
// filter is left as it is. The result is -1 when the record was found, 1 when
// it was not. Errors (an unknown field, a failing query) reach the caller.
QVariant DecodificaCampo(const QString& identificativo, const QVariant& codice, QString& descrizione,
                         const QVariant& base, int flagA, int tipo, const QString& testoC, int flagD, QVariant& campi,
                         const QString& filtro);

// The call the engines make: no base, no description, the text type code.
QVariant DecodificaCampo(const QString& identificativo, const QVariant& codice, QVariant& campi,
                         const QString& filtro = QString());
