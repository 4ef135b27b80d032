#include "platform/util/numeri_testo.h"
#include "platform/util/utilcomuni.h"
#include "platform/util/valori.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Whole numbers, and doubles that hold one, convert without their decimal
// text: the text would give the same number. Null and every other value go
// through the text.
std::optional<int64_t> InteroDiretto(const QVariant& valore)
{
    if (Valori::Nullo(valore)) return std::nullopt;
    switch (valore.userType()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar: return valore.toLongLong();
    case QMetaType::Bool: return valore.toBool() ? -1 : 0;
    case QMetaType::Double: {
        const double d = valore.toDouble();
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15) return static_cast<int64_t>(d);
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

// The whole number of a variant, halves to even, within [minimo, massimo].
int64_t intero(const QVariant& valore, int64_t minimo, int64_t massimo, const QString& operazione)
{
    if (const auto diretto = InteroDiretto(valore)) {
        if (*diretto < minimo || *diretto > massimo) Valori::FuoriIntervallo(valore, operazione);
        return *diretto;
    }
    const auto forma = Valori::FormaDecimale(valore, operazione);
    if (!forma) return 0;
    bool ok = false;
    const int64_t n = NumeriTesto::Arrotonda(*forma, 0, true).toLongLong(&ok);
    if (!ok || n < minimo || n > massimo) Valori::FuoriIntervallo(valore, operazione);
    return n;
}

template <class T>
T virgolaMobile(const QVariant& valore, const QString& operazione)
{
    const auto forma = Valori::FormaDecimale(valore, operazione);
    if (!forma) return 0;
    const QByteArray testo = forma->toLatin1();
    T risultato = 0;
    const auto r = std::from_chars(testo.constData(), testo.constData() + testo.size(), risultato);
    if (r.ec == std::errc::result_out_of_range) Valori::FuoriIntervallo(valore, operazione);
    if (r.ec != std::errc()) Valori::NonConvertibile(valore, operazione);
    return risultato;
}

}  // namespace

double UtilComuni::ConvDouble(const QVariant& valore, bool)
{
    // The shortest decimal text of a double reads back as the same double.
    if (valore.userType() == QMetaType::Double && !Valori::Nullo(valore) && std::isfinite(valore.toDouble()))
        return valore.toDouble();
    return virgolaMobile<double>(valore, QStringLiteral("ConvDouble"));
}

float UtilComuni::ConvSingle(const QVariant& valore, bool)
{
    return virgolaMobile<float>(valore, QStringLiteral("ConvSingle"));
}

int16_t UtilComuni::ConvIntero(const QVariant& valore, bool erroreSeNonNumero, bool)
{
    const QString operazione = QStringLiteral("ConvIntero");
    if (!erroreSeNonNumero && valore.userType() == QMetaType::QString && !NumeriTesto::Normalizza(valore.toString()))
        return 0;
    return static_cast<int16_t>(
        intero(valore, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), operazione));
}

int32_t UtilComuni::ConvNumero(const QVariant& valore, bool)
{
    return static_cast<int32_t>(intero(valore, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                                       QStringLiteral("ConvNumero")));
}

Currency UtilComuni::ConvCurrency(const QVariant& valore, bool)
{
    const QString operazione = QStringLiteral("ConvCurrency");
    if (valore.userType() == qMetaTypeId<Currency>() && !Valori::Nullo(valore)) return valore.value<Currency>();
    if (const auto diretto = InteroDiretto(valore); diretto && std::abs(*diretto) < 900000000000000LL)
        return Currency::fromInt(*diretto);
    // A double far from a half ten-thousandth rounds to the nearest whatever its last digits.
    if (valore.userType() == QMetaType::Double && !Valori::Nullo(valore)) {
        if (const auto vicino = Currency::fromDoubleLontanoDaMeta(valore.toDouble())) return *vicino;
    }
    const auto forma = Valori::FormaDecimale(valore, operazione);
    if (!forma) return Currency();
    // Ten-thousandths, halves to even, within the 64-bit range of the type.
    bool ok = false;
    const int64_t decimillesimi = NumeriTesto::Arrotonda(*forma, 4, true).remove(u'.').toLongLong(&ok);
    if (!ok) Valori::FuoriIntervallo(valore, operazione);
    return Currency::fromRaw(decimillesimi);
}
