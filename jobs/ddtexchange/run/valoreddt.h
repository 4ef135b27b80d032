#pragma once

#include <QString>
#include <QVariant>

// The text of a value in the DDT exchange file, in the program's Italian
// forms whatever the machine's locale: decimals with "," and no grouping,
// exponent or trailing zeros ("12,5"); dates "dd/MM/yyyy", with " HH:mm:ss"
// when not midnight; a time alone (on 30/12/1899) "HH:mm:ss"; Null empty.
// Memo texts carry CR LF as "~§"; a TAB, and a CR LF elsewhere, become a blank.
namespace ValoreDdt {

QString Testo(const QVariant& valore, bool memo);

}  // namespace ValoreDdt
