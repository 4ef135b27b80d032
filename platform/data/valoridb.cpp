/*
 * Converts values between the database's storage form and the program's own, in both directions.
 * For reading, LetturaPer picks a mode from the column's kind and the dialect, and ValoreLetto
 * applies it, leaving a date or number text it cannot interpret as it came. For writing,
 * ValoreDaScrivere makes the value to bind and raises an error when no number, amount or date can
 * be made of it. ValoreScritto and ValoreScrittoDa then give what a later read would return, so
 * they must change together with the reading side.
 */
#include "platform/data/valoridb.h"

#include "platform/data/erroridb.h"
#include "platform/util/currency.h"
#include "platform/util/testoiso.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <optional>

namespace {

// Gives -1 at the first character that is not a digit, so signs and blanks are refused where toInt
// would take them. The callers check the length first: nothing here keeps the index inside the
// text.
int Cifre(QStringView testo, int da, int quante)
{
    int n = 0;
    for (int i = da; i < da + quante; ++i) {
        const char16_t c = testo[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// 'yyyy-MM-dd' at the start of the text.
QDate DataIso(QStringView t)
{
    // Only the first ten characters are looked at, so more text may follow the date. QDate itself
    // refuses impossible days: "2024-02-30" passes the digit checks and still comes out invalid.
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-') return QDate();
    const int a = Cifre(t, 0, 4), m = Cifre(t, 5, 2), g = Cifre(t, 8, 2);
    if (a < 0 || m < 0 || g < 0) return QDate();
    return QDate(a, m, g);
}

// 'HH:mm:ss' at position `da`.
QTime OraIso(QStringView t, int da)
{
    if (t.size() < da + 8 || t[da + 2] != u':' || t[da + 5] != u':') return QTime();
    const int h = Cifre(t, da, 2), m = Cifre(t, da + 3, 2), s = Cifre(t, da + 6, 2);
    if (h < 0 || m < 0 || s < 0) return QTime();
    return QTime(h, m, s);
}

// A date alone becomes midnight. With a time, 19 characters are needed and later ones are ignored:
// "2024-12-31 10:30:15.250" loses its fraction, while "2024-12-31 10:30" gives an invalid value.
QVariant DataOraIso(QStringView t)
{
    const QDate d = DataIso(t);
    if (!d.isValid()) return QVariant();
    if (t.size() == 10) return QDateTime(d, QTime(0, 0));
    if (t.size() >= 19 && (t[10] == u' ' || t[10] == u'T')) {
        const QTime o = OraIso(t, 11);
        if (o.isValid()) return QDateTime(d, o);
    }
    return QVariant();
}

// Counts the digits from the first that is not zero. Leading zeros are left out, trailing ones are
// not: "-0.0120" has 3, "100.00" has 5.
int CifreSignificative(QStringView t)
{
    int n = 0;
    bool iniziate = false;
    for (const QChar c : t) {
        if (!c.isDigit()) continue;
        if (c != u'0') iniziate = true;
        if (iniziate) ++n;
    }
    return n;
}

// A decimal text of at most 11 whole and 4 decimal digits, as amounts are
// written, read without the general parser: its value in ten-thousandths
// fits a double exactly, so one division gives the double nearest to the
// text, which is what parsing the text gives.
std::optional<double> DecimaleBreve(QStringView t)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    const bool negativo = n > 0 && t[0] == u'-';
    if (negativo) ++i;
    int64_t decimillesimi = 0;
    int intere = 0;
    // A digit past the limits ends the reading before it is added, so that
    // a long text never overflows the sum.
    for (; i < n && t[i].unicode() >= u'0' && t[i].unicode() <= u'9'; ++i, ++intere) {
        if (intere == 11) return std::nullopt;
        decimillesimi = decimillesimi * 10 + (t[i].unicode() - u'0');
    }
    if (intere == 0) return std::nullopt;
    int decimali = 0;
    if (i < n && t[i] == u'.') {
        for (++i; i < n && t[i].unicode() >= u'0' && t[i].unicode() <= u'9'; ++i, ++decimali) {
            if (decimali == 4) return std::nullopt;
            decimillesimi = decimillesimi * 10 + (t[i].unicode() - u'0');
        }
        if (decimali == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    // Brings the sum to ten-thousandths however many decimals were read: "12.5" arrives as 125
    // with one decimal and becomes 125000, which divided by 10000 gives 12.5. The result has at
    // most 15 digits and stays below 2^53, up to which a double holds every integer.
    for (; decimali < 4; ++decimali) decimillesimi *= 10;
    const double valore = double(decimillesimi) / 10000.0;
    return negativo ? -valore : valore;
}

// A decimal text from a NUMERIC column: as a double when the double holds it
// exactly to the digit (up to 15 significant digits), else kept as text.
QVariant Decimale(const QString& testo)
{
    if (const std::optional<double> breve = DecimaleBreve(testo)) return *breve;
    // Sixteen digits or more may not survive a double, so the text itself is the value: a decimal
    // column can therefore yield a QString.
    if (CifreSignificative(testo) > 15) return testo;
    bool ok = false;
    const double d = testo.toDouble(&ok);
    return ok ? QVariant(d) : QVariant(testo);
}

[[noreturn]] void NonConvertibile(const QVariant& valore, const QString& colonna)
{
    throw ErroreRuntime(
        ErroriDb::ConversioneTipo,
        QStringLiteral("Errore di conversione del tipo di dati: '%1' non è un valore valido per la colonna %2.")
            .arg(valore.toString(), colonna),
        QStringLiteral("RecDat"));
}

// A number written by a user or a file: "1.234,5" and "12,5" in the Italian
// way, "12.5" with a decimal point.
bool NumeroDaTesto(const QString& testo, double& numero)
{
    QString t = testo.trimmed();
    // A comma marks the Italian form, in which points only group thousands: "1.234,5" becomes
    // 1234.5. Without a comma the point is the decimal one, so "1.234" is read as 1.234 and not as
    // 1234.
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    bool ok = false;
    numero = t.toDouble(&ok);
    return ok && std::isfinite(numero);
}

// "31/12/2024", "31/12/2024 10:30[:15]" or ISO "2024-12-31[ 10:30:15]".
QDateTime DataDaTesto(const QString& testo)
{
    const QString t = testo.trimmed();
    const QVariant iso = DataOraIso(t);
    if (iso.isValid()) return iso.toDateTime();
    const QString parteData = t.section(u' ', 0, 0);
    const QString parteOra = t.section(u' ', 1).trimmed();
    const QStringList p = parteData.split(u'/');
    if (p.size() != 3) return QDateTime();
    bool okG, okM, okA;
    const int g = p[0].toInt(&okG), m = p[1].toInt(&okM);
    int a = p[2].toInt(&okA);
    if (!okG || !okM || !okA) return QDateTime();
    // Two-digit years turn at 30: 29 becomes 2029, 30 becomes 1930. The length of the text
    // decides, so "0024" stays the year 24.
    if (p[2].size() <= 2) a += a < 30 ? 2000 : 1900;
    const QDate d(a, m, g);
    if (!d.isValid()) return QDateTime();
    if (parteOra.isEmpty()) return QDateTime(d, QTime(0, 0));
    QTime o = QTime::fromString(parteOra, QStringLiteral("H:mm:ss"));
    if (!o.isValid()) o = QTime::fromString(parteOra, QStringLiteral("H:mm"));
    return o.isValid() ? QDateTime(d, o) : QDateTime();
}

// A Null that still carries the column's type, which a plain invalid QVariant would not tell the
// driver. Testo leaves the switch for the final return.
QVariant NullaDi(Memoria memoria)
{
    switch (memoria) {
    case Memoria::Intero: return QVariant(QMetaType::fromType<int>());
    case Memoria::Reale:
    case Memoria::Decimale: return QVariant(QMetaType::fromType<double>());
    case Memoria::Data: return QVariant(QMetaType::fromType<QDate>());
    case Memoria::DataOra: return QVariant(QMetaType::fromType<QDateTime>());
    case Memoria::Booleano: return QVariant(QMetaType::fromType<bool>());
    case Memoria::Testo: break;
    }
    return QVariant(QMetaType::fromType<QString>());
}

bool EUnTesto(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<QString>();
}

// The form a non-text value takes in a text column. Fifteen significant digits hide the binary
// tail of a double, so 0.1 + 0.2 is written "0,3".
QString TestoItaliano(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<QDate>()) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toString().replace(u'.', u',');
    if (v.metaType() == QMetaType::fromType<double>() || v.metaType() == QMetaType::fromType<float>())
        return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    return v.toString();
}

double Numero(const QVariant& v, const QString& colonna)
{
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toDouble();
    if (v.metaType() == QMetaType::fromType<bool>()) return v.toBool() ? -1 : 0;
    double d = 0;
    if (EUnTesto(v)) {
        if (!NumeroDaTesto(v.toString(), d)) NonConvertibile(v, colonna);
        return d;
    }
    bool ok = false;
    d = v.toDouble(&ok);
    if (!ok) NonConvertibile(v, colonna);
    return d;
}

QVariant Intero(const QVariant& v, const QString& colonna)
{
    const QMetaType t = v.metaType();
    // Integer types skip the double, which would lose digits beyond 2^53. Other values, texts
    // included, pass through Numero.
    if (t == QMetaType::fromType<int>() || t == QMetaType::fromType<qlonglong>() || t == QMetaType::fromType<short>()
        || t == QMetaType::fromType<uint>() || t == QMetaType::fromType<long>())
        return v.toLongLong();
    // Fractions round to the nearest, halves to even, as the suite's integer conversion does.
    return static_cast<qlonglong>(std::nearbyint(Numero(v, colonna)));
}

// A text is handed to Currency directly and not by way of Numero, so that this function never
// turns its digits into a double.
QVariant DecimaleEsatto(const QVariant& v, const QString& colonna)
{
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toString();
    Currency c;
    if (EUnTesto(v)) {
        QString t = v.toString().trimmed();
        if (t.contains(u',')) {
            t.remove(u'.');
        }
        if (!Currency::fromText(t, c)) NonConvertibile(v, colonna);
        return c.toString();
    }
    return Currency::fromDouble(Numero(v, colonna)).toString();
}

// A time alone is placed on 30/12/1899, the day zero of Automation dates. A plain number is not
// taken as a count of days: it reaches the last line and raises the error.
QDateTime MomentoDi(const QVariant& v, const QString& colonna)
{
    if (v.metaType() == QMetaType::fromType<QDate>()) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.metaType() == QMetaType::fromType<QDateTime>()) return v.toDateTime();
    if (v.metaType() == QMetaType::fromType<QTime>()) return QDateTime(QDate(1899, 12, 30), v.toTime());
    if (EUnTesto(v)) {
        const QDateTime m = DataDaTesto(v.toString());
        if (!m.isValid()) NonConvertibile(v, colonna);
        return m;
    }
    NonConvertibile(v, colonna);
}

}  // namespace

// Amounts and Booleans come first because their mode is the same for every dialect. The date modes
// serve SQLite alone, which has no date type and keeps dates here as text.
Lettura LetturaPer(Memoria memoria, Dialetto dialetto)
{
    if (memoria == Memoria::Decimale) return Lettura::DecimaleTesto;
    if (memoria == Memoria::Booleano) return Lettura::Booleano;
    if (dialetto != Dialetto::Sqlite) return memoria == Memoria::Reale ? Lettura::RealeTesto : Lettura::Diretta;
    if (memoria == Memoria::Data) return Lettura::DataTesto;
    if (memoria == Memoria::DataOra) return Lettura::DataOraTesto;
    return Lettura::Diretta;
}

QVariant ValoreLetto(QVariant grezzo, Lettura modo)
{
    if (grezzo.isNull()) return QVariant();
    // Tested ahead of the shortcut below, which would return a numeric 1 unchanged instead of a
    // bool. Any number but 0 is true.
    if (modo == Lettura::Booleano) {
        if (!EUnTesto(grezzo)) return grezzo.toLongLong() != 0;
        const QString t = grezzo.toString().trimmed();
        return t == QLatin1String("1") || t == QLatin1String("-1")
               || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    if (modo == Lettura::Diretta || !EUnTesto(grezzo)) return grezzo;
    const QString testo = grezzo.toString();
    switch (modo) {
    case Lettura::DataTesto: {
        const QDate d = DataIso(testo);
        return d.isValid() ? QVariant(d) : grezzo;
    }
    case Lettura::DataOraTesto: {
        const QVariant m = DataOraIso(testo);
        return m.isValid() ? m : grezzo;
    }
    case Lettura::DataIndovinata: {
        // The exact length is required here: a longer text that merely begins with a date stays
        // text, whereas DataTesto would cut it down to the date.
        if (testo.size() == 10) {
            const QDate d = DataIso(testo);
            if (d.isValid()) return d;
        } else if (testo.size() == 19) {
            const QVariant m = DataOraIso(testo);
            if (m.isValid()) return m;
        }
        return grezzo;
    }
    case Lettura::DecimaleTesto: return Decimale(testo);
    case Lettura::RealeTesto: {
        bool ok = false;
        const double d = testo.toDouble(&ok);
        return ok ? QVariant(d) : grezzo;
    }
    case Lettura::Diretta:
    case Lettura::Booleano: break;
    }
    return grezzo;
}

QVariant ValoreDaScrivere(const QVariant& valore, Memoria memoria, Dialetto dialetto, const QString& colonna)
{
    if (!valore.isValid() || valore.isNull()) return NullaDi(memoria);
    // Most values are texts: to a text column one goes as it is, to any
    // other column a blank one is Null.
    if (EUnTesto(valore)) {
        if (memoria == Memoria::Testo) return valore;
        if (static_cast<const QString*>(valore.constData())->trimmed().isEmpty()) return NullaDi(memoria);
    }
    const bool sqlite = dialetto == Dialetto::Sqlite;
    switch (memoria) {
    case Memoria::Testo: return TestoItaliano(valore);
    case Memoria::Intero: return Intero(valore, colonna);
    case Memoria::Reale: return Numero(valore, colonna);
    case Memoria::Decimale: return DecimaleEsatto(valore, colonna);
    case Memoria::Booleano:
        // Texts raise no error here: the listed ones are true and any other, such as "N", is
        // false. Blank ones have already become Null above.
        if (EUnTesto(valore)) {
            const QString t = valore.toString().trimmed().toUpper();
            return t == QLatin1String("S") || t == QLatin1String("-1") || t == QLatin1String("1")
                   || t == QLatin1String("TRUE") || t == QLatin1String("VERO");
        }
        return Numero(valore, colonna) != 0;
    case Memoria::Data: {
        const QDate d =
            valore.metaType() == QMetaType::fromType<QDate>() ? valore.toDate() : MomentoDi(valore, colonna).date();
        // Checked after the conversion, so the "no date" day is caught whether it came as a date
        // or as a text such as "01/01/100".
        if (d == QDate(100, 1, 1)) return NullaDi(memoria);
        return sqlite ? QVariant(TestoIso(d, nullptr)) : QVariant(d);
    }
    case Memoria::DataOra: {
        QDateTime m = MomentoDi(valore, colonna);
        if (m.date() == QDate(100, 1, 1)) return NullaDi(memoria);
        // Drops the milliseconds, so that 10:30:15.250 is bound as 10:30:15 whatever the dialect.
        m.setTime(QTime(m.time().hour(), m.time().minute(), m.time().second()));
        if (!sqlite) return QVariant(m);
        const QTime ora = m.time();
        return QVariant(TestoIso(m.date(), &ora));
    }
    }
    return valore;
}

// Needs no dialect: the date texts of SQLite are parsed back, while a QDate or QDateTime bound
// elsewhere is no text and ValoreLetto returns it unchanged.
QVariant ValoreScritto(const QVariant& scritto, Memoria memoria)
{
    if (scritto.isNull()) return QVariant();
    switch (memoria) {
    case Memoria::Data: return ValoreLetto(scritto, Lettura::DataTesto);
    case Memoria::DataOra: return ValoreLetto(scritto, Lettura::DataOraTesto);
    case Memoria::Decimale: return ValoreLetto(scritto, Lettura::DecimaleTesto);
    case Memoria::Booleano: return ValoreLetto(scritto, Lettura::Booleano);
    default: return scritto;
    }
}

// An amount of up to 11 whole digits is written as its exact decimal text,
// which DecimaleBreve reads back as the count of ten-thousandths divided
// once: the amount's own double.
QVariant ValoreScrittoDa(const QVariant& valore, const QVariant& scritto, Memoria memoria)
{
    constexpr int64_t Limite = 1'000'000'000'000'000;  // 10^11 in ten-thousandths
    if (memoria == Memoria::Decimale && valore.metaType() == QMetaType::fromType<Currency>()) {
        const Currency importo = *static_cast<const Currency*>(valore.constData());
        // Both bounds are excluded: an amount from 10^11 up has at least 16 digits in
        // ten-thousandths and takes the ordinary way through ValoreScritto, where it may come back
        // as text.
        if (importo.raw() > -Limite && importo.raw() < Limite) return importo.toDouble();
    }
    return ValoreScritto(scritto, memoria);
}
