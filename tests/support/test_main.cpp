#include "frame/dialogs/servizio_reale.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test binary runs with a (headless) application object, so that
// database drivers, timers and dialogs behave as in the program.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ServizioMessaggiReale finestre;
    ImpostaServizioPredefinito(&finestre);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
