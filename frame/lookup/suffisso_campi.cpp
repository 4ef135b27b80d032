/*
 * Chooses the suffix of the column setting by combining the lookup's base, the first letter of the
 * typed code and the key. A numeric base is settled first; any other base is read as an optional
 * "x", an optional family letter and a rest.
 */
#include "frame/lookup/suffisso_campi.h"

#include "frame/forms/tasti.h"

#include <cmath>
#include <optional>

namespace {

// The digit of a family letter: "g" 1, "c" 3, "f" 2; empty for any other.
QString CifraDi(const QString& testo)
{
    const QString lettera = testo.left(1).toLower();
    if (lettera == QLatin1String("g")) return QStringLiteral("1");
    if (lettera == QLatin1String("c")) return QStringLiteral("3");
    if (lettera == QLatin1String("f")) return QStringLiteral("2");
    return QString();
}

std::optional<double> Numero(const QString& testo)
{
    bool ok = false;
    const double valore = testo.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return valore;
}

}  // namespace

QString SuffissoCampi(const QVariant& base, const QString& testoCodice, int codiceTasto)
{
    QString b = base.isNull() ? QString() : base.toString();
    const QString letteraCodice = CifraDi(testoCodice);

    if (const std::optional<double> numero = Numero(b)) {
        if (*numero >= 0) return b;
        // F2 ignores the typed code: -3 gives "3", but -4 gives "0".
        if (codiceTasto == TastoF2) return *numero == -4 ? QStringLiteral("0") : QString::number(std::fabs(*numero));
        return letteraCodice.isEmpty() ? QStringLiteral("0") : letteraCodice;
    }

    const bool fissa = b.startsWith(QLatin1Char('x'), Qt::CaseInsensitive);
    if (fissa) b = b.mid(1);
    QString cifra = CifraDi(b);
    if (cifra.isEmpty()) {
        cifra = QStringLiteral("0");
    } else {
        b = b.mid(1);
    }
    // Base "c1" leaves `cifra` "3" and `b` "1", so F2 gives "1"; other keys give "1" for code
    // "G12" and "3" for code "123".
    if (codiceTasto == TastoF2) return fissa ? QStringLiteral("0") : b;
    const bool stessaLettera = fissa && testoCodice.left(1).compare(b, Qt::CaseInsensitive) == 0;
    // The base wins over the code's letter here: "c3" always gives "3", and "xgP" gives "1" for
    // code "P10".
    if (stessaLettera || (cifra != QLatin1String("0") && cifra == b)) return cifra;
    return letteraCodice.isEmpty() ? cifra : letteraCodice;
}
