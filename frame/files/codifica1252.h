#pragma once

#include <QByteArray>
#include <QChar>
#include <QStringView>
#include <optional>

// Text to Windows-1252, the code page the other packages read. Every
// character becomes one byte, so a width counted on the result is a width in
// the file.
namespace Codifica1252 {

// Appends the bytes of `testo` to `uscita`; answers the first character that
// Windows-1252 cannot hold (nothing is appended then), or nothing on success.
std::optional<QChar> Accoda(QStringView testo, QByteArray& uscita);

// The byte of one character; nothing when Windows-1252 cannot hold it.
std::optional<char> Byte(QChar carattere);

}  // namespace Codifica1252
