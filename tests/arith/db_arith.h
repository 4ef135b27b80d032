#pragma once

#include "frame/core/globali.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/suazienda.h"

// A fresh company database per test, with every table of the company schema,
// installed as the program's ggDb and gsNomeConn; Azienda() is the same
// database as the company the helpers are given.
class DbArith : public SuAzienda {
protected:
    void SetUp() override
    {
        SuAzienda::SetUp();
        if (IsSkipped()) return;
        m_azienda.emplace(Prova());
    }

    void TearDown() override
    {
        m_azienda.reset();
        SuAzienda::TearDown();
    }

    ContestoAzienda Azienda() { return Prova().Contesto(); }

private:
    std::optional<AziendaInstallata> m_azienda;
};
