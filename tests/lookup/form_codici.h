#pragma once

#include "frame/forms/caricaform.h"
#include "frame/forms/controlli.h"
#include "frame/forms/jobform.h"
#include "frame/lookup/campo_codice.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// A job dialog with two code fields, wired as the jobs wire theirs: an
// article txt(0) with its label lab(0), a document type of the invoices
// txt(1) with lab(1) (lookup with F2 to F7), and a plain box txt(2).
class FormCodici : public JobForm {
public:
    FormCodici()
    {
        setWindowTitle(QStringLiteral("Codici"));
        auto* griglia = new QGridLayout(this);
        for (int i = 0; i < 3; ++i) {
            auto* casella = new QLineEdit(this);
            casella->setObjectName(NomeElemento(QStringLiteral("txt"), i));
            auto* etichetta = new QLabel(this);
            etichetta->setObjectName(NomeElemento(QStringLiteral("lab"), i));
            griglia->addWidget(casella, i, 0);
            griglia->addWidget(etichetta, i, 1);
        }
        constexpr int tastoF7 = 118;
        articolo = {QStringLiteral("Articolo"), Casella(0), Etichetta(0), QString(), TastoF12};
        tipoDoc = {QStringLiteral("FattDocumento"), Casella(1), Etichetta(1), QStringLiteral("tipo='F'"), tastoF7};
    }

    QString NomeForm() const override { return QStringLiteral("frmCodici"); }
    void PassaA() override {}
    QLineEdit* Casella(int i) const { return Elemento<QLineEdit>(this, QStringLiteral("txt"), i); }
    QLabel* Etichetta(int i) const { return Elemento<QLabel>(this, QStringLiteral("lab"), i); }

    // Shows the dialog, or brings it back after a lookup window: focus
    // changes reach its fields only while it is the active window.
    void Apri()
    {
        show();
        activateWindow();
        (void)QTest::qWaitForWindowActive(this);
    }

    // Types `testo` into the box and moves on to txt(2), as the user does.
    void ScriviEEsci(int i, const QString& testo)
    {
        Apri();
        Casella(i)->setFocus(Qt::TabFocusReason);
        Casella(i)->setText(testo);
        Casella(2)->setFocus(Qt::TabFocusReason);
    }

    CampoCodice articolo;
    CampoCodice tipoDoc;

protected:
    void Form_Load() override
    {
        CaricaForm(*this);
        FineCaricaForm(*this);
        ImpostaLoadOk(1);
    }

    void txt_KeyUp(int indice, int& codiceTasto, int shift) override
    {
        if (indice == 0) articolo.TastoRilasciato(codiceTasto, shift);
        if (indice == 1) tipoDoc.TastoRilasciato(codiceTasto, shift);
    }

    void txt_LostFocus(int indice) override
    {
        JobForm::txt_LostFocus(indice);
        if (indice == 0) articolo.Lasciato();
        if (indice == 1) tipoDoc.Lasciato();
    }
};
