#include "frame/locks/chiavelavoro.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// FNV-1a of the UTF-8 bytes of a text, as every program of a company takes
// it for the place of a mark.
quint64 Fnv1a(const QString& testo)
{
    quint64 h = 14695981039346656037ULL;
    for (const char c : testo.toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// The digests are the FNV-1a of the key's text, "TIPO|anno|numero|ora" and
// "TIPO|anno|ora", whatever the kind holds (a "%" too): another program finds
// the mark of a row at the place this one took.
TEST(ChiaveLavoro, LImprontaEQuellaDelTestoDellaChiave)
{
    const QDateTime ora(QDate(2024, 3, 1), QTime(10, 0, 5));
    const ChiaveLavoro chiavi[] = {
        ChiaveLavoro::Di(QStringLiteral(" f "), 2024, 45, ora),
        ChiaveLavoro::Di(QStringLiteral("MovMag"), -1, -2147483647L, ora),
        ChiaveLavoro::Di(QStringLiteral("Fattura più"), 0, 0, QDateTime()),
        ChiaveLavoro::Di(QStringLiteral("€%2"), 1999, 7, ora),
        ChiaveLavoro::Di(QStringLiteral("%1|%"), 2024, 8, ora),
        ChiaveLavoro::Di(QString(), 2024, 1, ora),
    };
    for (const ChiaveLavoro& chiave : chiavi) {
        const QString anno = QString::number(chiave.anno);
        const QString testo = QStringList{chiave.tipo, anno, QString::number(chiave.numReg), chiave.ora}.join(u'|');
        EXPECT_EQ(chiave.Impronta(), Fnv1a(testo)) << testo.toStdString();
        const quint64 h = Fnv1a(QStringList{chiave.tipo, anno, chiave.ora}.join(u'|'));
        EXPECT_EQ(chiave.ImprontaTipoAnno(), static_cast<qint32>(static_cast<quint32>(h ^ (h >> 32))))
            << testo.toStdString();
    }
}

// The time of a key is its Ora to the second, as every program writes it.
TEST(ChiaveLavoro, LOraDellaChiaveEAlSecondo)
{
    for (const QDateTime& ora :
         {QDateTime(QDate(2024, 3, 1), QTime(10, 0, 5, 999)), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
          QDateTime(QDate(999, 1, 2), QTime(3, 4, 5))})
        EXPECT_EQ(ChiaveLavoro::Di(QStringLiteral("F"), 2024, 1, ora).ora,
                  ora.toString(QStringLiteral("yyyyMMddhhmmss")));
    EXPECT_TRUE(ChiaveLavoro::Di(QStringLiteral("F"), 2024, 1, QDateTime()).ora.isEmpty());
}

}  // namespace
