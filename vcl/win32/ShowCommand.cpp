#include "vcl/win32/ShowCommand.h"

#include <windows.h>

namespace vcl::win32 {

namespace {

int startupShowCommand = SW_SHOWDEFAULT;

} // namespace

void SetStartupShowCommand(int command) {
    startupShowCommand = command;
}

int StartupShowCommand() {
    return startupShowCommand;
}

} // namespace vcl::win32
