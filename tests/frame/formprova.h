#pragma once

#include "frame/forms/jobform.h"

// A job form for the tests of the frame: it loads through CaricaForm and
// FineCaricaForm, announces itself to the menu, and can be told to fail its
// load or to refuse its unload.
class FormProva : public JobForm {
    Q_OBJECT
public:
    explicit FormProva(const QString& nomeForm = QStringLiteral("frmCancFat"), bool falliscaCaricamento = false);

    QString NomeForm() const override { return m_nomeForm; }
    void PassaA() override;

    bool rifiutaChiusura = false;

protected:
    void Form_Load() override;
    bool Form_Unload() override;

private:
    QString m_nomeForm;
    bool m_fallisci;
};

// Registers FormProva under "frmCancFat" and a form that fails its load under "frmCancDdt".
void RegistraFormProva();
