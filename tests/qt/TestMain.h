#pragma once

#include "vcl/Forms.h"

#include <QApplication>
#include <QTest>

// Runs a Qt Test object with the layer's application object set up, as the start-up code would.
#define VCL_TEST_MAIN(TestObject)                                                                  \
    int main(int argc, char* argv[]) {                                                             \
        QApplication qtApplication(argc, argv);                                                    \
        Application = new TApplication(nullptr);                                                   \
        Application->Initialize();                                                                 \
        int failures = 0;                                                                          \
        {                                                                                          \
            TestObject test;                                                                       \
            failures = QTest::qExec(&test, argc, argv);                                            \
        }                                                                                          \
        delete Application;                                                                        \
        Application = nullptr;                                                                     \
        return failures;                                                                           \
    }
