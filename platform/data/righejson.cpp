/*
 * Turns a flat list of values into the text of a JSON array of rows. RigheJson places the brackets
 * and commas, Valore picks the form by the variant's type, and Scrittore appends the characters to
 * the one string they share. A value that cannot be written stops the work, and the partial text
 * is dropped.
 */
#include "platform/data/righejson.h"

#include "platform/util/valori.h"

#include <QDate>
#include <QDateTime>
#include <charconv>
#include <cmath>

namespace {

// Numbers and dates are written as Latin-1 characters into a buffer on the
// stack, without a text of their own for each.
class Scrittore {
public:
    explicit Scrittore(QString& json) : m_json(json) {}

    void Latino(const char* da, const char* a) { m_json += QLatin1StringView(da, a - da); }
    void Parola(const char* parola) { m_json += QLatin1StringView(parola); }
    template <typename Numero>
    void Intero(Numero n)
    {
        // Enough for the longest 64-bit numbers, 20 characters with the sign; to_chars adds no
        // terminator, hence the explicit end.
        char buffer[24];
        const auto fine = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
        Latino(buffer, fine);
    }
    void Reale(double n)
    {
        char buffer[32];
        const auto fine = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
        Latino(buffer, fine);
    }
    // "yyyy-MM-dd", followed by "THH:mm:ss.zzz" for a moment.
    void Data(const QDate& data, const QTime* ora)
    {
        // The longest form, a moment with its quotes, takes 25 characters.
        char buffer[32];
        char* p = buffer;
        *p++ = '"';
        p = Cifre(p, data.year(), 4);
        *p++ = '-';
        p = Cifre(p, data.month(), 2);
        *p++ = '-';
        p = Cifre(p, data.day(), 2);
        if (ora) {
            *p++ = 'T';
            p = Cifre(p, ora->hour(), 2);
            *p++ = ':';
            p = Cifre(p, ora->minute(), 2);
            *p++ = ':';
            p = Cifre(p, ora->second(), 2);
            *p++ = '.';
            p = Cifre(p, ora->msec(), 3);
        }
        *p++ = '"';
        Latino(buffer, p);
    }
    void Testo(const QString& testo)
    {
        static const char cifre[] = "0123456789abcdef";
        m_json += u'"';
        qsizetype da = 0;
        for (qsizetype i = 0; i < testo.size(); ++i) {
            const char16_t u = testo[i].unicode();
            if (u != u'"' && u != u'\\' && u >= 0x20) continue;
            m_json += QStringView(testo).mid(da, i - da);
            if (u == u'"' || u == u'\\') {
                m_json += u'\\';
                m_json += QChar(u);
            } else {
                const char escape[] = {'\\', 'u', '0', '0', cifre[u >> 4], cifre[u & 0xf]};
                Latino(escape, escape + sizeof escape);
            }
            da = i + 1;
        }
        // The run after the last escape, or the whole text when nothing needed one.
        m_json += QStringView(testo).mid(da);
        m_json += u'"';
    }

private:
    static char* Cifre(char* p, int n, int quante)
    {
        // Fills from the right and pads with zeros: 7 in two places gives "07". Higher digits
        // would be lost and a negative number would give wrong characters, so callers keep n in
        // range.
        for (int i = quante - 1; i >= 0; --i, n /= 10) p[i] = char('0' + n % 10);
        return p + quante;
    }

    QString& m_json;
};

// Keeps the year within the four places Data writes; an invalid date has year 0 and is refused
// too.
bool DataScrivibile(const QDate& data)
{
    return data.year() >= 1 && data.year() <= 9999;
}

// Appends the value as JSON; false for one it cannot write.
bool Valore(Scrittore& json, const QVariant& valore)
{
    // Must precede the switch: a null variant can still carry one of the types below.
    if (Valori::NulloLegato(valore)) {
        json.Parola("null");
        return true;
    }
    switch (valore.metaType().id()) {
    case QMetaType::Bool: json.Parola(valore.toBool() ? "true" : "false"); return true;
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong: json.Intero(valore.toLongLong()); return true;
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: json.Intero(valore.toULongLong()); return true;
    case QMetaType::Float:
    case QMetaType::Double: {
        const double numero = valore.toDouble();
        // JSON has no form for infinity or NaN.
        if (!std::isfinite(numero)) return false;
        json.Reale(numero);
        return true;
    }
    case QMetaType::QString: {
        const QString& testo = *static_cast<const QString*>(valore.constData());
        // PostgreSQL's jsonb refuses U+0000 even when escaped.
        if (testo.contains(QChar(u'\0'))) return false;
        json.Testo(testo);
        return true;
    }
    case QMetaType::QDate: {
        const QDate& data = *static_cast<const QDate*>(valore.constData());
        if (!DataScrivibile(data)) return false;
        json.Data(data, nullptr);
        return true;
    }
    case QMetaType::QDateTime: {
        const QDateTime& momento = *static_cast<const QDateTime*>(valore.constData());
        if (!DataScrivibile(momento.date())) return false;
        const QTime ora = momento.time();
        json.Data(momento.date(), &ora);
        return true;
    }
    default: return false;
    }
}

}  // namespace

std::optional<QString> RigheJson(const QList<QVariant>& valori, qsizetype colonne)
{
    // The first test also protects the remainder from a division by zero. An empty list passes and
    // gives "[]".
    if (colonne <= 0 || valori.size() % colonne != 0) return std::nullopt;
    QString json;
    json.reserve(16 + valori.size() * 10);
    Scrittore scrittore(json);
    json += u'[';
    // With two columns, 1, 2, 3, 4 become [[1,2],[3,4]]; with one column the same value opens and
    // closes its row.
    for (qsizetype i = 0; i < valori.size(); ++i) {
        const qsizetype colonna = i % colonne;
        if (colonna > 0)
            json += u',';
        else
            json += i == 0 ? QLatin1StringView("[") : QLatin1StringView(",[");
        if (!Valore(scrittore, valori[i])) return std::nullopt;
        if (colonna == colonne - 1) json += u']';
    }
    json += u']';
    return json;
}
