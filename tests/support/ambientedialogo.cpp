/*
 * Sets the program-wide values a job form reads, then drives the form through simulated keyboard
 * input. The closed forms' names reach chiuse through a callback on JobForm.
 */
#include "tests/support/ambientedialogo.h"

#include "frame/core/globali.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/jobform.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

AmbienteDialogo::AmbienteDialogo(const QString& fileIni, const QString& testoIni, QDate dataLavoro)
{
    gsDescAzie = QStringLiteral("Ditta Prova Srl");
    gdRisVidGenerale = -1;
    gbChiusuraInCorso = false;
    gtDataLavoro = dataLavoro;
    gsIniFile = fileIni;
    QFile ini(fileIni);
    if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) ini.write(testoIni.toLatin1());
    JobForm::ImpostaFineMaschera([this](JobForm& form, bool) { chiuse.append(form.NomeForm()); });
}

AmbienteDialogo::~AmbienteDialogo()
{
    // The callback holds this, so it must be taken off before chiuse is destroyed.
    JobForm::ImpostaFineMaschera(nullptr);
    gsIniFile.clear();
    gbChiusuraInCorso = false;
}

void ScriviCampo(QLineEdit* casella, const QString& testo)
{
    casella->setFocus(Qt::TabFocusReason);
    // With the old text selected, the first typed key replaces it. Empty text would send no key,
    // hence the explicit Delete.
    casella->selectAll();
    if (testo.isEmpty()) {
        QTest::keyClick(casella, Qt::Key_Delete);
    } else {
        QTest::keyClicks(casella, testo);
    }
    QTest::keyClick(casella, Qt::Key_Tab);
}

bool ApriForm(JobForm& form)
{
    form.osKeySec = QStringLiteral("K1");
    form.Carica();
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}
