#include "frame/dialogs/servizio_reale.h"
#include "platform/data/impostaprocessodati.h"
#include "platform/util/cartellaruntimeprovvisoria.h"
#include "platform/util/errore.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

// Every test binary runs with a (headless) application object and the data
// library's process settings, so that database drivers, timers and dialogs
// behave as in the program.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    CartellaRuntimeProvvisoria cartellaRuntime(QStringLiteral("prove"));
    QApplication app(argc, argv);
    cartellaRuntime.Togli();
    try {
        ImpostaProcessoDati();
    } catch (const ErroreRuntime& errore) {
        std::fprintf(stderr, "%s\n", qPrintable(errore.descrizione()));
        return 1;
    }
    ServizioMessaggiReale finestre;
    ImpostaServizioPredefinito(&finestre);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
