/*
 * Converts the text of one field into a value, with Valore as the entry that chooses the
 * conversion by column type and words the error. Decimale and Data first match the whole token
 * against a pattern and then let Qt convert it, so forms that Qt alone would accept are refused. A
 * refusal is an empty optional, which is different from an optional holding a Null value: that one
 * stands for an empty field.
 */
#include "jobs/ddtexchange/run/tokenddt.h"

#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace TokenDdt {

QString Testo(const QString& token)
{
    qsizetype inizio = 0, fine = token.size();
    while (inizio < fine && token[inizio] == u' ') ++inizio;
    while (fine > inizio && token[fine - 1] == u' ') --fine;
    return token.mid(inizio, fine - inizio);
}

// The length is counted in UTF-16 units: 60 pass unchanged, 61 become the first 60 and the
// ellipsis.
QString Breve(const QString& valore)
{
    constexpr qsizetype massimo = 60;
    return valore.size() <= massimo ? valore : valore.left(massimo) + QString::fromUtf8("…");
}

std::optional<double> Decimale(const QString& token)
{
    static const QRegularExpression forma(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    const QString t = token.trimmed();
    if (!forma.match(t).hasMatch()) return std::nullopt;
    QString invariante = t;
    invariante.replace(u',', u'.');
    bool ok = false;
    const double valore = invariante.toDouble(&ok);
    // Catches what has the right form but no finite value, such as "1E999".
    if (!ok || !std::isfinite(valore)) return std::nullopt;
    return valore;
}

std::optional<QDateTime> Data(const QString& token)
{
    // Date and time are both optional, so the pattern alone would accept an empty token; the test
    // below refuses it. A time must open the token or follow a single blank.
    static const QRegularExpression forma(
        QStringLiteral("^(?:(\\d{1,2})/(\\d{1,2})/(\\d{4}))?(?:(?:^| )(\\d{1,2})[:.](\\d{2})(?:[:.](\\d{2}))?)?$"));
    const QString t = token.trimmed();
    const QRegularExpressionMatch m = forma.match(t);
    if (t.isEmpty() || !m.hasMatch()) return std::nullopt;
    // The day given to a time alone: "9.30" becomes 30/12/1899 09:30:00. ValoreDdt writes values
    // on this day back as a time only.
    QDate data(1899, 12, 30);
    if (!m.captured(1).isEmpty()) {
        data = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        // 31/02/2024 fails as a date; a real date before 1753 is refused as well.
        if (!data.isValid() || data.year() < 1753) return std::nullopt;
    }
    QTime ora(0, 0);
    if (!m.captured(4).isEmpty()) {
        ora = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
        if (!ora.isValid()) return std::nullopt;
    }
    return QDateTime(data, ora);
}

std::optional<QVariant> Valore(const QString& token, int tipo, QString& errore)
{
    // Holds for text columns too: a token of blanks gives Null and not an empty text.
    if (token.trimmed().isEmpty()) return QVariant();
    switch (tipo) {
    case TipoIntero:
    case TipoLungo: {
        static const QRegularExpression intero(QStringLiteral("^[+-]?\\d+$"));
        bool ok = false;
        const qlonglong n = token.trimmed().toLongLong(&ok);
        ok = ok && intero.match(token.trimmed()).hasMatch();
        // The limits are those of 16 and 32 bits: 40000 is refused for TipoIntero and accepted for
        // TipoLungo.
        const qlonglong massimo =
            tipo == TipoIntero ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
        const qlonglong minimo =
            tipo == TipoIntero ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint32>::min();
        if (!ok || n > massimo || n < minimo) {
            errore =
                QStringLiteral("numero intero non valido '%1' (da %2 a %3)").arg(Breve(token)).arg(minimo).arg(massimo);
            return std::nullopt;
        }
        return n;
    }
    case TipoSingolo:
    case TipoDouble:
    case TipoValuta: {
        const std::optional<double> d = Decimale(token);
        if (!d) {
            errore = QStringLiteral("numero non valido '%1'").arg(Breve(token));
            return std::nullopt;
        }
        // The conversion that writes the value refuses what its type cannot hold.
        try {
            // The results are dropped; the calls serve for the error they raise, and the value
            // returned is the double as read.
            if (tipo == TipoValuta) UtilComuni::ConvCurrency(*d);
            if (tipo == TipoSingolo) UtilComuni::ConvSingle(*d);
        } catch (const ErroreRuntime&) {
            errore = QStringLiteral("numero fuori dall'intervallo consentito '%1'").arg(Breve(token));
            return std::nullopt;
        }
        return *d;
    }
    case TipoData:
        if (const std::optional<QDateTime> d = Data(token)) return *d;
        errore = QStringLiteral("data non valida '%1'").arg(Breve(token));
        return std::nullopt;
    default: return Testo(token);
    }
}

}  // namespace TokenDdt
