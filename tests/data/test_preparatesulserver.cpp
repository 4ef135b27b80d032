#include "platform/data/preparatesulserver.h"

#include <gtest/gtest.h>

// How the placeholders of a statement are numbered for the server, and the
// texts that are not numbered at all.
TEST(NumeraSegnaposti, TabellaDeiCasi)
{
    const struct {
        const char* sql;
        const char* numerato;  // null: not numbered
        int quanti;
    } casi[] = {
        {"UPDATE T SET A = ? WHERE K = ? AND J = ?", "UPDATE T SET A = $1 WHERE K = $2 AND J = $3", 3},
        {"SELECT 1", "SELECT 1", 0},
        // Inside texts, quoted names and comments a question mark stays.
        {"UPDATE T SET A = 'perché?', B = ? WHERE \"strano?\" = ?",
         "UPDATE T SET A = 'perché?', B = $1 WHERE \"strano?\" = $2", 2},
        {"UPDATE T SET A = 'l''anno?' || ?", "UPDATE T SET A = 'l''anno?' || $1", 1},
        {"SELECT ? -- davvero?\n, ? /* e qui? */ FROM T", "SELECT $1 -- davvero?\n, $2 /* e qui? */ FROM T", 2},
        {"SELECT ? -- fino alla fine?", "SELECT $1 -- fino alla fine?", 1},
        // Texts this cannot number surely.
        {"SELECT $1 FROM T WHERE A = ?", nullptr, 0},
        {"SELECT 'aperta FROM T WHERE A = ?", nullptr, 0},
        {"SELECT ? /* aperto", nullptr, 0},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.sql);
        const std::optional<SegnapostiNumerati> numerati = NumeraSegnaposti(QString::fromUtf8(caso.sql));
        ASSERT_EQ(numerati.has_value(), caso.numerato != nullptr);
        if (!numerati) continue;
        EXPECT_EQ(numerati->sql, QString::fromUtf8(caso.numerato));
        EXPECT_EQ(numerati->quanti, caso.quanti);
    }
}
