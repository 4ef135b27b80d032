#include "engines/stock/finestremagazzino.h"

namespace {

class FinestreNulle : public FinestreMagazzino {
public:
    void MostraErrAggMov(const DatiErrAggMov&) override {}
    void ApriCreaDiba() override {}
    void ArticoloCreaDiba(const QString&, const QString&) override {}
    void ChiudiCreaDiba() override {}
};

FinestreMagazzino* g_installate = nullptr;

}  // namespace

FinestreMagazzino& Finestre()
{
    static FinestreNulle nulle;
    return g_installate ? *g_installate : nulle;
}

void ImpostaFinestreMagazzino(FinestreMagazzino* finestre)
{
    g_installate = finestre;
}
