#pragma once

#include "vcl/Controls.h"

#include <windows.h>

namespace vcl::win32 {

// A child window of one of the system's classes for a control, created hidden inside its owner's
// window (or, for an owner without one, a hidden window of the layer's).
HWND NewControlWindow(TComponent* owner, const wchar_t* windowClass, DWORD style,
                      DWORD extendedStyle = 0);

// A control class's own handling of its window's messages, before the system class's: among
// them the notifications and colour requests its form reflects to it (see ReflectToControl).
// What it does not answer it passes to DefaultControlProcedure.
using ControlProcedure = LRESULT (*)(TControl& control, HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam);
LRESULT DefaultControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The control behind a window, recorded in the window's user data, or null. Attaching puts the
// control's procedure in front of its window's.
void AttachControl(TControl& control, HWND window, ControlProcedure procedure);
TControl* ControlOf(HWND window);

// Sends a WM_COMMAND or WM_CTLCOLOR* message that a control's window sent its parent back to
// that control, as ATL reflects them: OCM__BASE + the message. A control that does not answer
// gets Windows' default answer.
LRESULT ReflectToControl(HWND child, UINT message, WPARAM wParam, LPARAM lParam);

// The hidden top-level window that holds controls without a parent.
HWND ParkingWindow();

// Where a form remembers the control to focus when it is next activated.
constexpr wchar_t FocusProperty[] = L"vcl.focus";

} // namespace vcl::win32
