#pragma once

#include "frame/forms/jobform.h"
#include "frame/lookup/campo_codice.h"
#include "jobs/repricing/run/selezionericalcolo.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The price recalculation dialog "Ricalcolo Prezzi DDT - Fatture": a block of
// selection fields for DDTs and one for invoices (the invoice fields at the
// DDT indexes plus 200), the two options, the checks of the fields, the
// confirmation, and the progress box while RicalcoloPrezzi runs.
class FrmRicalcPrezDdtFat : public JobForm {
    Q_OBJECT
public:
    FrmRicalcPrezDdtFat();
    QString NomeForm() const override { return QStringLiteral("FrmRicalcPrezDdtFat"); }
    void PassaA() override;

    void comOk_Click();

protected:
    void Form_Load() override;
    void txt_LostFocus(int indice) override;
    void txt_KeyUp(int indice, int& codiceTasto, int shift) override;

private:
    void Blocco(QGridLayout* griglia, int base);
    QLineEdit* Campo(QGridLayout* griglia, int riga, int colonna, const QString& caption, int indice, int larghezza);
    QLineEdit* Casella(int indice) const;
    QLabel* Etichetta(const QString& nome) const;
    // The checks of one block; false after showing the message of the first that fails.
    bool ControllaBlocco(int base);
    void Avvisa(const QString& testo, int fuoco = -1);
    SelezioneRicalcolo Selezione() const;
    void Esegui();

    CampoCodice m_tipoDdt;
    CampoCodice m_tipoFatture;
    QCheckBox* m_ddt = nullptr;
    QCheckBox* m_fatture = nullptr;
    QCheckBox* m_soloDetVuoti = nullptr;
    QCheckBox* m_aggListino = nullptr;
    QLabel* m_avviso = nullptr;
    QWidget* m_inElab = nullptr;
};
