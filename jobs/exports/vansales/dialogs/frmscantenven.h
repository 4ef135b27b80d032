#pragma once

#include "frame/forms/jobform.h"
#include "frame/lookup/campo_codice.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QTreeView;

// The van-sales download dialog: the agent code with its lookup, the output
// folder (typed, or picked in the drive and folder lists) kept in the INI
// file, and the five tables to download; its run is ScaricoTentataVendita.
// The dialog stays open after a run for another one.
class FrmScAnTenVen : public JobForm {
    Q_OBJECT
public:
    FrmScAnTenVen();
    QString NomeForm() const override { return QStringLiteral("frmScAnTenVen"); }
    void PassaA() override;
    void txt_KeyUp(int indice, int& codiceTasto, int shift) override;

protected:
    void Form_Load() override;
    void txt_LostFocus(int indice) override;

private:
    void comOk_Click();
    void DirBackup_Change();
    void DriBackup_Change();
    void PosizDirBackup();
    // Selects the output folder in the folder list and scrolls it into view.
    void MostraCartella();
    QLineEdit* Casella(int indice) const;

    CampoCodice m_agente;
    QComboBox* m_unita = nullptr;
    QTreeView* m_cartelle = nullptr;
    QFileSystemModel* m_modello = nullptr;
    QCheckBox* m_clienti = nullptr;
    QCheckBox* m_articoli = nullptr;
    QCheckBox* m_partite = nullptr;
    QCheckBox* m_listini = nullptr;
    QCheckBox* m_siaTab = nullptr;
    QString msDirScarico;
    QString msDirScaricoPrec;
    QString msListinoPrinc;
};
