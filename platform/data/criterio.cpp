/*
 * Reads a criteria text into conditions and tests a value against one of them. AnalizzaCriterio
 * cuts the text with Parti, matches each piece against one pattern and has Valore turn the
 * right-hand side into a typed QVariant. That type (text, date, boolean or number) later decides
 * how Uguali compares when Soddisfa is called.
 */
#include "platform/data/criterio.h"

#include "platform/util/currency.h"
#include "platform/util/errore.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace {

[[noreturn]] void CriterioNonValido(const QString& criterio)
{
    throw ErroreRuntime(3001, QStringLiteral("Criterio di ricerca non valido: %1").arg(criterio),
                        QStringLiteral("RecDat.FindFirst"));
}

// Splits at AND outside quoted texts.
QStringList Parti(const QString& criterio)
{
    QStringList parti;
    QString corrente;
    bool inTesto = false;
    for (qsizetype i = 0; i < criterio.size(); ++i) {
        const QChar c = criterio[i];
        // A doubled quote flips the flag twice, so 'it''s' still counts as one quoted text.
        if (c == u'\'') inTesto = !inTesto;
        // AND counts only with a blank on each side, so "Brand = 1" stays whole. The size test
        // comes before the read of the character after it.
        if (!inTesto && (i == 0 || criterio[i - 1].isSpace())
            && criterio.mid(i, 3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0 && i + 3 < criterio.size()
            && criterio[i + 3].isSpace()) {
            parti << corrente;
            corrente.clear();
            // With the loop's own step this passes the three letters of AND.
            i += 2;
            continue;
        }
        corrente += c;
    }
    // An empty criteria gives one empty piece, which the pattern refuses: error 3001, not an empty
    // list.
    parti << corrente;
    return parti;
}

QVariant Valore(const QString& testo, const QString& criterio)
{
    const QString t = testo.trimmed();
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (t.size() >= 2 && t.startsWith(u'\'') && t.endsWith(u'\'')) {
        QString interno = t.mid(1, t.size() - 2);
        interno.replace(QLatin1String("''"), QLatin1String("'"));
        return interno;
    }
    if (t.size() >= 2 && t.startsWith(u'#') && t.endsWith(u'#')) {
        const QDate d = QDate::fromString(t.mid(1, t.size() - 2), Qt::ISODate);
        if (!d.isValid()) CriterioNonValido(criterio);
        return d;
    }
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    // Read with a decimal point whatever the locale: 12.5 is a number, 12,5 raises the error.
    const double d = t.toDouble(&ok);
    if (!ok) CriterioNonValido(criterio);
    return d;
}

bool Uguali(const QVariant& atteso, const QVariant& valore)
{
    if (atteso.metaType() == QMetaType::fromType<QString>()) {
        if (valore.metaType() == QMetaType::fromType<QDate>()
            || valore.metaType() == QMetaType::fromType<QDateTime>()) {
            // Text that is no ISO date gives an invalid QDate, which equals no valid date. The
            // time of a QDateTime is dropped.
            return QDate::fromString(atteso.toString(), Qt::ISODate) == valore.toDate();
        }
        return valore.toString().compare(atteso.toString(), Qt::CaseInsensitive) == 0;
    }
    if (atteso.metaType() == QMetaType::fromType<QDate>()) return valore.toDate() == atteso.toDate();
    bool numero = false;
    const double v = valore.toDouble(&numero);
    // A value that is not a number differs from each number, so "<> 5" holds for "abc".
    if (!numero) return false;
    // Any number but 0 is True, so 1 and -1 both match.
    if (atteso.metaType() == QMetaType::fromType<bool>()) return (v != 0) == atteso.toBool();
    // Numbers compare as money (to the ten-thousandth); values equal as they
    // are, or too far apart to round to one amount, need no rounding.
    const double a = atteso.toDouble();
    if (std::isfinite(v) && std::isfinite(a)) {
        if (v == a) return true;
        // 0.1 + 0.2 and 0.3 differ as doubles but by far less than this, so they go on to the
        // rounding and come out equal.
        if (std::abs(v - a) > 0.001) return false;
    }
    return Currency::fromDouble(v) == Currency::fromDouble(a);
}

}  // namespace

QList<Condizione> AnalizzaCriterio(const QString& criterio)
{
    // Groups: 1 column, 2 operator, 3 value, 4 "is not null", 5 "is null". Group 3 is lazy, so
    // trailing blanks stay out of it.
    static const QRegularExpression forma(
        QStringLiteral("^\\s*([\\w\\.\\[\\]]+)\\s*(?:(=|<>)\\s*(.+?)|(is\\s+not\\s+null)|(is\\s+null))\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QList<Condizione> condizioni;
    for (const QString& parte : Parti(criterio)) {
        const QRegularExpressionMatch m = forma.match(parte);
        if (!m.hasMatch()) CriterioNonValido(criterio);
        Condizione c;
        c.colonna = m.captured(1).remove(u'[').remove(u']');
        if (!m.captured(4).isEmpty()) {
            c.confronto = Condizione::NonNullo;
        } else if (!m.captured(5).isEmpty()) {
            c.confronto = Condizione::Nullo;
        } else {
            c.confronto = m.captured(2) == QLatin1String("=") ? Condizione::Uguale : Condizione::Diverso;
            c.valore = Valore(m.captured(3), criterio);
        }
        condizioni << c;
    }
    return condizioni;
}

bool Soddisfa(const Condizione& condizione, const QVariant& valore)
{
    // Null satisfies neither "=" nor "<>", as in SQL, so Diverso is not simply the opposite of
    // Uguale.
    const bool nullo = !valore.isValid() || valore.isNull();
    switch (condizione.confronto) {
    case Condizione::Nullo: return nullo;
    case Condizione::NonNullo: return !nullo;
    case Condizione::Uguale: return !nullo && Uguali(condizione.valore, valore);
    case Condizione::Diverso: return !nullo && !Uguali(condizione.valore, valore);
    }
    return false;
}
