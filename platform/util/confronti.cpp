/*
 * Finds the smallest or largest value of a mixed list, tells whether one value exceeds another,
 * and divides with a zero divisor allowed. Minimo and Massimo share one scan, estremo, which ranks
 * values through confronta and takes only the direction from its caller. ConfrontaDate does not
 * rank that way: its caller names the type, and a value that cannot be read as a date or number of
 * that type gives -1.
 */
#include "platform/util/date_testo.h"
#include "platform/util/numeri_testo.h"
#include "platform/util/utilcomuni.h"
#include "platform/util/valori.h"

#include <charconv>

namespace {

bool daSaltare(const QVariant& valore)
{
    return Valori::Nullo(valore) || (valore.userType() == QMetaType::QString && valore.toString().trimmed().isEmpty());
}

bool data(const QVariant& v)
{
    return v.userType() == QMetaType::QDate || v.userType() == QMetaType::QDateTime;
}

std::optional<double> numero(const QVariant& v)
{
    if (data(v)) return std::nullopt;
    if (v.userType() == QMetaType::QString) {
        const auto forma = NumeriTesto::Normalizza(v.toString());
        if (!forma) return std::nullopt;
        const QByteArray t = forma->toLatin1();
        double d = 0;
        std::from_chars(t.constData(), t.constData() + t.size(), d);
        return d;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok) return d;
    if (v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>().toDouble();
    return std::nullopt;
}

std::optional<QDateTime> dataOra(const QVariant& v)
{
    if (data(v)) return UtilComuni::ConvDataOra(v);
    if (v.userType() == QMetaType::QString) return DateTesto::Leggi(v.toString());
    return std::nullopt;
}

// Negative when a comes before b: numbers as numbers, dates as dates, the rest as text.
int confronta(const QVariant& a, const QVariant& b)
{
    // Text that reads as a number counts as one, so "9" comes before 10, though "10" sorts first
    // as text. A date held as text against a true date falls through to the text comparison.
    const auto na = numero(a);
    const auto nb = numero(b);
    if (na && nb) return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    if (data(a) && data(b)) {
        const QDateTime da = UtilComuni::ConvDataOra(a);
        const QDateTime db = UtilComuni::ConvDataOra(b);
        return da < db ? -1 : (da > db ? 1 : 0);
    }
    return Valori::TestoValore(a).compare(Valori::TestoValore(b), Qt::CaseInsensitive);
}

QVariant estremo(const QVariantList& valori, int segno)
{
    QVariant risultato;
    for (const QVariant& v : valori) {
        if (daSaltare(v)) continue;
        // Only the sign of confronta matters, since its text branch may return more than 1 or -1.
        // An equal value does not replace the one held, so the first of several wins; a list of
        // skipped values gives an invalid QVariant.
        if (!risultato.isValid() || confronta(v, risultato) * segno > 0) risultato = v;
    }
    return risultato;
}

}  // namespace

QVariant UtilComuni::Minimo(const QVariantList& valori)
{
    return estremo(valori, -1);
}

QVariant UtilComuni::Massimo(const QVariantList& valori)
{
    return estremo(valori, 1);
}

int UtilComuni::ConfrontaDate(const QVariant& primo, const QVariant& secondo, int tipo)
{
    if (Vuoto(primo, tipo) || Vuoto(secondo, tipo)) return 0;
    if (tipo == TipoTesto)
        return Valori::TestoValore(primo).compare(Valori::TestoValore(secondo), Qt::CaseInsensitive) > 0 ? 1 : 0;
    if (tipo == TipoData) {
        const auto da = dataOra(primo);
        const auto a = dataOra(secondo);
        // -1 means unreadable, not smaller: a first value below or equal to the second gives 0.
        if (!da || !a) return -1;
        return *da > *a ? 1 : 0;
    }
    const auto da = numero(primo);
    const auto a = numero(secondo);
    if (!da || !a) return -1;
    return *da > *a ? 1 : 0;
}

double UtilComuni::Quoziente(double a, double b)
{
    // The quotient of a zero divisor is 0, not infinity or NaN.
    return b == 0 ? 0 : a / b;
}
