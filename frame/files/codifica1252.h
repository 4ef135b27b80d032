#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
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

// Windows-1252 bytes to text; nothing when a byte is unassigned in the code
// page (0x81, 0x8D, 0x8F, 0x90, 0x9D) or NUL, and `errato` then holds its position.
std::optional<QString> Decodifica(QByteArrayView byte, qsizetype* errato = nullptr);

}  // namespace Codifica1252
