#pragma once

#include <QVariant>
#include <array>
#include <optional>

// What literal separation reads in a statement's text: names, quoted texts
// and numbers, as SQLite reads them.
namespace LetteraliSql {

// The ASCII characters by what they can be in a name: letters and "_" start
// one, digits and "$" go on with it. Any character beyond ASCII does both.
enum : unsigned char { Inizio = 1, Parte = 2 };
inline constexpr std::array<unsigned char, 128> ClassiNome = [] {
    std::array<unsigned char, 128> classi{};
    for (int c = 'a'; c <= 'z'; ++c) classi[c] = classi[c - 32] = Inizio | Parte;
    classi['_'] = Inizio | Parte;
    for (int c = '0'; c <= '9'; ++c) classi[c] = Parte;
    classi['$'] = Parte;
    return classi;
}();

inline bool Cifra(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
inline bool InizioNome(char16_t u)
{
    return u > 0x7f || (ClassiNome[u] & Inizio);
}
inline bool ParteNome(char16_t u)
{
    return u > 0x7f || (ClassiNome[u] & Parte);
}
// Whether a number starts at `i`: a digit, or a point before one.
inline bool InizioNumero(const char16_t* p, qsizetype i, qsizetype n)
{
    return Cifra(p[i]) || (p[i] == u'.' && i + 1 < n && Cifra(p[i + 1]));
}

// A literal read from a position: where it ends and its value.
struct Letterale {
    qsizetype fine = 0;
    QVariant valore;  // invalid: not a value that can be bound
};

// Where the quoted text or name that starts at `i` (a quote, single, double
// or back) ends, past the same quote closing it (a doubled one stays
// inside); -1 when it is not closed.
qsizetype FineTesto(const char16_t* p, qsizetype i, qsizetype n);

// The quoted text that starts at `i` (a quote): its value, doubled quotes
// made single and never Null; nothing when it is not closed.
std::optional<Letterale> LeggiTesto(const char16_t* p, qsizetype i, qsizetype n);

// The number that starts at `i` (see InizioNumero). Its value is a whole
// number (qlonglong) or a double; invalid when it is too large for either,
// when `conValore` is false, or when it runs into a name (0x1F, 1abc), in
// which case the literal ends where the name does.
Letterale LeggiNumero(const char16_t* p, qsizetype i, qsizetype n, bool conValore);

}  // namespace LetteraliSql
