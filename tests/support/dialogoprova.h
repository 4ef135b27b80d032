#pragma once

#include "frame/forms/jobform.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <memory>

// The part of a dialog test fixture that drives a job dialog by control
// name, as the user drives it. It sets the common settings of a dialog test
// (company description "Ditta Prova Srl", no screen scaling, no closing in
// progress) and records in `chiuse` the forms closed through FineMaschera;
// the fixture sets its own globals, then builds and loads its dialog with
// CreaDialogo (window key "K1", as the dispatcher does) and destroys it with
// ChiudiDialogo before resetting them.
class DialogoProva {
protected:
    DialogoProva();
    virtual ~DialogoProva();
    DialogoProva(const DialogoProva&) = delete;
    DialogoProva& operator=(const DialogoProva&) = delete;

    template <class F>
    F& CreaDialogo()
    {
        auto form = std::make_unique<F>();
        F& creato = *form;
        carica(std::move(form));
        return creato;
    }
    void ChiudiDialogo();

    // The `txt`(indice) field.
    QLineEdit* Txt(int indice) const;
    // The control named `nome` (with its index: "OptAnaTrasf(1)").
    template <class T = QWidget>
    T* Controllo(const QString& nome) const
    {
        return m_form->findChild<T*>(nome);
    }
    // Shows the dialog and waits until it is the active window.
    void Apri();
    // Types into `txt`(indice), replacing its text, and leaves it by Tab.
    void Scrivi(int indice, const QString& testo);
    // Clicks the button named `nome`.
    void Premi(const QString& nome);

    QStringList chiuse;

private:
    void carica(std::unique_ptr<JobForm> form);

    std::unique_ptr<JobForm> m_form;
};
