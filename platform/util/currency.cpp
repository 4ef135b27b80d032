/*
 * Converts, prints, multiplies and divides money held as a whole count of ten-thousandths. Text,
 * products, quotients and doubles near a half all end in dividiPari, so they share one rounding
 * rule; doubles far from a half take a shorter way with the same result. Intermediate values are
 * 128 bits wide, because a product of two raw amounts does not fit in 64.
 */
#include "platform/util/currency.h"

#include "platform/util/errore.h"
#include "platform/util/generenumero.h"

#include <QByteArray>
#include <cmath>
#include <cstdio>

namespace {

__extension__ typedef __int128 i128;

// Rounds num/den to the nearest integer, halves to even (den > 0).
int64_t dividiPari(i128 num, i128 den)
{
    // Division truncates toward zero and the remainder takes the sign of num, hence the absolute
    // value below.
    i128 q = num / den;
    i128 r = num % den;
    if (r < 0) {
        r = -r;
    }
    const i128 doppio = 2 * r;
    // On an exact half only an odd quotient moves: 25/10 stays 2, 35/10 becomes 4. The direction
    // comes from num because q may be 0 and carry no sign: -7/10 starts from 0 and ends at -1.
    if (doppio > den || (doppio == den && (q % 2 != 0))) {
        q += (num < 0) ? -1 : 1;
    }
    return static_cast<int64_t>(q);
}

}  // namespace

std::optional<Currency> Currency::fromDoubleLontanoDaMeta(double valore)
{
    // Written as a negated "less than" so that NaN is refused too.
    if (!(std::fabs(valore) < 1e9)) return std::nullopt;
    const double scalato = valore * Scala;
    const double vicino = std::nearbyint(scalato);
    // 2.67512 scales to about 26751.2, 0.2 from 26751, and is accepted; 1.00005 scales to about
    // 10000.5 and is left to the decimal form.
    if (std::fabs(scalato - vicino) > 0.4) return std::nullopt;
    return fromRaw(static_cast<int64_t>(vicino));
}

Currency Currency::fromDouble(double valore)
{
    if (!std::isfinite(valore)) return Currency();
    // Far from a half ten-thousandth the nearest one is the value whatever the
    // binary noise: the decimal form below decides only near a half.
    if (const auto vicino = fromDoubleLontanoDaMeta(valore)) return *vicino;
    // Clean the binary noise: the decimal form of the value to 10 decimals
    // decides, so 2.675 (stored as 2.67499999...) is the half it was meant to be.
    char buf[64];
    // 1.00005 prints as 1.0000500000, exactly 10000.5 ten-thousandths, and goes to the even 10000.
    // fromText reads a comma as well, so the separator of the C locale does not matter.
    std::snprintf(buf, sizeof buf, "%.10f", valore);
    Currency c;
    fromText(QString::fromLatin1(buf), c);
    return c;
}

// risultato is written only on success. One separator is allowed, so "1.234,5" is refused, while
// "12." and ".5" pass.
bool Currency::fromText(const QString& testo, Currency& risultato)
{
    const QString t = testo.trimmed();
    if (t.isEmpty()) return false;
    int i = 0;
    bool negativo = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negativo = t[0] == u'-';
        ++i;
    }
    i128 intero = 0;
    i128 frazione = 0;
    i128 scalaFrazione = 1;
    bool cifre = false;
    bool punto = false;
    for (; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch.isDigit()) {
            cifre = true;
            const int d = ch.digitValue();
            if (!punto) {
                intero = intero * 10 + d;
                if (intero > i128(1) << 70) return false;
            } else if (scalaFrazione < i128(1000000000000000000LL)) {
                frazione = frazione * 10 + d;
                scalaFrazione *= 10;
            }
        } else if ((ch == u'.' || ch == u',') && !punto) {
            punto = true;
        } else {
            return false;
        }
    }
    if (!cifre) return false;
    // Exact value = intero + frazione/scalaFrazione, in ten-thousandths, halves to even.
    const i128 num = (intero * scalaFrazione + frazione) * Scala;
    int64_t raw = dividiPari(num, scalaFrazione);
    // The sign can wait until after rounding because halves to even is symmetric: "-0,00015" is
    // 1.5 ten-thousandths, rounds to 2 and becomes -0.0002.
    risultato = fromRaw(negativo ? -raw : raw);
    return true;
}

Currency Currency::fromVariant(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) return Currency();
    if (valore.canConvert<Currency>() && valore.userType() == qMetaTypeId<Currency>()) return valore.value<Currency>();
    switch (Genere(valore)) {
    case GenereNumero::Intero: return fromInt(valore.toLongLong());
    case GenereNumero::Virgola: return fromDouble(valore.toDouble());
    // True is -1, as in InteroDiretto of the conversions.
    case GenereNumero::Booleano: return fromInt(valore.toBool() ? -1 : 0);
    case GenereNumero::Altro: break;
    }
    Currency c;
    if (fromText(valore.toString(), c)) return c;
    // Text that is not a number gives zero without an error.
    return Currency();
}

QString Currency::toString() const
{
    // Written backwards into a buffer: amounts are written for every statement.
    const bool negativo = m_raw < 0;
    // Negated as unsigned, since the lowest int64_t has no positive counterpart.
    const uint64_t assoluto = negativo ? uint64_t(0) - uint64_t(m_raw) : uint64_t(m_raw);
    char16_t cifre[32];
    char16_t* fine = cifre + 32;
    char16_t* p = fine;
    uint64_t frazione = assoluto % Scala;
    if (frazione != 0) {
        // decimali keeps the places still to write once trailing zeros are gone: raw 10500 leaves
        // 5 with two places, which the loop below pads to "05", giving "1.05".
        int decimali = 4;
        while (frazione % 10 == 0) {
            frazione /= 10;
            --decimali;
        }
        for (; decimali > 0; --decimali) {
            *--p = char16_t(u'0' + frazione % 10);
            frazione /= 10;
        }
        *--p = u'.';
    }
    uint64_t intero = assoluto / Scala;
    // Runs at least once, so an amount below one unit still gets its "0" before the point.
    do {
        *--p = char16_t(u'0' + intero % 10);
        intero /= 10;
    } while (intero != 0);
    if (negativo) *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), fine - p);
}

Currency operator*(Currency a, Currency b)
{
    // The raw product counts units of 1/Scala squared; one division by Scala brings it back to
    // ten-thousandths.
    return Currency::fromRaw(dividiPari(i128(a.m_raw) * b.m_raw, Currency::Scala));
}

Currency operator/(Currency a, Currency b)
{
    if (b.m_raw == 0) throw ErroreRuntime(11, QStringLiteral("Divisione per zero"));
    i128 den = b.m_raw;
    // Scaled before dividing, or the decimals would be lost: 1/3 is 100000000/30000, raw 3333.
    i128 num = i128(a.m_raw) * Currency::Scala;
    // dividiPari needs a positive divisor, so the sign moves to the numerator.
    if (den < 0) {
        den = -den;
        num = -num;
    }
    return Currency::fromRaw(dividiPari(num, den));
}

Currency operator/(Currency a, int64_t n)
{
    if (n == 0) throw ErroreRuntime(11, QStringLiteral("Divisione per zero"));
    i128 den = n;
    // n is a plain count, not an amount, so nothing is scaled here: 0.0005 / 2 is 5/2, which
    // rounds to raw 2.
    i128 num = a.m_raw;
    if (den < 0) {
        den = -den;
        num = -num;
    }
    return Currency::fromRaw(dividiPari(num, den));
}
