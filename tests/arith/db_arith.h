#pragma once

#include "frame/core/globali.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tests/support/sumotore.h"

// A fresh company database per test, with every table of the company schema,
// installed as the program's ggDb and gsNomeConn.
class DbArith : public SuMotore {
protected:
    void SetUp() override
    {
        SuMotore::SetUp();
        if (IsSkipped()) return;
        QSqlDatabase base = Db().Database(Conn());
        ApplicaSchemaAzienda(base, DialettoDb());
        ggDb = &Db();
        gsNomeConn = Conn();
        UtilComuni::ImpostaDialetto(DialettoDb());
    }

    void TearDown() override
    {
        ggDb = nullptr;
        gsNomeConn.clear();
        SuMotore::TearDown();
    }

    void Esegui(const QString& sql) { Db().Execute(Conn(), sql); }
};
