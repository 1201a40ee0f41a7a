#include "vcl/Controls.h"

#include "vcl/win32/ControlWindows.h"
#include "vcl/win32/Graphics.h"

using namespace vcl::win32;

namespace {

HWND FormWindowOf(HWND window) {
    return GetAncestor(window, GA_ROOT);
}

} // namespace

TControl::~TControl() {
    DestroyComponents();
    // A form's window takes its children with it; theirs may be gone already.
    if (IsWindow(handle_)) {
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
    }
}

void TControl::UpdateParent() {
    ::SetParent(handle_, parent_ ? parent_->Handle() : ParkingWindow());
    // Last in the window's z-order: the focus moves among siblings in the order they joined.
    SetWindowPos(handle_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(handle_, parent_ ? SW_SHOWNA : SW_HIDE);
}

void TControl::UpdateBounds() {
    const UINT dpi = WindowDpi(handle_);
    MoveWindow(handle_, Scaled(left_, dpi), Scaled(top_, dpi), Scaled(width_, dpi),
               Scaled(height_, dpi), TRUE);
}

void TControl::UpdateFont() {
    SendMessageW(handle_, WM_SETFONT,
                 reinterpret_cast<WPARAM>(FontHandle(font_, WindowDpi(handle_))), TRUE);
}

void TWinControl::SetFocus() {
    const HWND form = FormWindowOf(Handle());
    if (GetActiveWindow() == form)
        ::SetFocus(Handle());
    else
        SetPropW(form, FocusProperty, Handle()); // taken up when the form is activated
}

bool TWinControl::Focused() const {
    return GetFocus() == Handle();
}
