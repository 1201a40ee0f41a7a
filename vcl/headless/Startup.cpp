#include "vcl/Startup.h"

#include "vcl/Forms.h"
#include "vcl/headless/Headless.h"

#include <clocale>

// The command line is not read.
int main(int, char* argv[]) {
    std::setlocale(LC_ALL, "");
    vcl::headless::SetProgramName(argv[0]);
    Application = new TApplication(nullptr);
    const int exitCode = ProgramMain();
    delete Application;
    Application = nullptr;
    return exitCode;
}
