#include <QCoreApplication>
#include <gtest/gtest.h>

// The main of the tests that must run without windows: a Core application
// only, and no message service by default (each test scripts its own, so a
// message nobody expected stops the test at once).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
