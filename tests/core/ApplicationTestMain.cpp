// Runs the tests with the layer's application object set up, as the start-up code would.
#define DOCTEST_CONFIG_IMPLEMENT
#include "vcl/Forms.h"

#include <doctest/doctest.h>

int main(int argc, char* argv[]) {
    Application = new TApplication(nullptr);
    Application->Initialize();
    const int failures = doctest::Context(argc, argv).run();
    delete Application;
    Application = nullptr;
    return failures;
}
