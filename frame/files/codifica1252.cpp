/*
 * Converts between Unicode and Windows-1252 in both directions through one table. Bytes below 0x80
 * and from 0xA0 up equal their Unicode numbers, so only the 32 between need looking up, by value
 * when encoding and by index when decoding.
 */
#include "frame/files/codifica1252.h"

namespace Codifica1252 {

namespace {

// The characters of bytes 0x80-0x9F; 0 where the code page leaves the byte unassigned.
constexpr char16_t alti[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

std::optional<char> Byte(QChar carattere)
{
    const char16_t u = carattere.unicode();
    // Characters U+0080 to U+009F fall through to the table, which holds none of them, and are
    // refused.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    for (int i = 0; i < 32; ++i) {
        if (alti[i] != 0 && alti[i] == u) return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

std::optional<QChar> Accoda(QStringView testo, QByteArray& uscita)
{
    const qsizetype inizio = uscita.size();
    // Grown once, one byte per UTF-16 unit; the write pointer is taken afterwards because resizing
    // may move the buffer.
    uscita.resize(inizio + testo.size());
    char* byte = uscita.data() + inizio;
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *byte++ = static_cast<char>(u);
            continue;
        }
        const std::optional<char> b = Byte(c);
        if (!b) {
            uscita.truncate(inizio);
            return c;
        }
        *byte++ = *b;
    }
    return std::nullopt;
}

std::optional<QString> Decodifica(QByteArrayView byte, qsizetype* errato)
{
    QString testo(byte.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < byte.size(); ++i) {
        const auto b = static_cast<unsigned char>(byte[i]);
        char16_t u = b;
        if (b >= 0x80 && b < 0xA0) u = alti[b - 0x80];
        // One test catches both a NUL byte and an unassigned one, whose table entry is 0. Byte
        // 0x80 reads entry 0 and becomes U+20AC.
        if (u == 0) {
            if (errato) *errato = i;
            return std::nullopt;
        }
        testo[i] = QChar(u);
    }
    return testo;
}

}  // namespace Codifica1252
