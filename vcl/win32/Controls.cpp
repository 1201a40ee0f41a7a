#include "vcl/Controls.h"

#include "vcl/win32/ControlWindows.h"
#include "vcl/win32/Graphics.h"

using namespace vcl::win32;

namespace {

HWND FormWindowOf(HWND window) {
    return GetAncestor(window, GA_ROOT);
}

// Windowed controls lie first in their parent's z-order, in the order they joined it: the focus
// moves among them in that order. Labels come after them all, so that none precedes an edit box
// it does not describe: screen readers name an edit box after the static text just before it
// (oleacc, on Windows and Wine).
HWND PlaceInZOrder(const TControl& control) {
    if (!dynamic_cast<const TWinControl*>(&control))
        return HWND_BOTTOM;
    HWND lastWindowed = HWND_TOP;
    for (HWND sibling = GetWindow(control.Handle(), GW_HWNDFIRST); sibling;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        const auto* joined = dynamic_cast<TWinControl*>(ControlOf(sibling));
        if (sibling != control.Handle() && joined && joined->Parent())
            lastWindowed = sibling;
    }
    return lastWindowed;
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
    SetWindowPos(handle_, PlaceInZOrder(*this), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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
