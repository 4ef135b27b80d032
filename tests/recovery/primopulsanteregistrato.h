#pragma once

#include "tests/support/primopulsante.h"

#include <QStringList>

// Every question answered with its first button, as PrimoPulsante does, and
// the texts shown kept for the test.
class PrimoPulsanteRegistrato : public PrimoPulsante {
public:
    int MostraMsgCom(const RichiestaMsgCom& richiesta) override
    {
        testi << richiesta.psLabel;
        return PrimoPulsante::MostraMsgCom(richiesta);
    }
    QStringList testi;
};
