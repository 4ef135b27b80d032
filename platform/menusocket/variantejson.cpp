/*
 * Converts values to JSON and back so that the kind of value survives the link: each becomes an
 * object with a tag in "t" and its content, if it has one, in "v". Both functions recurse through
 * lists and must agree on the tags. For example, the list 7, "x" becomes
 * {"t":"a","v":[{"t":"i","v":7},{"t":"s","v":"x"}]}.
 */
#include "platform/menusocket/variantejson.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace {

QJsonObject Etichettato(const char* tipo, const QJsonValue& valore = QJsonValue())
{
    QJsonObject o;
    o.insert(QStringLiteral("t"), QString::fromLatin1(tipo));
    if (!valore.isNull()) o.insert(QStringLiteral("v"), valore);
    return o;
}

}  // namespace

QJsonValue VarianteInJson(const QVariant& valore)
{
    // Tested first, since an invalid variant also counts as null: "e" means no value at all, "n" a
    // null one.
    if (!valore.isValid()) return Etichettato("e");
    if (valore.isNull()) return Etichettato("n");
    switch (valore.typeId()) {
    case QMetaType::Bool: return Etichettato("b", valore.toBool());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int: return Etichettato("i", valore.toInt());
    // Unsigned 32-bit values go this way too, as 4000000000 does not fit in an int.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Text keeps every digit of a 64-bit value, which a JSON number may not.
        return Etichettato("l", QString::number(valore.toLongLong()));
    case QMetaType::Float:
    case QMetaType::Double: return Etichettato("d", valore.toDouble());
    case QMetaType::QDate: return Etichettato("data", valore.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime: return Etichettato("ts", valore.toDateTime().toString(Qt::ISODate));
    // A list of texts comes back as a general list whose elements are texts.
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray elementi;
        for (const QVariant& elemento : valore.toList()) elementi.append(VarianteInJson(elemento));
        return Etichettato("a", elementi);
    }
    // Other types travel as their text and come back as QString.
    default: return Etichettato("s", valore.toString());
    }
}

QVariant JsonInVariante(const QJsonValue& json)
{
    const QJsonObject o = json.toObject();
    const QString tipo = o.value(QStringLiteral("t")).toString();
    const QJsonValue v = o.value(QStringLiteral("v"));
    // The original type of a null is not sent, so it comes back as a null text.
    if (tipo == QLatin1String("n")) return QVariant(QMetaType::fromType<QString>());
    if (tipo == QLatin1String("b")) return v.toBool();
    if (tipo == QLatin1String("i")) return v.toInt();
    if (tipo == QLatin1String("l")) return v.toString().toLongLong();
    if (tipo == QLatin1String("d")) return v.toDouble();
    if (tipo == QLatin1String("s")) return v.toString();
    if (tipo == QLatin1String("data")) return QDate::fromString(v.toString(), Qt::ISODate);
    if (tipo == QLatin1String("ts")) return QDateTime::fromString(v.toString(), Qt::ISODate);
    if (tipo == QLatin1String("a")) {
        QVariantList elementi;
        for (const QJsonValue& elemento : v.toArray()) elementi.append(JsonInVariante(elemento));
        return elementi;
    }
    // Reached for "e", for an unknown tag and for JSON that is not an object.
    return QVariant();
}
