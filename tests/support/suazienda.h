#pragma once

#include "tests/support/sumotore.h"
#include "tests/support/valoriprova.h"

#include <QString>

// Base of the tests on a company of the program's schema: every test gets a
// fresh database on its engine (SuMotore) with the company's tables, and
// writes its own rows with the helpers below. The suite's fixture adds its
// masters in its own SetUp, after this one (returning when it is skipped).
class SuAzienda : public SuMotore {
protected:
    void SetUp() override;

    void Esegui(const QString& sql);
    // Inserts the row `valori` into `tabella`.
    void Inserisci(const QString& tabella, const Valori& valori);
};
