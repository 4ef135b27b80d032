#pragma once

#include <QString>

// Splits an account code into group (2 characters), ledger (2) and account
// (the rest), in the plain form "ABCDEFGHI" or the separated "AB-CD-EFGHI".
// A short text gives short or empty parts.
void SeparaConto(const QString& codiceConto, QString& gruppo, QString& mastro, QString& conto);
