#include "vcl/win32/ControlWindows.h"

namespace vcl::win32 {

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

void AttachControl(TControl& control) {
    SetWindowLongPtrW(control.Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
}

TControl* ControlOf(HWND window) {
    return reinterpret_cast<TControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

} // namespace vcl::win32
