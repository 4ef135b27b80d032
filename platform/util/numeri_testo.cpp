/*
 * Handles numbers as digit strings, so rounding and layout add no binary floating-point error.
 * Normalizza, DaDouble and DaFloat produce the plain decimal form; Arrotonda takes that form and
 * returns it, and Italiano turns it into display text, so it comes last. Zero loses its minus sign
 * in both Normalizza and Arrotonda.
 */
#include "platform/util/numeri_testo.h"

#include <QStringList>
#include <algorithm>
#include <charconv>

namespace NumeriTesto {

namespace {

// Accepts ASCII digits only; digits of other scripts fail.
bool soloCifre(QStringView t)
{
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// "1.234.567" as thousands: a first group of one to three digits, not a
// leading zero, then groups of exactly three.
bool raggruppamentoValido(const QString& intero)
{
    const QStringList gruppi = intero.split(u'.');
    if (gruppi.size() < 2) return false;
    const QString& primo = gruppi.first();
    if (primo.size() > 3 || !soloCifre(primo) || primo.startsWith(u'0')) return false;
    for (qsizetype i = 1; i < gruppi.size(); ++i)
        if (gruppi[i].size() != 3 || !soloCifre(gruppi[i])) return false;
    return true;
}

// Stops before the last digit, so "000" gives "0" and not an empty text.
QString senzaZeriIniziali(QString cifre)
{
    qsizetype i = 0;
    while (i + 1 < cifre.size() && cifre[i] == u'0') ++i;
    return cifre.mid(i);
}

// Assembles the decimal form from its parts; nullopt when a part is malformed.
std::optional<QString> componiNumero(bool negativo, QString intero, const QString& frazione)
{
    // Rejects a lone sign or a lone comma, which leave both parts empty.
    if (intero.isEmpty() && frazione.isEmpty()) return std::nullopt;
    if (!intero.isEmpty() && !soloCifre(intero)) return std::nullopt;
    if (!frazione.isEmpty() && !soloCifre(frazione)) return std::nullopt;
    intero = intero.isEmpty() ? QStringLiteral("0") : senzaZeriIniziali(intero);
    QString risultato = intero;
    if (!frazione.isEmpty()) risultato += u'.' + frazione;
    // True when the text holds nothing but zeros and the point, so "-0,00" gives "0.00".
    const bool zero = risultato.count(u'0') + risultato.count(u'.') == risultato.size();
    return (negativo && !zero) ? u'-' + risultato : risultato;
}

}  // namespace

std::optional<QString> Normalizza(const QString& testo)
{
    QString t = testo.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool negativo = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negativo = t.front() == u'-';
        t.remove(0, 1);
    }
    // With a comma present, points can only be thousands separators: "1.234,5" gives "1234.5",
    // while "12.34,5" is refused.
    const qsizetype virgola = t.indexOf(u',');
    if (virgola >= 0) {
        if (t.indexOf(u',', virgola + 1) >= 0) return std::nullopt;
        QString intero = t.left(virgola);
        const QString frazione = t.mid(virgola + 1);
        if (intero.contains(u'.')) {
            if (!raggruppamentoValido(intero)) return std::nullopt;
            intero.remove(u'.');
        }
        return componiNumero(negativo, intero, frazione);
    }
    if (!t.contains(u'.')) return componiNumero(negativo, t, QString());
    // A point without a comma is ambiguous, and valid grouping wins: "1.234" is 1234, while
    // "12.5", "0.123" and "1234.567" are read as decimals.
    if (raggruppamentoValido(t)) return componiNumero(negativo, t.remove(u'.'), QString());
    if (t.count(u'.') != 1) return std::nullopt;
    const qsizetype punto = t.indexOf(u'.');
    return componiNumero(negativo, t.left(punto), t.mid(punto + 1));
}

QString DaDouble(double valore)
{
    // Fixed notation avoids exponents but can run to over 300 characters for extreme values, hence
    // the large buffer.
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, valore, std::chars_format::fixed);
    return QString::fromLatin1(buf, r.ptr - buf);
}

// Widening to double first would expose extra digits: 0.1f must give "0.1", not
// "0.10000000149011612".
QString DaFloat(float valore)
{
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, valore, std::chars_format::fixed);
    return QString::fromLatin1(buf, r.ptr - buf);
}

QString Arrotonda(const QString& decimale, int decimali, bool metaPari)
{
    const bool negativo = decimale.startsWith(u'-');
    const QString assoluto = negativo ? decimale.mid(1) : decimale;
    const qsizetype punto = assoluto.indexOf(u'.');
    QString intero = punto < 0 ? assoluto : assoluto.left(punto);
    QString frazione = punto < 0 ? QString() : assoluto.mid(punto + 1);
    if (decimali < 0) decimali = 0;
    // Pads short fractions without cutting long ones, so the kept part always has `decimali`
    // digits: "12.5" to 2 decimals keeps "1250".
    frazione = frazione.leftJustified(decimali, u'0', false);
    QString tenute = intero + frazione.left(decimali);
    const QString resto = frazione.mid(decimali);
    bool suA = false;
    if (!resto.isEmpty()) {
        const QChar prima = resto.front();
        const QStringView dopo = QStringView(resto).mid(1);
        // Any nonzero digit after a 5 puts the remainder above half, so the tie rule does not
        // apply.
        const bool oltreMeta = std::any_of(dopo.begin(), dopo.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
        if (prima > u'5' || (prima == u'5' && oltreMeta))
            suA = true;
        else if (prima == u'5')
            suA = !metaPari || (tenute.back().digitValue() % 2 != 0);
    }
    if (suA) {
        // Carries through trailing nines: "9.995" to 2 decimals keeps "999", which becomes "000",
        // gains a leading 1 and ends as "10.00".
        qsizetype i = tenute.size() - 1;
        while (i >= 0 && tenute[i] == u'9') tenute[i--] = u'0';
        if (i < 0)
            tenute.prepend(u'1');
        else
            tenute[i] = QChar(u'0' + tenute[i].digitValue() + 1);
    }
    QString risultato = senzaZeriIniziali(tenute.left(tenute.size() - decimali));
    if (decimali > 0) risultato += u'.' + tenute.right(decimali);
    // Checked after rounding, so "-0.4" to 0 decimals gives "0" without a sign.
    const bool zero = risultato.count(u'0') + risultato.count(u'.') == risultato.size();
    return (negativo && !zero) ? u'-' + risultato : risultato;
}

QString Italiano(const QString& decimale, bool raggruppa)
{
    if (!raggruppa) {
        // Only the decimal point changes: the sign and the digits stay as they are.
        QString risultato = decimale;
        if (const qsizetype punto = risultato.indexOf(u'.'); punto >= 0) risultato[punto] = u',';
        return risultato;
    }
    // The sign is set aside first; counted as a character, it would turn "-123" into "-.123".
    const bool negativo = decimale.startsWith(u'-');
    const QString assoluto = negativo ? decimale.mid(1) : decimale;
    const qsizetype punto = assoluto.indexOf(u'.');
    QString intero = punto < 0 ? assoluto : assoluto.left(punto);
    if (raggruppa)
        for (qsizetype i = intero.size() - 3; i > 0; i -= 3) intero.insert(i, u'.');
    // Points go in from the right, so the positions still to come do not shift: "1234567" becomes
    // "1234.567", then "1.234.567".
    QString risultato = intero;
    if (punto >= 0) risultato += u',' + assoluto.mid(punto + 1);
    return negativo ? u'-' + risultato : risultato;
}

}  // namespace NumeriTesto
