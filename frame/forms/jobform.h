#pragma once

#include <QDialog>
#include <QString>
#include <functional>

// The base of every job dialog: the launch variables the dispatcher sets, the
// load state the launcher reads and the announcement of the window to the
// menu. A job dialog builds its controls (objectName = the control names
// that the job's tests and scripts drive, "comOk", "txtAnno"; an element of
// a control array is named "txt(5)", see frame/forms/controlli.h), sets its
// objectName to its form name and its help context (property HelpContextID),
// and implements Form_Load (which calls CaricaForm first and FineCaricaForm last) and
// PassaA; closing the dialog runs Form_Unload, which ends the job through
// FineMaschera.
//
// Once CaricaForm has switched the key preview on, the form sees every key
// first: Form_KeyDown (TastiForm, then ComandoToolbar) and Form_KeyPress
// (FiltraTasto); the text boxes of the array "txt" select their text and take
// the focus colour when entered (txt_GotFocus) and lose it when left
// (txt_LostFocus); key releases in them reach txt_KeyUp. A dialog overrides
// these to add its own checks, calling the base first.
class JobForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)
    Q_PROPERTY(QString osRisVidKey MEMBER osRisVidKey)
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)
    Q_PROPERTY(long HelpContextID MEMBER HelpContextID)
public:
    explicit JobForm(QWidget* parent = nullptr);
    ~JobForm() override;

    QString osKeySec;
    QString osKeyLancia;
    QString osKeySecLancia;
    QString osParamLancia;
    QString osParam;
    int oiAbilRW = 0;
    long HelpContextID = 0;
    QString osRisVidKey;
    double odRisVidVal = 1;

    // -1 while loading or after a failed load, 1 once the form loaded completely.
    int oiLoadOk() const { return m_loadOk; }
    // Whether Form_Load is still running: the program serves the menu's
    // commands while it waits for the menu's answers during the load.
    bool InCaricamento() const { return m_inCaricamento; }
    // The job form's name ("frmCancFat"); the launcher looks forms up by it.
    virtual QString NomeForm() const = 0;
    // Announces the window to the menu (MenuClient::AnnunciaForm).
    virtual void PassaA() = 0;
    // Runs Form_Load: the form is marked not loaded, Form_Load runs, and a
    // failure is reported to the menu with the caption as prefix, sets
    // gbChiusuraInCorso and leaves the form marked not loaded.
    void Carica();
    // Unloads the form (as closing it does); false when the form refused.
    bool Scarica();

    // How the job ends when its form unloads: the start-up installs the
    // launcher's FineMaschera(form, hand back) here.
    using FunzioneFineMaschera = std::function<void(JobForm& form, bool ritorna)>;
    static void ImpostaFineMaschera(FunzioneFineMaschera fineMaschera);

    // The form sees every key before its controls (set by CaricaForm).
    void ImpostaKeyPreview(bool attiva);
    bool KeyPreview() const { return m_keyPreview; }

    // The handlers of the text box `indice` of the array "txt" or "txtAppo",
    // called by InoltraTasto and on every key release in those boxes.
    virtual void txt_KeyUp(int indice, int& codiceTasto, int shift);
    virtual void txtAppo_KeyUp(int indice, int& codiceTasto, int shift);
    // Gives the focus to the box `indice` of the array "txt" (or "txtAppo")
    // and calls its key-up handler with `codiceTasto` and shift 0, as the
    // "..." buttons beside the fields do with F2.
    void InoltraTasto(int indice, int codiceTasto, bool txtAppo = false);

protected:
    virtual void Form_Load() = 0;
    // Returns false to refuse the close (the form stays open).
    virtual bool Form_Unload();
    virtual void Form_KeyDown(int& codiceTasto, int shift);
    virtual void Form_KeyPress(int& carattere);
    virtual void txt_GotFocus(int indice);
    virtual void txt_LostFocus(int indice);
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void ImpostaLoadOk(int stato) { m_loadOk = stato; }
    // A button pressed with its access key (Alt+O for "&Ok") leaves the focus
    // in the text box being typed into, whose txt_LostFocus has not run: runs
    // its check on the text as it is now, so that the checks of the button
    // that read the fields' colours see it. Called first by those buttons.
    void ControllaCampoConFuoco();

private:
    bool FiltraTastoPremuto(QWidget* ricevente, QKeyEvent* evento);

    int m_loadOk = -1;
    bool m_inCaricamento = false;
    bool m_keyPreview = false;
};
