#pragma once

#include "frame/core/globali.h"
#include "frame/forms/forms.h"
#include "frame/forms/jobform.h"
#include "frame/launch/chiusura.h"
#include "frame/launch/frmprincipale.h"
#include "frame/menulink/scmenucomandiclie.h"
#include "tests/frame/formprova.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>

// The loaded job form of that name, or nullptr.
inline JobForm* FormJob(const QString& nome)
{
    const int i = IndiceForm(nome);
    return i < 0 ? nullptr : qobject_cast<JobForm*>(FormsCaricate().at(i));
}

// The program as the start-up leaves it, without a database: the hidden main
// form, the menu link over a MenuProva, the test job forms registered and the
// messages scripted. A close that goes through is forgotten before each
// test, so that the tests also run one after the other in one process.
class AmbienteFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        AzzeraStatoChiusura();
        auto client = std::make_unique<MenuProva>();
        menu = client.get();
        menu->registra = true;
        menu->info.osParam = QStringLiteral("-F frmCancFat");
        menu->utente = QStringLiteral("Rossi");
        menu->idPostazione = QStringLiteral("PC1");
        menu->dataLavoro = QDate(2026, 3, 31);
        comandi = std::make_unique<ScMenuComandiClie>(std::move(client));
        ggMenuComandi = comandi.get();
        ggMenuClient = menu;
        ggFrmPrincipale = new FrmPrincipale;
        RegistraForm(ggFrmPrincipale);
        RegistraFormProva();
        JobForm::ImpostaFineMaschera(&FineMaschera);
    }

    void TearDown() override
    {
        for (QWidget* f : FormsCaricate()) RimuoviForm(f);
        delete ggFrmPrincipale;
        ggFrmPrincipale = nullptr;
        ggMenuClient = nullptr;
        ggMenuComandi = nullptr;
        gbChiusuraInCorso = false;
    }

    // Lets the timers of the main form run until `fatto` or two seconds pass.
    template <class Condizione>
    bool Attendi(Condizione fatto)
    {
        QElapsedTimer t;
        t.start();
        while (!fatto() && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return fatto();
    }

    // Lets the events run for a while.
    static void Pausa(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    MessaggiScriptati messaggi;
    MenuProva* menu = nullptr;
    std::unique_ptr<ScMenuComandiClie> comandi;
};
