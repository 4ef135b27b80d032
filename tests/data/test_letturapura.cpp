#include "platform/data/letturapura.h"

#include <gtest/gtest.h>

// Which statements may run under the savepoint an earlier change left: only
// what changes nothing, neither rows nor locks nor the session.
TEST(LetturaPura, TabellaDeiCasi)
{
    const struct {
        const char* sql;
        bool pura;
    } casi[] = {
        {"Select * from LockGest Where Tipo = 'F' AND Anno = 2024", true},
        {"  -- lettura della pagina\n  select T.Anno, sum(D.Importo) from T inner join D on T.Anno = D.Anno", true},
        {"/* max */ SELECT max(NumReg) as MaxNum from MovPnTes where anno = ?", true},
        {"Select Città, 'l''anno' From Clienti Where Cod = 'È1'", true},
        // Row locks, in every spelling and on any line.
        {"Select count(*) from (Select 1 from D where Anno = ? for update of D) reclamate", false},
        {"SELECT * FROM T WHERE K = 1 FOR\n  SHARE", false},
        {"select * from T for no key update", false},
        {"select * from T for key share skip locked", false},
        // A table written, and the functions that act.
        {"SELECT * INTO Copia FROM T", false},
        {"SELECT nextval('seq')", false},
        {"select setval('seq', 3)", false},
        {"SELECT set_config('cardello.prova', 'si', true)", false},
        {"SELECT CASE WHEN pg_try_advisory_lock_shared(1, 2) THEN 1 ELSE 0 END", false},
        {"select lo_unlink(1)", false},
        {"select pg_notify('c', 'x')", false},
        // Not a SELECT at all.
        {"UPDATE T SET A = 1", false},
        {"WITH x AS (DELETE FROM T RETURNING *) SELECT * FROM x", false},
        {"Insert Into T Select * From U", false},
        {"(Select 1)", false},
        {"", false},
        // A word that only looks like an action: a savepoint more, never one less.
        {"Select DataUpdate From T", false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.sql);
        EXPECT_EQ(LetturaPura(QString::fromUtf8(caso.sql)), caso.pura);
    }
}
