#include "platform/data/righejson.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <limits>

// Rows as the one JSON text the server takes apart: each value as it would be
// bound, or no text at all where one value cannot be written so, and the rows
// then go as before.
TEST(RigheJson, DueRigheDiOgniTipo)
{
    const QList<QVariant> valori = {qlonglong(-3),
                                    0.1 + 0.2,
                                    QStringLiteral("l'\"a\"\\\n\x01"),
                                    QDate(2024, 2, 29),
                                    true,
                                    QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58, 7)),
                                    QVariant(),
                                    QString(),
                                    QVariant(QMetaType::fromType<QDate>()),
                                    false};
    const std::optional<QString> json = RigheJson(valori, 5);
    ASSERT_TRUE(json);
    EXPECT_EQ(*json, QStringLiteral("[[-3,0.30000000000000004,\"l'\\\"a\\\"\\\\\\u000a\\u0001\",\"2024-02-29\",true],"
                                    "[\"1999-12-31T23:59:58.007\",null,null,null,false]]"));
}

TEST(RigheJson, NessunTestoPerCiòCheNonSiScrive)
{
    const QVariant casi[] = {QByteArray("abc"),
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             QString(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")),
                             QDate(10000, 1, 1),
                             QVariant::fromValue(QList<int>{1})};
    for (const QVariant& valore : casi) {
        SCOPED_TRACE(valore.typeName());
        EXPECT_FALSE(RigheJson({1, valore}, 2));
    }
    // Not whole rows.
    EXPECT_FALSE(RigheJson({1, 2, 3}, 2));
    EXPECT_FALSE(RigheJson({1}, 0));
}
