/*
 * Carries the parts of the decimal arithmetic that the header does not define inline: the wide
 * sum, quotient, comparison, reading from variants and writing as text. A value is its mantissa
 * divided by ten to the scale, and operands are brought to a common scale before their mantissas
 * are added or compared. Reading relies on Genere to sort numeric variants and on
 * NumeriTesto::Normalizza to bring texts to a plain form. The functions share no state, and errors
 * are thrown as ErroreRuntime.
 */
#include "frame/arith/esatta.h"

#include "platform/util/errore.h"
#include "platform/util/generenumero.h"
#include "platform/util/numeri_testo.h"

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
    scala = a.scala > b.scala ? a.scala : b.scala;
    ma = Arrotonda::PerPotenzaDieci(a.mantissa, scala - a.scala);
    mb = Arrotonda::PerPotenzaDieci(b.mantissa, scala - b.scala);
}

// Being noreturn, it can close a path of DaVariant that has no value to return.
[[noreturn]] void TipoNonCorrispondente(const QVariant& valore)
{
    throw ErroreRuntime(13, QStringLiteral("Tipo non corrispondente: \"%1\" non è un numero").arg(valore.toString()));
}

// A number text read the program's Italian way ("1.234,5", "12,5", and
// "12.5" as a database hands decimals over), exactly.
bool DaTesto(const QString& testo, Decimale& risultato)
{
    const std::optional<QString> forma = NumeriTesto::Normalizza(testo);
    if (!forma) return false;
    const QString& t = *forma;
    const bool negativo = t.startsWith(u'-');
    Intero128 mantissa = 0;
    int scala = 0;
    bool punto = false;
    // The loop checks no characters: it relies on the normalized form holding an optional leading
    // minus, digits and a point. From "-12.5" it builds 125 at scale 1 and then negates it.
    for (qsizetype i = negativo ? 1 : 0; i < t.size(); ++i) {
        if (t[i] == u'.') {
            punto = true;
            continue;
        }
        // Too many digits for this multiplication count as an unreadable text, so the caller
        // raises 13, not 6.
        if (__builtin_mul_overflow(mantissa, 10, &mantissa)) return false;
        mantissa += t[i].unicode() - u'0';
        if (punto) ++scala;
    }
    risultato = Decimale{negativo ? -mantissa : mantissa, scala};
    return true;
}

}  // namespace

// SommaAlgebrica falls back to this when an operand, a scaled mantissa or the result does not fit
// 64 bits, or a scale gap exceeds 18.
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
    // With more decimals in the dividend than needed the divisor grows instead: 1,23456 ÷ 2 at two
    // decimals has exponent -3, so 123456 is divided by 2000 and the nearest result is 62, that is
    // 0,62.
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
    // Values are compared, not their representations: 15 at scale 1 and 150 at scale 2 are equal.
    return ma < mb ? -1 : (ma > mb ? 1 : 0);
}

bool Zero(const Decimale& valore)
{
    return valore.mantissa == 0;
}

Decimale DaVariant(const QVariant& valore)
{
    // Tested before the type, because a null variant can still carry one.
    if (!valore.isValid() || valore.isNull()) return Decimale{};
    if (valore.userType() == qMetaTypeId<Currency>()) return Da(valore.value<Currency>());
    switch (Genere(valore)) {
    case GenereNumero::Intero: return Intero(valore.toLongLong());
    case GenereNumero::Virgola: return Da(valore.toDouble());
    case GenereNumero::Booleano: return Intero(valore.toBool() ? -1 : 0);
    case GenereNumero::Altro: break;
    }
    // Other types are refused here rather than parsed from whatever text toString would give.
    if (valore.userType() != QMetaType::QString && valore.userType() != QMetaType::QByteArray)
        TipoNonCorrispondente(valore);
    const QString testo = valore.toString();
    if (testo.trimmed().isEmpty()) return Decimale{};
    Decimale d;
    if (!DaTesto(testo, d)) TipoNonCorrispondente(valore);
    return d;
}

QString TestoVirgola(const Decimale& valore)
{
    Intero128 m = valore.mantissa < 0 ? -valore.mantissa : valore.mantissa;
    int scala = valore.scala;
    while (scala > 0 && m % 10 == 0) {
        m /= 10;
        --scala;
    }
    // A negative scale stands for zeros before the comma: 3 at scale -2 is written "300".
    for (; scala < 0; ++scala) m *= 10;
    QString cifre;
    do {
        cifre.prepend(QChar(u'0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    if (scala > 0) {
        // Pads up to one digit more than the scale: 7 at scale 3 becomes "0007" and then "0,007".
        if (cifre.size() <= scala) cifre = QString(scala - cifre.size() + 1, u'0') + cifre;
        cifre.insert(cifre.size() - scala, u',');
    }
    return valore.mantissa < 0 ? u'-' + cifre : cifre;
}

}  // namespace Esatta
