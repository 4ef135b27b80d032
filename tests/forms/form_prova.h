/*
 * Gives tests a job dialog whose load can be made to fail and whose key releases are recorded. The
 * constructor creates and names the widgets, and the accessors look them up again by base name and
 * index. The overridden handlers add a date check and the key log to what JobForm drives.
 */
#pragma once

#include "frame/forms/campi.h"
#include "frame/forms/caricaform.h"
#include "frame/forms/controlli.h"
#include "frame/forms/jobform.h"
#include "platform/util/errore.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// A small job dialog as the jobs build theirs: code box txt(0), date box
// txt(1), notes txt(2) (multi-line), a disabled box txt(3) and the buttons.
class FormProva : public JobForm {
public:
    bool fallisci = false;
    QList<int> tastiRilasciati;

    FormProva()
    {
        setWindowTitle(QStringLiteral("Prova"));
        auto* griglia = new QGridLayout(this);
        for (int i = 0; i < 4; ++i) {
            // Box 2 is no QLineEdit, so reach it through Note() and keep Casella() for 0, 1 and 3.
            QWidget* casella = i == 2 ? static_cast<QWidget*>(new QPlainTextEdit(this)) : new QLineEdit(this);
            casella->setObjectName(NomeElemento(QStringLiteral("txt"), i));
            griglia->addWidget(casella, i, 0);
        }
        Casella(3)->setEnabled(false);
        auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
        ok->setObjectName(QStringLiteral("comOk"));
        ok->setAutoDefault(false);
        griglia->addWidget(ok, 4, 0);
        HelpContextID = 31100;
    }

    QString NomeForm() const override { return QStringLiteral("frmProva"); }
    void PassaA() override {}
    QLineEdit* Casella(int i) const { return Elemento<QLineEdit>(this, QStringLiteral("txt"), i); }
    QPlainTextEdit* Note() const { return Elemento<QPlainTextEdit>(this, QStringLiteral("txt"), 2); }

    // Shows the form, active, with the focus on `primo`.
    void Apri(QWidget* primo)
    {
        show();
        activateWindow();
        (void)QTest::qWaitForWindowActive(this);
        // The focus comes after the wait, whose result is dropped: a timeout still gets here.
        primo->setFocus(Qt::TabFocusReason);
    }

protected:
    void Form_Load() override
    {
        CaricaForm(*this);
        // Thrown between the two load calls, so a failed load skips FineCaricaForm and never sets
        // LoadOk to 1.
        if (fallisci) throw ErroreRuntime(3078, QStringLiteral("Tabella inesistente"), QStringLiteral("DDTTest"));
        FineCaricaForm(*this);
        ImpostaLoadOk(1);
    }

    void txt_LostFocus(int indice) override
    {
        JobForm::txt_LostFocus(indice);
        if (indice == 1) ControllaData(Casella(1));
    }

    // Packs box and key in one number: code 13 in box 1 gives 1013.
    void txt_KeyUp(int indice, int& codiceTasto, int) override { tastiRilasciati.append(indice * 1000 + codiceTasto); }
};
