// Every control's window on the Windows API: what a property of every control goes through.
// What such a property meets:
// - A child window takes nothing from its parent: each gets its own WM_SETFONT (the core passes
//   on what a control takes from its parent, TControl's Parent… properties).
// - A STATIC (a label) takes no mouse input without SS_NOTIFY: it answers WM_NCHITTEST with
//   HTTRANSPARENT, and the mouse (a click, the hover a tooltip waits for) goes to the form
//   beneath it.
// - A window's place is in the screen's pixels: Scaled from the stored 96 dpi by WindowDpi.

#include "vcl/Platform.h"

#include "vcl/Controls.h"
#include "vcl/win32/ControlWindows.h"
#include "vcl/win32/Graphics.h"
#include "vcl/win32/Text.h"

#include <string>

using namespace vcl::win32;

namespace {

HWND FormWindowOf(HWND window) {
    return GetAncestor(window, GA_ROOT);
}

// Windowed controls lie first in their parent's z-order, in the order they joined it: the focus
// moves among them in that order. Labels come after them all, so that none precedes an edit box
// it does not describe: screen readers name an edit box after the static text just before it
// (oleacc, on Windows and Wine).
HWND PlaceInZOrder(HWND window, bool windowed) {
    if (!windowed)
        return HWND_BOTTOM;
    HWND lastWindowed = HWND_TOP;
    for (HWND sibling = GetWindow(window, GW_HWNDFIRST); sibling;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        const auto* joined = dynamic_cast<TWinControl*>(ControlOf(sibling));
        if (sibling != window && joined && joined->Parent())
            lastWindowed = sibling;
    }
    return lastWindowed;
}

} // namespace

namespace vcl::platform {

void DestroyControlWindow(TWindowHandle window) {
    // A form's window takes its children with it; theirs may be gone already.
    if (IsWindow(window)) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
}

void SetWindowParent(TWindowHandle window, TWindowHandle parent, bool windowed) {
    ::SetParent(window, parent ? parent : ParkingWindow());
    SetWindowPos(window, PlaceInZOrder(window, windowed), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(window, parent ? SW_SHOWNA : SW_HIDE);
}

void SetWindowBounds(TWindowHandle window, int left, int top, int width, int height) {
    const UINT dpi = WindowDpi(window);
    MoveWindow(window, Scaled(left, dpi), Scaled(top, dpi), Scaled(width, dpi), Scaled(height, dpi),
               TRUE);
}

void SetWindowFont(TWindowHandle window, const TFont& font) {
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(font, WindowDpi(window))),
                 TRUE);
}

void FocusWindow(TWindowHandle window) {
    const HWND form = FormWindowOf(window);
    if (GetActiveWindow() == form)
        ::SetFocus(window);
    else
        SetPropW(form, FocusProperty, window); // taken up when the form is activated
}

bool WindowFocused(TWindowHandle window) {
    return GetFocus() == window;
}

UnicodeString WindowText(TWindowHandle window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return ToUnicodeString(text.data(), length);
}

void ReplaceWindowText(TWindowHandle window, const UnicodeString& text) {
    SetWindowTextW(window, Wide(text));
}

} // namespace vcl::platform
