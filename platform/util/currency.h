#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

// Fixed-point money value: a signed 64-bit count of ten-thousandths, as the
// suite's currency type. Amounts are exact to four decimals; conversions from
// double clean the binary noise first, then round halves to even.
class Currency {
public:
    static constexpr int64_t Scala = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t decimillesimi)
    {
        Currency c;
        c.m_raw = decimillesimi;
        return c;
    }
    static constexpr Currency fromInt(int64_t unita) { return fromRaw(unita * Scala); }
    static Currency fromDouble(double valore);
    // The nearest ten-thousandth of a double far enough from a half that no
    // decimal form of it could round otherwise; none for the others (near a
    // half, not finite, 1e9 or more).
    static std::optional<Currency> fromDoubleLontanoDaMeta(double valore);
    // Exact parse of a decimal text with "." or "," as decimal separator
    // (no grouping); returns false when the text is not a number.
    static bool fromText(const QString& testo, Currency& risultato);
    // Database and variant values: integers, doubles, decimal texts, Null (0).
    static Currency fromVariant(const QVariant& valore);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / Scala; }
    // Plain decimal text with "." and no trailing zeros beyond the needed ones ("12.5", "-3", "0.0001").
    QString toString() const;
    QVariant toVariant() const { return QVariant(toDouble()); }

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency& operator+=(Currency o)
    {
        m_raw += o.m_raw;
        return *this;
    }
    constexpr Currency& operator-=(Currency o)
    {
        m_raw -= o.m_raw;
        return *this;
    }
    friend constexpr Currency operator+(Currency a, Currency b) { return fromRaw(a.m_raw + b.m_raw); }
    friend constexpr Currency operator-(Currency a, Currency b) { return fromRaw(a.m_raw - b.m_raw); }
    // Products and quotients are exact to the fourth decimal, halves to even.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, int64_t n) { return fromRaw(a.m_raw * n); }
    friend Currency operator/(Currency a, Currency b);
    friend Currency operator/(Currency a, int64_t n);
    friend constexpr auto operator<=>(Currency a, Currency b) = default;
    friend constexpr bool operator==(Currency a, Currency b) = default;

private:
    int64_t m_raw = 0;
};

Q_DECLARE_METATYPE(Currency)
