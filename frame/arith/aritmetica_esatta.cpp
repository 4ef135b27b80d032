/*
 * Holds each number as an integer mantissa with a decimal scale, so 12,5 is 125 at scale 1, and
 * does its arithmetic on those integers. DaVariant, helped by DaTesto, brings variants and texts
 * into that form; sums and comparisons first align the two scales, a quotient is rounded once, and
 * TestoVirgola writes a value back as text. No state is kept between calls. Failures leave as
 * ErroreRuntime: 6 for overflow, 11 for a zero divisor, 13 for a value that is not a number.
 */
#include "frame/arith/aritmetica_esatta.h"

#include "platform/util/errore.h"

namespace Esatta {

namespace {

using Arrotonda::Intero128;

[[noreturn]] void Overflow()
{
    throw ErroreRuntime(6, QStringLiteral("Overflow"));
}

// Both values brought to the larger of the two scales.
void StessaScala(const Decimale& a, const Decimale& b, Intero128& ma, Intero128& mb, int& scala)
{
    // Moving to the larger scale only appends zeros, so no digit is lost: 1,5 and 0,25 become 150
    // and 25 at scale 2.
    scala = a.scala > b.scala ? a.scala : b.scala;
    ma = Arrotonda::PerPotenzaDieci(a.mantissa, scala - a.scala);
    mb = Arrotonda::PerPotenzaDieci(b.mantissa, scala - b.scala);
}

[[noreturn]] void TipoNonCorrispondente(const QVariant& valore)
{
    throw ErroreRuntime(13, QStringLiteral("Tipo non corrispondente: \"%1\" non è un numero").arg(valore.toString()));
}

// "12,5", "-1.234,50", "12.5": a comma is the decimal separator and points
// group thousands; without a comma a single point is the decimal separator.
bool DaTesto(const QString& testo, Decimale& risultato)
{
    const QString t = testo.trimmed();
    // The comma must be looked for before the scan, since it decides what a point means: "1.234"
    // reads as 1,234 but "1.234,0" as 1234.
    const bool conVirgola = t.contains(u',');
    int i = 0;
    bool negativo = false;
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
        negativo = t[0] == u'-';
        ++i;
    }
    Intero128 mantissa = 0;
    int scala = 0;
    bool cifre = false;
    bool separatore = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            // A multiplication that leaves 128 bits is refused like a malformed text, so DaVariant
            // answers with error 13 and not 6.
            if (__builtin_mul_overflow(mantissa, 10, &mantissa)) return false;
            mantissa += c.unicode() - u'0';
            cifre = true;
            if (separatore) ++scala;
        } else if (!separatore && (conVirgola ? c == u',' : c == u'.')) {
            // From here on digits count as decimals. A second separator ends in the refusal below,
            // as in "1.2.3" or "1,2,3".
            separatore = true;
        } else if (!(conVirgola && c == u'.' && !separatore)) {
            return false;
        }
    }
    // A lone sign or separator, such as "-" or ",", passes the scan but holds no number.
    if (!cifre) return false;
    risultato = Decimale{negativo ? -mantissa : mantissa, scala};
    return true;
}

}  // namespace

Decimale SommaLarga(const Decimale& a, const Decimale& b, bool sottrai)
{
    Intero128 ma, mb, r;
    int scala;
    StessaScala(a, b, ma, mb, scala);
    if (sottrai ? __builtin_sub_overflow(ma, mb, &r) : __builtin_add_overflow(ma, mb, &r)) Overflow();
    return Decimale{r, scala};
}

Decimale Quoziente(const Decimale& num, const Decimale& den, int decimali, Modo modo)
{
    if (den.mantissa == 0) throw ErroreRuntime(11, QStringLiteral("Divisione per zero"));
    // num/den = nm/dm × 10^(ds − ns); in units of 10^-decimali.
    const int esponente = den.scala - num.scala + decimali;
    Intero128 n = num.mantissa;
    Intero128 d = den.mantissa;
    // The power of ten goes to whichever side keeps both integers: 10 ÷ 0,4 at two decimals has
    // exponent 1 − 0 + 2 = 3, so 10000 is divided by 4 and gives 2500, that is 25,00.
    if (esponente >= 0) {
        n = Arrotonda::PerPotenzaDieci(n, esponente);
    } else {
        d = Arrotonda::PerPotenzaDieci(d, -esponente);
    }
    return Decimale{Arrotonda::DividiArrotondando(n, d, modo), decimali};
}

int Confronta(const Decimale& a, const Decimale& b)
{
    Intero128 ma, mb;
    int scala;
    StessaScala(a, b, ma, mb, scala);
    return ma < mb ? -1 : (ma > mb ? 1 : 0);
}

bool Zero(const Decimale& valore)
{
    return valore.mantissa == 0;
}

Decimale DaVariant(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) return Decimale{};
    if (valore.userType() == qMetaTypeId<Currency>()) return Da(valore.value<Currency>());
    switch (valore.userType()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Da(valore.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Intero(valore.toLongLong());
    case QMetaType::Bool:
        return Intero(valore.toBool() ? -1 : 0);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString testo = valore.toString();
        if (testo.trimmed().isEmpty()) return Decimale{};
        Decimale d;
        if (!DaTesto(testo, d)) TipoNonCorrispondente(valore);
        return d;
    }
    default:
        TipoNonCorrispondente(valore);
    }
}

QString TestoVirgola(const Decimale& valore)
{
    Intero128 m = valore.mantissa < 0 ? -valore.mantissa : valore.mantissa;
    int scala = valore.scala;
    // Only zeros among the decimals are dropped: 1250 at scale 2 becomes 125 at scale 1, while 100
    // at scale 0 keeps its zeros.
    while (scala > 0 && m % 10 == 0) {
        m /= 10;
        --scala;
    }
    for (; scala < 0; ++scala) m *= 10;
    QString cifre;
    // The body runs at least once, so that zero gives "0" and not an empty text.
    do {
        cifre.prepend(QChar(u'0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    if (scala > 0) {
        // Zeros in front guarantee a digit before the comma: 5 at scale 2 becomes "005" and then
        // "0,05".
        if (cifre.size() <= scala) cifre = QString(scala - cifre.size() + 1, u'0') + cifre;
        cifre.insert(cifre.size() - scala, u',');
    }
    return valore.mantissa < 0 ? u'-' + cifre : cifre;
}

}  // namespace Esatta
