#pragma once

#include <QtGlobal>

#include <gtest/gtest.h>

// Runs the tests of an executable that needs a Qt application, always
// headless, also when CTest lists the tests at build time. `prepare` runs
// before the application is created.
template <class Application, class Prepare>
int runHeadless(int argc, char** argv, Prepare prepare)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepare();
    Application app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

template <class Application>
int runHeadless(int argc, char** argv)
{
    return runHeadless<Application>(argc, argv, [] {});
}
