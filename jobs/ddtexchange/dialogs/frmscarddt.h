#pragma once

#include "frame/forms/jobform.h"

#include <QDate>
#include <QString>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

// The DDT export dialog "Scarico DDT su file": the document types `txt`(10)
// (comma-separated, checked against FattDocumenti on leaving the field), the
// last date `txt`(20), the file `txt`(30) with "Cambia" (`ComOpz`(2)) kept in
// the INI [Scarico ddt] "NomeFile", the DDT state `CobStatoDDT`; `comOk` runs
// the checks, asks, and runs ScaricoDdt with the progress window. The
// dialog stays open after a run.
class FrmScarDdt : public JobForm {
    Q_OBJECT
public:
    FrmScarDdt();
    QString NomeForm() const override { return QStringLiteral("frmScarDdt"); }
    void PassaA() override;

    void comOk_Click();

protected:
    void Form_Load() override;
    bool Form_Unload() override;
    void txt_LostFocus(int indice) override;

private:
    QLineEdit* Casella(int indice) const;
    void ComOpz_Click();
    void ControllaTipi();
    void NomeFileCambiato(const QString& nome);
    // The checks and questions before a run: the last date to export, none
    // when the run must not start.
    std::optional<QDate> Controlla();
    void Esegui(const QDate& fino);

    QComboBox* m_stato = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_annulla = nullptr;
    QString m_nomeFile;
    QString m_nomeFileIni;
    // The name came from "Cambia", whose dialog already asked about overwriting.
    bool m_nomeDaCambia = false;
    bool m_inCorso = false;
};
