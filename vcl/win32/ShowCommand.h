#pragma once

namespace vcl::win32 {

// How the process was asked to show its first window (SW_SHOWMINIMIZED and so on), as the
// start-up code received it.
void SetStartupShowCommand(int command);
int StartupShowCommand();

} // namespace vcl::win32
