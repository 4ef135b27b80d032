/*
 * Writes a date, with an optional time, by placing digits in a fixed buffer that already holds the
 * separators.
 */
#include "platform/util/testoiso.h"

#include <QDateTime>

namespace {

void Cifre(char16_t* dove, int valore, int quante)
{
    // Filling from the last digit back gives leading zeros: 7 in two places is "07".
    for (int i = quante - 1; i >= 0; --i, valore /= 10) dove[i] = char16_t(u'0' + valore % 10);
}

}  // namespace

QString TestoIso(const QDate& data, const QTime* ora)
{
    // An invalid date has year 0, so it goes to Qt too, which gives an empty text.
    if (data.year() < 1 || data.year() > 9999 || (ora && !ora->isValid())) {
        return ora ? QDateTime(data, *ora).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                   : data.toString(QStringLiteral("yyyy-MM-dd"));
    }
    char16_t testo[19] = {0, 0, 0, 0, u'-', 0, 0, u'-', 0, 0, u' ', 0, 0, u':', 0, 0, u':', 0, 0};
    Cifre(testo, data.year(), 4);
    Cifre(testo + 5, data.month(), 2);
    Cifre(testo + 8, data.day(), 2);
    if (!ora) return QString(reinterpret_cast<const QChar*>(testo), 10);
    Cifre(testo + 11, ora->hour(), 2);
    Cifre(testo + 14, ora->minute(), 2);
    Cifre(testo + 17, ora->second(), 2);
    return QString(reinterpret_cast<const QChar*>(testo), 19);
}
