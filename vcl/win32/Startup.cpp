#include "vcl/Startup.h"

#include "vcl/Forms.h"
#include "vcl/win32/ShowCommand.h"

#include <windows.h>

using namespace vcl::win32;

// The command line is not read.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // DLLs loaded later come from System32 only, never from the current or the program's folder.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetStartupShowCommand(showCommand);
    Application = new TApplication(nullptr);
    const int exitCode = ProgramMain();
    delete Application;
    Application = nullptr;
    return exitCode;
}
