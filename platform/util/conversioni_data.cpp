/*
 * Turns variants and typed text into dates, and dates into day counts from 30/12/1899. Null, blank
 * text and invalid dates become DataVuota, while text that DateTesto::Leggi refuses goes to
 * NonConvertibile. ControllaData instead reports bad text through its return value, on which
 * DataAccettabile relies.
 */
#include "platform/util/date_testo.h"
#include "platform/util/utilcomuni.h"
#include "platform/util/valori.h"

QDateTime UtilComuni::ConvDataOra(const QVariant& valore, bool)
{
    // ConvData passes through here too, so a failure of either is reported under this one name.
    const QString operazione = QStringLiteral("ConvData");
    if (Valori::Nullo(valore)) return QDateTime(DataVuota(), QTime(0, 0));
    switch (valore.userType()) {
    case QMetaType::QDate: return QDateTime(valore.toDate().isValid() ? valore.toDate() : DataVuota(), QTime(0, 0));
    case QMetaType::QDateTime:
        return valore.toDateTime().isValid() ? valore.toDateTime() : QDateTime(DataVuota(), QTime(0, 0));
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString testo = valore.toString();
        if (testo.trimmed().isEmpty()) return QDateTime(DataVuota(), QTime(0, 0));
        if (const auto letta = DateTesto::Leggi(testo)) return *letta;
        Valori::NonConvertibile(valore, operazione);
    }
    default: Valori::NonConvertibile(valore, operazione);
    }
}

QDate UtilComuni::ConvData(const QVariant& valore, bool flag)
{
    // A date, or no value, needs no time of day, nor the time zone that one would consult.
    if (Valori::Nullo(valore)) return DataVuota();
    if (valore.userType() == QMetaType::QDate) {
        const QDate data = valore.toDate();
        return data.isValid() ? data : DataVuota();
    }
    return ConvDataOra(valore, flag).date();
}

long UtilComuni::ControllaData(const QString& testo, QString* messaggio)
{
    if (testo.trimmed().isEmpty()) return 0;
    const auto letta = DateTesto::Leggi(testo);
    if (!letta) {
        if (messaggio) *messaggio = QStringLiteral("Data non valida");
        // The serial of DataVuota stands for failure, so it has to agree with the kDataNonValida
        // tested by DataAccettabile. A good date gives its own serial: 01/01/1900 is 2.
        return DateTesto::DataBase().daysTo(DataVuota());
    }
    return DateTesto::DataBase().daysTo(letta->date());
}

bool UtilComuni::DataAccettabile(const QString& testo)
{
    return testo.trimmed().isEmpty() || ControllaData(testo) != kDataNonValida;
}

QDate UtilComuni::FineMese(const QDate& data)
{
    // Leap years come from daysInMonth: 15/02/2024 gives 29/02/2024. An invalid date stays
    // invalid.
    return QDate(data.year(), data.month(), data.daysInMonth());
}
