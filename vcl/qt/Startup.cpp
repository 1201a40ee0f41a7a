#include "vcl/Startup.h"

#include "vcl/Forms.h"
#include "vcl/qt/ProgramIdentity.h"

#include <clocale>

using namespace vcl::qt;

// The command line is not read: not even Qt's own switches reach Qt.
int main(int, char* argv[]) {
    std::setlocale(LC_ALL, "");
    SetProgramName(argv[0]);
    SetApplicationId(APPLICATION_ID, APPLICATION_VERSION);
    Application = new TApplication(nullptr);
    const int exitCode = ProgramMain();
    delete Application;
    Application = nullptr;
    return exitCode;
}
