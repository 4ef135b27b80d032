/*
 * Sends QVariant values to JSON and back and checks that value, type and kind of emptiness
 * survive, in single values and in nested lists.
 */
#include "platform/menusocket/variantejson.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

QVariant AndataERitorno(const QVariant& v)
{
    return JsonInVariante(VarianteInJson(v));
}

TEST(VarianteJson, OgniTipoTornaUgualeConIlSuoTipo)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: passed through one, it would come
    // back as 9007199254740992.
    const QVariantList casi = {
        true,
        false,
        -1,
        113,
        qlonglong(9007199254740993LL),
        1234.5,
        QStringLiteral("Personal.Tutti.§Data ~ç~"),
        QString(),
        QDate(2026, 2, 28),
        QDateTime(QDate(2026, 2, 28), QTime(13, 45, 10)),
    };
    for (const QVariant& caso : casi) {
        const QVariant r = AndataERitorno(caso);
        // The type is compared on its own because QVariant's equality converts between numeric
        // types, so an int and a double could still match.
        EXPECT_EQ(r.metaType(), caso.metaType()) << caso.toString().toStdString();
        EXPECT_EQ(r, caso) << caso.toString().toStdString();
    }
}

TEST(VarianteJson, NullVuotoEMatriciRestanoDistinti)
{
    // Three different states: a typed null is valid but null, QVariant() is invalid, and an empty
    // string is neither.
    const QVariant null = AndataERitorno(QVariant(QMetaType::fromType<QString>()));
    EXPECT_TRUE(null.isValid());
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(AndataERitorno(QVariant()).isValid());
    EXPECT_FALSE(AndataERitorno(QString()).isNull());

    const QVariantList matrice = {QVariant(), 0, QStringLiteral("errore"), QVariantList{1, true}, 1234};
    const QVariantList r = AndataERitorno(matrice).toList();
    ASSERT_EQ(r.size(), 5);
    EXPECT_FALSE(r[0].isValid());
    EXPECT_EQ(r[1].typeId(), QMetaType::Int);
    EXPECT_EQ(r[3].toList().at(1).typeId(), QMetaType::Bool);
    EXPECT_EQ(r[4].toInt(), 1234);
}

}  // namespace
