#pragma once

#include <QByteArray>
#include <QString>

// Writes `contenuto` to the file at `percorso` and returns the path; a file
// that cannot be opened fails the test.
QString ScriviFileProva(const QString& percorso, const QByteArray& contenuto);

// The bytes of the file at `percorso`; a file that cannot be opened fails
// the test.
QByteArray LeggiFileProva(const QString& percorso);
