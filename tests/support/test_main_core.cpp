#include "platform/data/impostaprocessodati.h"
#include "platform/util/errore.h"

#include <QCoreApplication>
#include <cstdio>
#include <gtest/gtest.h>

// The main of the tests that must run without windows: a Core application
// only, with the data library's process settings, and no message service by default (each test scripts its own, so a
// message nobody expected stops the test at once).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        ImpostaProcessoDati();
    } catch (const ErroreRuntime& errore) {
        std::fprintf(stderr, "%s\n", qPrintable(errore.descrizione()));
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
