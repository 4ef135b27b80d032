/*
 * Decides whether a value counts as empty, first by the variant's type and then, for texts, by the
 * column type asked for. Types without a case of their own, numbers among them, are not empty once
 * they are not null.
 */
#include "platform/util/date_testo.h"
#include "platform/util/utilcomuni.h"
#include "platform/util/valori.h"

namespace {

// A date box without a date: blanks and the mask's separators only.
bool mascheraDataVuota(const QString& testo)
{
    for (QChar c : testo)
        if (c != u' ' && c != u'/' && c != u'_' && c != u'-' && c != u'.') return false;
    return true;
}

}  // namespace

bool UtilComuni::Vuoto(const QVariant& valore, int tipo, int, bool)
{
    if (Valori::Nullo(valore)) return true;
    switch (valore.userType()) {
    case QMetaType::QDate: return !valore.toDate().isValid() || valore.toDate() == DataVuota();
    case QMetaType::QDateTime: return !valore.toDateTime().isValid() || valore.toDateTime().date() == DataVuota();
    case QMetaType::QVariantList: return valore.toList().isEmpty();
    case QMetaType::QStringList: return valore.toStringList().isEmpty();
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar: {
        const QString testo = valore.toString();
        if (testo.trimmed().isEmpty()) return true;
        // Past this point only date columns remain: "01/01/100" is empty for type 7 but an
        // ordinary text for type 8.
        if (tipo != TipoData) return false;
        if (mascheraDataVuota(testo)) return true;
        const auto data = DateTesto::Leggi(testo);
        // A text that cannot be read as a date is not empty, so a mistyped date is not taken for a
        // blank one.
        return data && data->date() == DataVuota();
    }
    default: return false;
    }
}
