#pragma once

#include "engines/stock/finestremagazzino.h"

#include <memory>

class FrmCreaDiba;

// The stock engine's windows in the program: the error report frmErrAggMov
// shown modally, and the wait display frmCreaDiba.
// The program installs one, for its whole life, with ImpostaFinestreMagazzino.
class FinestreMagazzinoReali : public FinestreMagazzino {
public:
    FinestreMagazzinoReali();
    ~FinestreMagazzinoReali() override;

    void MostraErrAggMov(const DatiErrAggMov& dati) override;
    void ApriCreaDiba() override;
    void ArticoloCreaDiba(const QString& articolo, const QString& descrizione) override;
    void ChiudiCreaDiba() override;

    // The wait display while it is open, for tests.
    FrmCreaDiba* CreaDiba() const { return m_creaDiba.get(); }

private:
    std::unique_ptr<FrmCreaDiba> m_creaDiba;
};
