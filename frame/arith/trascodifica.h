#pragma once

#include <QString>
#include <QVariant>

// Translates an internal code into the code of another accounting package
// through TabTrascod (Tabella, CodInt1, CodInt2, CodInt3 -> CodExt). Without a
// row the code is its own parts joined (the parts gsLivelloAssente left out). Every key,
// found or not, is read once per run; keys are compared without regard to
// case. An empty code 1 gives the empty text.
QString Trascodifica(const QVariant& tabella, const QString& codice1, const QString& codice2,
                     const QString& codice3);
