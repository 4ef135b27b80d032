#pragma once

#include <QDialog>
#include <QString>

// The base of every job dialog: the launch variables the dispatcher sets, the
// load state the launcher reads and the announcement of the window to the
// menu. A job dialog builds its controls (objectName = the control names of
// the original, "comOk", "txtAnno" ...), and implements Form_Load (which
// calls CaricaForm first and FineCaricaForm last) and PassaA; closing the
// dialog runs Form_Unload, which ends the job through FineMaschera.
class JobForm : public QDialog {
    Q_OBJECT
public:
    explicit JobForm(QWidget* parent = nullptr);
    ~JobForm() override;

    QString osKeySec;
    QString osKeyLancia;
    QString osKeySecLancia;
    QString osParamLancia;
    QString osParam;
    int oiAbilRW = 0;

    // -1 while loading or after a failed load, 1 once the form loaded completely.
    int oiLoadOk() const { return m_loadOk; }
    // The job form's name ("frmCancFat"); the launcher looks forms up by it.
    virtual QString NomeForm() const = 0;
    // Announces the window to the menu (MenuClient::AnnunciaForm).
    virtual void PassaA() = 0;
    // Runs Form_Load: the form is marked not loaded, Form_Load runs, and a
    // failure is reported to the menu with the caption as prefix, sets
    // gbChiusuraInCorso and leaves the form marked not loaded.
    void Carica();

protected:
    virtual void Form_Load() = 0;
    // Returns false to refuse the close (the form stays open).
    virtual bool Form_Unload();
    void closeEvent(QCloseEvent* evento) override;
    void ImpostaLoadOk(int stato) { m_loadOk = stato; }

private:
    int m_loadOk = -1;
};
