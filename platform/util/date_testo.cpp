/*
 * Reads dates and times typed in several forms and writes them in the Italian one. Leggi tries a
 * bare time first, then splits the text at its first space into a day and an optional time; either
 * part failing refuses the whole text. What Italiano writes for a four-digit year is among the
 * forms Leggi accepts.
 */
#include "platform/util/date_testo.h"

#include <QRegularExpression>

namespace DateTesto {

namespace {

// Years written with one or two digits fall in 1930-2029.
int annoPieno(const QString& anno)
{
    const int a = anno.toInt();
    // The length of the text decides, not its value: "29" is 2029 and "30" is 1930, but "0029"
    // stays year 29.
    if (anno.size() > 2) return a;
    return a < 30 ? 2000 + a : 1900 + a;
}

std::optional<QTime> leggiOra(const QString& testo)
{
    static const QRegularExpression ora(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = ora.match(testo);
    if (!m.hasMatch()) return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    // The pattern checks only the shape; "25:00" matches it and is refused here.
    if (!t.isValid()) return std::nullopt;
    return t;
}

std::optional<QDate> leggiGiorno(const QString& testo)
{
    // The \2 demands the same separator twice, so "1/2-24" does not match.
    static const QRegularExpression italiana(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{1,4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    // Day, month and year without separators: "010224" is 1 February 2024.
    static const QRegularExpression compatta(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    QDate d;
    if (const auto comeIso = iso.match(testo); comeIso.hasMatch())
        d = QDate(comeIso.captured(1).toInt(), comeIso.captured(2).toInt(), comeIso.captured(3).toInt());
    else if (const auto comeItaliana = italiana.match(testo); comeItaliana.hasMatch())
        d = QDate(annoPieno(comeItaliana.captured(4)), comeItaliana.captured(3).toInt(),
                  comeItaliana.captured(1).toInt());
    else if (const auto comeCompatta = compatta.match(testo); comeCompatta.hasMatch())
        d = QDate(annoPieno(comeCompatta.captured(3)), comeCompatta.captured(2).toInt(),
                  comeCompatta.captured(1).toInt());
    // A QDate starts out invalid, so text that fits no pattern and impossible days such as
    // 31/02/2024 both end here.
    if (!d.isValid()) return std::nullopt;
    return d;
}

}  // namespace

std::optional<QDateTime> Leggi(const QString& testo)
{
    // simplified trims the ends and reduces inner runs of blanks to one space, so the split below
    // finds a clean time after it.
    const QString t = testo.simplified();
    if (t.isEmpty()) return std::nullopt;
    // "14:30" becomes 30/12/1899 14:30, whose day serial is 0.
    if (const auto ora = leggiOra(t)) return QDateTime(DataBase(), *ora);
    const qsizetype spazio = t.indexOf(u' ');
    const QString parteData = spazio < 0 ? t : t.left(spazio);
    QTime ora(0, 0);
    if (spazio >= 0) {
        const auto o = leggiOra(t.mid(spazio + 1));
        if (!o) return std::nullopt;
        ora = *o;
    }
    const auto giorno = leggiGiorno(parteData);
    if (!giorno) return std::nullopt;
    return QDateTime(*giorno, ora);
}

QString Italiano(const QDateTime& valore)
{
    QString testo = QStringLiteral("%1/%2/%3")
                        .arg(valore.date().day(), 2, 10, QChar(u'0'))
                        .arg(valore.date().month(), 2, 10, QChar(u'0'))
                        .arg(valore.date().year(), 4, 10, QChar(u'0'));
    // Midnight counts as no time of day, so a date entered with 00:00 is written without it.
    if (valore.time() != QTime(0, 0)) testo += u' ' + valore.time().toString(QStringLiteral("HH:mm:ss"));
    return testo;
}

}  // namespace DateTesto
