/*
 * Holds one job dialog and drives it through Qt test events. The constructor sets the globals and
 * the closing callback before a dialog exists, carica takes ownership and loads it, and the input
 * methods need that loaded dialog.
 */
#include "tests/support/dialogoprova.h"

#include "frame/core/globali.h"
#include "frame/forms/controlli.h"
#include "frame/forms/impostazioni_form.h"
#include "tests/support/ambientedialogo.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

DialogoProva::DialogoProva()
{
    gsDescAzie = QStringLiteral("Ditta Prova Srl");
    gdRisVidGenerale = -1;
    gbChiusuraInCorso = false;
    JobForm::ImpostaFineMaschera([this](JobForm& form, bool) { chiuse.append(form.NomeForm()); });
}

DialogoProva::~DialogoProva()
{
    // The dialog goes first, while the callback still stands; the callback holds this object's
    // pointer and must not outlive it.
    ChiudiDialogo();
    JobForm::ImpostaFineMaschera(nullptr);
}

void DialogoProva::carica(std::unique_ptr<JobForm> form)
{
    m_form = std::move(form);
    // Set before Carica so that the key is there while it loads.
    m_form->osKeySec = QStringLiteral("K1");
    m_form->Carica();
}

void DialogoProva::ChiudiDialogo()
{
    m_form.reset();
}

QLineEdit* DialogoProva::Txt(int indice) const
{
    return Elemento<QLineEdit>(m_form.get(), QStringLiteral("txt"), indice);
}

void DialogoProva::Apri()
{
    m_form->show();
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
}

void DialogoProva::Scrivi(int indice, const QString& testo)
{
    ScriviCampo(Txt(indice), testo);
}

void DialogoProva::Premi(const QString& nome)
{
    QTest::mouseClick(Controllo<QAbstractButton>(nome), Qt::LeftButton);
}
