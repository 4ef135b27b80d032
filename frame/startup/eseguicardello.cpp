/*
 * Sets up the process around Main and takes it down again. The screen check picks both the Qt
 * platform and the message service. The data layer, the job forms and the splash hooks are then
 * put in place before Main runs, since Main may need them.
 */
#include "frame/startup/eseguicardello.h"

#include "frame/dialogs/ridisegnoallesposizione.h"
#include "frame/dialogs/servizio_reale.h"
#include "frame/forms/jobform.h"
#include "frame/forms/splash.h"
#include "frame/launch/chiusura.h"
#include "frame/messages/msgerrori.h"
#include "frame/startup/avvio.h"
#include "frame/startup/caricatraduzioniqt.h"
#include "frame/startup/frmconn.h"
#include "frame/startup/serviziosenzaschermo.h"
#include "platform/data/impostaprocessodati.h"
#include "platform/util/cartellaruntimeprovvisoria.h"

#include <QApplication>

namespace {

bool SchermoAssente()
{
    // A platform set through the variable outranks the displays: only "offscreen" counts as no
    // screen, even when both display variables are empty.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen");
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int EseguiCardello(int argc, char** argv, const std::function<void()>& registraLavori)
{
    const bool senzaSchermo = SchermoAssente();
    // Qt reads the variable while QApplication is constructed, so it has to be set before.
    if (senzaSchermo) qputenv("QT_QPA_PLATFORM", "offscreen");
    CartellaRuntimeProvvisoria cartellaRuntime(QStringLiteral("cardello"));
    QApplication app(argc, argv);
    cartellaRuntime.Togli();
    QApplication::setApplicationName(QStringLiteral("cardello"));
    QApplication::setQuitOnLastWindowClosed(false);
    const RidisegnoAllEsposizione ridisegno;
    CaricaTraduzioniQt();
    // Both services live in this stack frame, so the default service goes back to nullptr before
    // each return that follows.
    ServizioSenzaSchermo senzaFinestre;
    ServizioMessaggiReale finestre;
    ImpostaServizioPredefinito(senzaSchermo ? static_cast<ServizioMessaggi*>(&senzaFinestre) : &finestre);
    try {
        ImpostaProcessoDati();
    } catch (const ErroreRuntime& errore) {
        MsgErrore(errore);
        ImpostaServizioPredefinito(nullptr);
        return 1;
    }
    ImpostaChiusuraSplash(&ChiudiSplash);

    registraLavori();
    JobForm::ImpostaFineMaschera(&FineMaschera);
    ImpostaCaricaSplash([] { return static_cast<QWidget*>(MostraVersione(true, false)); });

    Main();
    int codice = ProgrammaChiuso() ? 0 : QApplication::exec();
    // An error noted for the exit still reaches the caller when the loop itself ended with 0.
    if (codice == 0) codice = CodiceUscita();
    RilasciaOggettiAvvio();
    ImpostaChiusuraSplash(nullptr);
    ImpostaServizioPredefinito(nullptr);
    return codice;
}
