/*
 * Builds a job form with a single label and registers it under two names, the second of which
 * fails its load.
 */
#include "tests/frame/formprova.h"

#include "frame/core/globali.h"
#include "frame/forms/caricaform.h"
#include "frame/launch/registromaschere.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"

#include <QLabel>
#include <QVBoxLayout>

FormProva::FormProva(const QString& nomeForm, bool falliscaCaricamento)
    : m_nomeForm(nomeForm), m_fallisci(falliscaCaricamento)
{
    setWindowTitle(QStringLiteral("Lavoro di prova"));
}

void FormProva::Form_Load()
{
    CaricaForm(*this);
    // Thrown between CaricaForm and FineCaricaForm, so the load breaks off halfway and
    // ImpostaLoadOk(1) is never reached.
    if (m_fallisci)
        throw ErroreRuntime(3078, QStringLiteral("Tabella di prova inesistente"), QStringLiteral("FormProva"));
    auto* layout = new QVBoxLayout(this);
    auto* etichetta = new QLabel(QStringLiteral("Lavoro di prova"));
    etichetta->setObjectName(QStringLiteral("labTitolo"));
    layout->addWidget(etichetta);
    FineCaricaForm(*this);
    ImpostaLoadOk(1);
}

bool FormProva::Form_Unload()
{
    // Refusing here means that the unload of the base class does not run at all.
    if (rifiutaChiusura) return false;
    return JobForm::Form_Unload();
}

void FormProva::PassaA()
{
    ggMenuClient->AnnunciaForm(windowTitle(), NomeForm(), osKeySec);
}

void RegistraFormProva()
{
    // The registry receives a function, not a form, so a new one is built at each call.
    RegistraMaschera(QStringLiteral("frmCancFat"), [] { return new FormProva(QStringLiteral("frmCancFat")); });
    RegistraMaschera(QStringLiteral("frmCancDdt"), [] { return new FormProva(QStringLiteral("frmCancDdt"), true); });
}
