/*
 * Reads variants for the other utility operations: tests for null, turns a value into Italian text
 * or into a plain decimal text, and raises the conversion errors. TestoValore and FormaDecimale
 * both branch on the variant's type and leave the number formatting to NumeriTesto. The two error
 * functions quote the value through TestoValore, so messages show it as the program writes it.
 */
#include "platform/util/valori.h"

#include "platform/util/currency.h"
#include "platform/util/date_testo.h"
#include "platform/util/errore.h"
#include "platform/util/numeri_testo.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace Valori {

bool Nullo(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull();
}

bool NulloLegato(const QVariant& valore)
{
    // Nullo judges the variant as a whole; the switch then looks at the value held. An empty text
    // that is not null still counts as a value, so QString("") gives false and QString() gives
    // true.
    if (Nullo(valore)) return true;
    switch (valore.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(valore.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(valore.constData())->isNull();
    case QMetaType::QDate: return !static_cast<const QDate*>(valore.constData())->isValid();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(valore.constData())->isValid();
    case QMetaType::QTime: return !static_cast<const QTime*>(valore.constData())->isValid();
    default: return false;
    }
}

QString TestoValore(const QVariant& valore)
{
    if (Nullo(valore)) return QString();
    switch (valore.userType()) {
    case QMetaType::QDate:
        // The date is given midnight because DateTesto::Italiano takes a date-time; a midnight
        // time is not written.
        return valore.toDate().isValid() ? DateTesto::Italiano(QDateTime(valore.toDate(), QTime(0, 0))) : QString();
    case QMetaType::QDateTime:
        return valore.toDateTime().isValid() ? DateTesto::Italiano(valore.toDateTime()) : QString();
    case QMetaType::Double: return NumeriTesto::Italiano(NumeriTesto::DaDouble(valore.toDouble()), false);
    case QMetaType::Float: return NumeriTesto::Italiano(NumeriTesto::DaFloat(valore.toFloat()), false);
    default:
        // Currency gets its type id at run time, so it cannot be a case label.
        if (valore.userType() == qMetaTypeId<Currency>())
            return NumeriTesto::Italiano(valore.value<Currency>().toString(), false);
        return valore.toString();
    }
}

std::optional<QString> FormaDecimale(const QVariant& valore, const QString& operazione)
{
    if (Nullo(valore)) return std::nullopt;
    switch (valore.userType()) {
    // True reads as -1, not as the 1 that QVariant's own conversion gives.
    case QMetaType::Bool: return QString::fromLatin1(valore.toBool() ? "-1" : "0");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar: return QString::number(valore.toLongLong());
    // Unsigned types go apart from the signed ones: a value above 9223372036854775807 would turn
    // negative through toLongLong.
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar: return QString::number(valore.toULongLong());
    case QMetaType::Double:
        // Infinity and NaN have no decimal form. NonConvertibile does not return, so the next line
        // sees finite values only.
        if (!std::isfinite(valore.toDouble())) NonConvertibile(valore, operazione);
        return NumeriTesto::DaDouble(valore.toDouble());
    case QMetaType::Float:
        if (!std::isfinite(valore.toFloat())) NonConvertibile(valore, operazione);
        return NumeriTesto::DaFloat(valore.toFloat());
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar: {
        const QString testo = valore.toString();
        // Blank text means no value and raises nothing, so the caller decides what nullopt
        // becomes.
        if (testo.trimmed().isEmpty()) return std::nullopt;
        if (auto forma = NumeriTesto::Normalizza(testo)) return forma;
        // Ends the case without a break, because this call always throws.
        NonConvertibile(valore, operazione);
    }
    default:
        if (valore.userType() == qMetaTypeId<Currency>()) return valore.value<Currency>().toString();
        NonConvertibile(valore, operazione);
    }
}

void NonConvertibile(const QVariant& valore, const QString& operazione)
{
    throw ErroreRuntime(
        13, QStringLiteral("Tipo non corrispondente: il valore \"%1\" non è convertibile").arg(TestoValore(valore)),
        QStringLiteral("UtilComuni.") + operazione);
}

void FuoriIntervallo(const QVariant& valore, const QString& operazione)
{
    throw ErroreRuntime(
        6, QStringLiteral("Overflow: il valore \"%1\" è fuori dall'intervallo consentito").arg(TestoValore(valore)),
        QStringLiteral("UtilComuni.") + operazione);
}

}  // namespace Valori
