#pragma once

#include "frame/core/globali.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/sumotore.h"

// A fresh company database per test, with every table of the company schema,
// installed as the program's ggDb and gsNomeConn; Azienda() is the same
// database as the company the helpers are given.
class DbArith : public SuMotore {
protected:
    void SetUp() override
    {
        SuMotore::SetUp();
        if (IsSkipped()) return;
        QSqlDatabase base = Db().Database(Conn());
        ApplicaSchemaAzienda(base, DialettoDb());
        m_azienda.emplace(Prova());
    }

    void TearDown() override
    {
        m_azienda.reset();
        SuMotore::TearDown();
    }

    void Esegui(const QString& sql) { Db().Execute(Conn(), sql); }
    ContestoAzienda Azienda() { return Prova().Contesto(); }

private:
    std::optional<AziendaInstallata> m_azienda;
};
