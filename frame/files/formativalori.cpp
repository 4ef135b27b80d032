/*
 * Turns database values, amounts and dates into the fixed text forms that the record files use.
 * Doubles take a path of their own through testoDouble, while other numbers go through Currency;
 * the invariant and Italian forms differ only in the sign blank and the decimal point.
 * DecimaliFissi builds its digits on the whole number from UnitaMinori.
 */
#include "frame/files/formativalori.h"

#include "platform/data/cursore.h"
#include "platform/util/utilcomuni.h"
#include "platform/util/valori.h"

#include <QDateTime>
#include <cmath>

namespace FormatoValori {

namespace {

QString conSegnoInvariante(const QString& numero)
{
    return numero.startsWith(u'-') ? numero : QStringLiteral(" ") + numero;
}

// Plain decimal text of a double, 15 significant digits, trailing zeros dropped.
QString testoDouble(double valore)
{
    if (valore == 0 || !std::isfinite(valore)) return QStringLiteral("0");
    // Digits before the point, at least 1; the rest of the 15 go to decimals. For 1234.5 the
    // logarithm is about 3.09, giving 4 whole digits and 11 decimals, later trimmed to "1234.5".
    const int cifreIntere = std::max(1, static_cast<int>(std::floor(std::log10(std::fabs(valore)))) + 1);
    QString testo = QString::number(valore, 'f', std::max(0, 15 - cifreIntere));
    // Zeros are dropped only behind a point, otherwise a whole number would lose its own.
    if (testo.contains(u'.')) {
        while (testo.endsWith(u'0')) testo.chop(1);
        if (testo.endsWith(u'.')) testo.chop(1);
    }
    // A tiny negative value such as -1e-20 rounds to zero but keeps its sign in the text.
    if (testo == QStringLiteral("-0")) testo = QStringLiteral("0");
    return testo;
}

bool eDouble(const QVariant& valore)
{
    const int tipo = valore.typeId();
    return tipo == QMetaType::Double || tipo == QMetaType::Float;
}

}  // namespace

QString NumeroInvariante(Currency valore)
{
    return conSegnoInvariante(valore.toString());
}

QString NumeroInvariante(double valore)
{
    return conSegnoInvariante(testoDouble(valore));
}

QString NumeroInvariante(const QVariant& valore)
{
    if (eDouble(valore)) return NumeroInvariante(valore.toDouble());
    return NumeroInvariante(Currency::fromVariant(valore));
}

QString Semplice(const QVariant& valore)
{
    return Valori::TestoValore(valore);
}

QString Semplice(const Cursore& riga, int colonna)
{
    return Semplice(riga.Valore(colonna));
}

QString Semplice(const Cursore& riga, const QString& colonna)
{
    return Semplice(riga.Valore(colonna));
}

QString NumeroItaliano(Currency valore)
{
    return valore.toString().replace(u'.', u',');
}

QString NumeroItaliano(const QVariant& valore)
{
    if (eDouble(valore)) return testoDouble(valore.toDouble()).replace(u'.', u',');
    return NumeroItaliano(Currency::fromVariant(valore));
}

Currency ImportoDareAvere(const QVariant& importo, const QString& dareAvere)
{
    const Currency valore = Currency::fromVariant(importo);
    return dareAvere.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0 ? valore : -valore;
}

qint64 UnitaMinori(Currency valore, int decimali)
{
    const Currency arrotondato = UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -decimali);
    qint64 divisore = 1;
    // raw() counts ten-thousandths. For 12.5 with 2 decimals, 125000 / 100 gives 1250; the
    // rounding above leaves nothing for the division to cut off. Beyond 4 decimals the divisor
    // stays 1 and the multiplier adds the missing zeros.
    for (int i = decimali; i < 4; ++i) divisore *= 10;
    qint64 moltiplicatore = 1;
    for (int i = 4; i < decimali; ++i) moltiplicatore *= 10;
    return arrotondato.raw() / divisore * moltiplicatore;
}

QString DecimaliFissi(Currency valore, int decimali, const QString& separatore)
{
    const qint64 minori = UnitaMinori(valore, decimali);
    QString cifre = QString::number(minori < 0 ? -minori : minori);
    // Padding guarantees a digit before the separator: 5 minor units with 2 decimals become "005",
    // then "0,05". The sign is left out until the end so that zeros cannot land in front of it.
    if (cifre.size() < decimali + 1) cifre = QString(decimali + 1 - cifre.size(), u'0') + cifre;
    if (decimali > 0) cifre.insert(cifre.size() - decimali, separatore);
    return minori < 0 ? QStringLiteral("-") + cifre : cifre;
}

QString Data(const QVariant& valore, const QString& formato, const QString& seVuota)
{
    if (valore.isNull() || !valore.isValid()) return seVuota;
    QDate data;
    // Real dates are taken directly; other types, such as text, go through ConvData.
    if (valore.typeId() == QMetaType::QDate)
        data = valore.toDate();
    else if (valore.typeId() == QMetaType::QDateTime)
        data = valore.toDateTime().date();
    else
        data = UtilComuni::ConvData(valore);
    if (!data.isValid() || data == UtilComuni::DataVuota()) return seVuota;
    return data.toString(formato);
}

}  // namespace FormatoValori
