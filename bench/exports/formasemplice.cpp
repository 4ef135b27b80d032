/*
 * Turns values read from the database into the text of export records. Amounts pass through whole
 * ten-thousandths: Decimillesimi makes them from a double, an integer or a decimal text, Unita
 * rounds them to the decimals wanted, and CifreFisse or InvarianteDecimillesimi sets out the
 * digits. Doubles in the invariant form have a path of their own, and dates go through DataDi. The
 * functions share no state, so they can be called in any order.
 */
#include "bench/exports/formasemplice.h"

#include <QDate>
#include <QDateTime>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace EsportazioniSemplici::FormaSemplice {

namespace {

// The date a value holds, or an invalid one: a date or a timestamp as read,
// an ISO text as SQLite keeps it.
QDate DataDi(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) return {};
    if (valore.typeId() == QMetaType::QDate) return valore.toDate();
    if (valore.typeId() == QMetaType::QDateTime) return valore.toDateTime().date();
    // Ten characters keep the date alone: "2024-03-15T10:20:00" is read as "2024-03-15". Text in
    // another form gives an invalid date.
    return QDate::fromString(valore.toString().left(10), Qt::ISODate);
}

QString ConSegno(const QString& cifre)
{
    return cifre.startsWith(u'-') ? cifre : u' ' + cifre;
}

}  // namespace

QString Italiana(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) return {};
    switch (valore.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime momento =
            valore.typeId() == QMetaType::QDate ? QDateTime(valore.toDate(), QTime(0, 0)) : valore.toDateTime();
        if (!momento.isValid()) return {};
        const QDate giorno = momento.date();
        QString testo = QString::asprintf("%02d/%02d/%04d", giorno.day(), giorno.month(), giorno.year());
        if (momento.time() != QTime(0, 0)) testo += momento.time().toString(QStringLiteral(" HH:mm:ss"));
        return testo;
    }
    case QMetaType::Double: {
        // The shortest decimals that read back as the same double.
        char cifre[400];
        // The fixed form can be long: the largest double has 309 digits and the smallest needs
        // over 320 decimals. The buffer holds either, which is why the result is used without a
        // check.
        const auto fine = std::to_chars(cifre, cifre + sizeof cifre, valore.toDouble(), std::chars_format::fixed);
        return QString::fromLatin1(cifre, fine.ptr - cifre).replace(u'.', u',');
    }
    case QMetaType::LongLong:
    case QMetaType::Int: return QString::number(valore.toLongLong());
    default: return valore.toString();
    }
}

QString Invariante(double valore)
{
    // NaN and the infinities are written as zero too.
    if (valore == 0 || !std::isfinite(valore)) return QStringLiteral(" 0");
    // Fifteen significant digits: the digits of the whole part take their share.
    const int intere = int(QString::number(std::trunc(std::fabs(valore)), 'f', 0).size());
    // 1234.5 has 4 whole digits, so it gets 11 decimals, "1234.50000000000", and is then cut to
    // "1234.5". Below 1 the whole part still counts as one digit, "0", leaving 14 decimals.
    QString cifre = QString::number(valore, 'f', intere >= 15 ? 0 : 15 - intere);
    // Without a point the final zeros belong to the whole number and must stay.
    if (cifre.contains(u'.')) {
        while (cifre.back() == u'0') cifre.chop(1);
        if (cifre.back() == u'.') cifre.chop(1);
    }
    // A tiny negative such as -1e-20 comes out as "-0.00000000000000" and is cut to "-0"; here it
    // loses its sign.
    return ConSegno(cifre == QLatin1String("-0") ? QStringLiteral("0") : cifre);
}

QString InvarianteDecimillesimi(qint64 decimillesimi)
{
    const qint64 assoluto = std::llabs(decimillesimi);
    QString cifre = QString::number(assoluto / 10000);
    // The padding to four digits keeps the place of each decimal: 10005 gives "1" and "0005", so "
    // 1.0005" and not " 1.5".
    QString decimali = QStringLiteral("%1").arg(assoluto % 10000, 4, 10, QChar(u'0'));
    while (decimali.endsWith(u'0')) decimali.chop(1);
    if (!decimali.isEmpty()) cifre += u'.' + decimali;
    return decimillesimi < 0 ? u'-' + cifre : u' ' + cifre;
}

QString Invariante(const QVariant& valore)
{
    if (valore.typeId() == QMetaType::Double || valore.typeId() == QMetaType::Float)
        return Invariante(valore.toDouble());
    return InvarianteDecimillesimi(Decimillesimi(valore));
}

qint64 Decimillesimi(double valore)
{
    return std::isfinite(valore) ? std::llround(valore * 10000.0) : 0;
}

qint64 Decimillesimi(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) return 0;
    switch (valore.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return Decimillesimi(valore.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int: return valore.toLongLong() * 10000;
    default: break;
    }
    // A decimal in text, as a server gives its numeric columns: read exactly.
    const QString testo = valore.toString().trimmed();
    const bool negativo = testo.startsWith(u'-');
    const QString assoluto = negativo || testo.startsWith(u'+') ? testo.mid(1) : testo;
    const qsizetype punto = assoluto.indexOf(u'.');
    // Five decimals are always present after the padding, so decimali[4] exists below. "-12.34567"
    // gives 120000 + 3456, plus 1 because the fifth decimal is 7, and the sign goes back last:
    // -123457.
    const QString decimali = punto < 0 ? QString() : (assoluto.mid(punto + 1) + QStringLiteral("00000")).left(5);
    qint64 risultato = (punto < 0 ? assoluto : assoluto.left(punto)).toLongLong() * 10000;
    if (!decimali.isEmpty()) risultato += decimali.left(4).toLongLong() + (decimali[4] >= u'5' ? 1 : 0);
    return negativo ? -risultato : risultato;
}

qint64 Unita(qint64 decimillesimi, int decimali)
{
    // The step is the number of ten-thousandths in one unit: 100 for 2 decimals. Half a step is
    // added to the absolute value, so -123450 becomes -1235.
    qint64 passo = 1;
    for (int i = decimali; i < 4; ++i) passo *= 10;
    const qint64 assoluto = (std::llabs(decimillesimi) + passo / 2) / passo;
    qint64 unita = decimillesimi < 0 ? -assoluto : assoluto;
    // Beyond four decimals the step stays 1 and the units are scaled up: 12.5 to 6 decimals is
    // 125000 * 100.
    for (int i = 4; i < decimali; ++i) unita *= 10;
    return unita;
}

QString CifreFisse(qint64 decimillesimi, int decimali, const QString& separatore)
{
    const qint64 unita = Unita(decimillesimi, decimali);
    // The padding leaves a digit before the separator: 0.05 to 2 decimals is 5 units, "005", then
    // "0,05". The sign comes from the rounded units, so -0.001 gives "0,00" without a minus.
    QString cifre = QString::number(std::llabs(unita)).rightJustified(decimali + 1, u'0');
    if (decimali > 0) cifre.insert(cifre.size() - decimali, separatore);
    return unita < 0 ? u'-' + cifre : cifre;
}

QString Data(const QVariant& valore, const QString& formato, const QString& seVuota)
{
    const QDate data = DataDi(valore);
    if (!data.isValid() || data == QDate(100, 1, 1)) return seVuota;
    return data.toString(formato);
}

}  // namespace EsportazioniSemplici::FormaSemplice
