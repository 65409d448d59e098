#pragma once

// QTEST_MAIN for window tests that may reach the animation player's browser: the player's URL
// scheme must be registered before the application object exists, as the program does.

#include "magicwindows/MagicView.h"

#include <QApplication>
#include <QtTest>

#define LUCKYDRAW_GUI_TEST_MAIN(TestObject)                                                                            \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        ld::gui::registerMagicScheme();                                                                                \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
