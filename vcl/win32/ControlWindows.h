#pragma once

#include "vcl/Controls.h"

#include <windows.h>

namespace vcl::win32 {

// A child window of one of the system's classes for a control, created hidden inside its owner's
// window (or, for an owner without one, a hidden window of the layer's).
HWND NewControlWindow(TComponent* owner, const wchar_t* windowClass, DWORD style,
                      DWORD extendedStyle = 0);

// The control behind a window, recorded in the window's user data, or null.
void AttachControl(TControl& control);
TControl* ControlOf(HWND window);

// The hidden top-level window that holds controls without a parent.
HWND ParkingWindow();

// Where a form remembers the control to focus when it is next activated.
constexpr wchar_t FocusProperty[] = L"vcl.focus";

} // namespace vcl::win32
