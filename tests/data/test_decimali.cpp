#include "platform/data/valoridb.h"

#include <QString>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

// How a NUMERIC column's text must read: as the double of its text when that
// holds it to the digit (15 significant digits at most), else as the text.
QVariant Riferimento(const QString& testo)
{
    int cifre = 0;
    bool iniziate = false;
    for (const QChar c : testo) {
        if (!c.isDigit()) continue;
        if (c != u'0') iniziate = true;
        if (iniziate) ++cifre;
    }
    if (cifre > 15) return testo;
    bool ok = false;
    const double d = testo.toDouble(&ok);
    return ok ? QVariant(d) : QVariant(testo);
}

bool StessiBit(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType()) return false;
    if (a.metaType() != QMetaType::fromType<double>()) return a == b;
    const double x = a.toDouble();
    const double y = b.toDouble();
    return std::memcmp(&x, &y, sizeof x) == 0;
}

}  // namespace

// Amount texts, with up to 11 whole and 4 decimal digits, are read by a
// shortcut; it must give the very double of the text, sign of zero included,
// and leave every other form to the general reading.
TEST(Decimali, UnTestoDiImportoSiLeggeComeIlSuoDouble)
{
    std::mt19937_64 caso(20261212);
    std::uniform_int_distribution<int> intere(1, 13);
    std::uniform_int_distribution<int> decimali(0, 5);
    std::uniform_int_distribution<int> cifra(0, 9);
    std::uniform_int_distribution<int> moneta(0, 1);
    for (int i = 0; i < 200000; ++i) {
        QString t = moneta(caso) ? QStringLiteral("-") : QString();
        const int n = intere(caso);
        for (int k = 0; k < n; ++k) t += QChar(u'0' + cifra(caso));
        const int d = decimali(caso);
        if (d > 0) t += u'.';
        for (int k = 0; k < d; ++k) t += QChar(u'0' + cifra(caso));
        ASSERT_TRUE(StessiBit(ValoreLetto(t, Lettura::DecimaleTesto), Riferimento(t))) << t.toStdString();
    }
    for (const char* t : {"0", "-0", "-0.0000", "0.1", "99999999999.9999", "123456789012.5", "1.23456", "1e5", ".5",
                          "5.", "+3", " 7", "1,5", "-", "", "12345678901234567890"}) {
        const QString testo = QString::fromLatin1(t);
        EXPECT_TRUE(StessiBit(ValoreLetto(testo, Lettura::DecimaleTesto), Riferimento(testo))) << t;
    }
}
