#include "vcl/win32/ControlWindows.h"

#include <commctrl.h>
#include <olectl.h>

namespace vcl::win32 {

namespace {

LRESULT CALLBACK SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR procedure) {
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, SubclassProcedure, 0);
    if (TControl* control = ControlOf(window))
        return reinterpret_cast<ControlProcedure>(procedure)(*control, window, message, wParam,
                                                             lParam);
    return DefaultControlProcedure(window, message, wParam, lParam);
}

bool Reflected(UINT message) {
    return message == OCM_COMMAND ||
           (message >= OCM_CTLCOLORMSGBOX && message <= OCM_CTLCOLORSTATIC);
}

} // namespace

HWND ParkingWindow() {
    static const HWND parking = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                                nullptr, GetModuleHandleW(nullptr), nullptr);
    return parking;
}

HWND NewControlWindow(TComponent* owner, const wchar_t* windowClass, DWORD style,
                      DWORD extendedStyle) {
    auto* ownerControl = dynamic_cast<TWinControl*>(owner);
    const HWND parent = ownerControl ? ownerControl->Handle() : ParkingWindow();
    return CreateWindowExW(extendedStyle, windowClass, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0,
                           0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

LRESULT DefaultControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Reflected(message))
        return DefWindowProcW(GetParent(window), message - OCM__BASE, wParam, lParam);
    return DefSubclassProc(window, message, wParam, lParam);
}

void AttachControl(TControl& control, HWND window, ControlProcedure procedure) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
    SetWindowSubclass(window, SubclassProcedure, 0, reinterpret_cast<DWORD_PTR>(procedure));
}

TControl* ControlOf(HWND window) {
    return reinterpret_cast<TControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT ReflectToControl(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(child, OCM__BASE + message, wParam, lParam);
}

} // namespace vcl::win32
