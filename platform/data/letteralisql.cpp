#include "platform/data/letteralisql.h"

#include <QString>
#include <charconv>
#include <string>

namespace LetteraliSql {

qsizetype FineTesto(const char16_t* p, qsizetype i, qsizetype n)
{
    const char16_t virgoletta = p[i];
    for (++i; i < n; ++i) {
        if (p[i] != virgoletta) continue;
        if (i + 1 < n && p[i + 1] == virgoletta) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

std::optional<Letterale> LeggiTesto(const char16_t* p, qsizetype i, qsizetype n)
{
    const qsizetype fine = FineTesto(p, i, n);
    if (fine < 0) return std::nullopt;
    const QStringView dentro(p + i + 1, fine - i - 2);
    // Most texts hold no quote: they are copied as they stand.
    QString valore = dentro.toString();
    if (dentro.contains(u'\'')) valore.replace(QStringLiteral("''"), QStringLiteral("'"));
    // An empty text is not Null: the driver would bind a null QString as Null.
    if (valore.isNull()) valore = QStringLiteral("");
    return Letterale{fine, valore};
}

Letterale LeggiNumero(const char16_t* p, qsizetype i, qsizetype n, bool conValore)
{
    const qsizetype inizio = i;
    bool intero = true;
    while (i < n && Cifra(p[i])) ++i;
    if (i < n && p[i] == u'.') {
        intero = false;
        ++i;
        while (i < n && Cifra(p[i])) ++i;
    }
    if (i < n && (p[i] == u'e' || p[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (p[j] == u'+' || p[j] == u'-')) ++j;
        if (j < n && Cifra(p[j])) {
            intero = false;
            i = j;
            while (i < n && Cifra(p[i])) ++i;
        }
    }
    Letterale numero;
    if (i < n && ParteNome(p[i])) {
        while (i < n && ParteNome(p[i])) ++i;
        numero.fine = i;
        return numero;
    }
    numero.fine = i;
    if (!conValore) return numero;
    // Up to 18 digits a whole number cannot overflow: read it as it goes.
    if (intero && i - inizio <= 18) {
        qlonglong valore = 0;
        for (qsizetype j = inizio; j < i; ++j) valore = valore * 10 + (p[j] - u'0');
        numero.valore = valore;
        return numero;
    }
    // The literal is ASCII (digits, point, exponent): read from a narrow copy.
    const std::string testo(p + inizio, p + i);
    const char* fine = testo.data() + testo.size();
    if (intero) {
        qlonglong valore = 0;
        const auto letto = std::from_chars(testo.data(), fine, valore);
        if (letto.ec == std::errc() && letto.ptr == fine) numero.valore = valore;
    } else {
        double valore = 0;
        const auto letto = std::from_chars(testo.data(), fine, valore);
        if (letto.ec == std::errc() && letto.ptr == fine) numero.valore = valore;
    }
    return numero;
}

}  // namespace LetteraliSql
