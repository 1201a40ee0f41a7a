// The controls on the system's window classes (BUTTON, EDIT, STATIC), each subclassed by its
// control's procedure (ControlWindows.h). What a new control meets:
// - Its notifications (WM_COMMAND) and colour requests (WM_CTLCOLOR*) go to its parent; the
//   form reflects them back as OCM_* messages, so that each control answers its own.
// - Which colour request comes: an edit box sends WM_CTLCOLOREDIT; a label, a check box and a
//   radio button WM_CTLCOLORSTATIC, their background being the form's; a push button
//   WM_CTLCOLORBTN, which nothing here answers.
// - A check box (BS_AUTOCHECKBOX) toggles before BN_CLICKED, so OnClick reads the new state;
//   BM_SETCHECK sends nothing, so a state set from code raises no OnClick.
// - Enter goes through the dialog manager (IsDialogMessage, in the event loop), which clicks
//   the default push button: see ButtonProcedure.
// - Every window's text is WM_SETTEXT and WM_GETTEXT; an EDIT puts its caret before a new text.
// - Control ids are 0: a notification's window (lParam) tells whose it is.
// - A label's STATIC gets no mouse input without SS_NOTIFY (see Controls.cpp).

#include "vcl/Platform.h"

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/win32/ControlWindows.h"
#include "vcl/win32/Graphics.h"
#include "vcl/win32/Text.h"

#include <olectl.h>

using namespace vcl::win32;

namespace {

// The size of a single line of text in the control's font, in the screen's pixels.
SIZE TextExtent(HWND window, const UnicodeString& text) {
    HDC dc = GetDC(window);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT bounds{};
    DrawTextW(dc, Wide(text), text.Length(), &bounds, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return {bounds.right - bounds.left,
            std::max<LONG>(bounds.bottom - bounds.top, metrics.tmHeight)};
}

// Text in the control's font colour on a background of the given system colour.
LRESULT ColourText(const TControl& control, WPARAM dc, int background) {
    const auto context = reinterpret_cast<HDC>(dc);
    SetTextColor(context, GetSysColor(SystemColorIndex(control.Font().Color)));
    SetBkColor(context, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

LRESULT ButtonProcedure(TControl& control, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    switch (message) {
    case OCM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            vcl::core::ButtonClicked(static_cast<TButton&>(control));
        return 0;
    // While it has the focus, the button is its form's default push button, so that Enter
    // clicks it through IsDialogMessage. The dialog manager makes a push button the default
    // only when Tab brings it the focus, and takes that back from every button first (Wine 8:
    // DIALOG_FixChildrenOnChangeFocus); here the focus also comes from a paint and the mouse.
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = DefaultControlProcedure(window, message, wParam, lParam);
        SendMessageW(window, BM_SETSTYLE, message == WM_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                     TRUE);
        return result;
    }
    case BM_SETSTYLE:
        if (GetFocus() == window && (wParam & BS_TYPEMASK) == BS_PUSHBUTTON)
            wParam = (wParam & ~BS_TYPEMASK) | BS_DEFPUSHBUTTON;
        break;
    }
    return DefaultControlProcedure(window, message, wParam, lParam);
}

LRESULT EditProcedure(TControl& control, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == OCM_CTLCOLOREDIT)
        return ColourText(control, wParam, COLOR_WINDOW);
    return DefaultControlProcedure(window, message, wParam, lParam);
}

// A label lies on its form's surface, in the form's colour.
LRESULT LabelProcedure(TControl& control, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == OCM_CTLCOLORSTATIC) {
        const auto* form = dynamic_cast<const TForm*>(control.Parent());
        return ColourText(control, wParam, SystemColorIndex(form ? form->Color() : clBtnFace));
    }
    return DefaultControlProcedure(window, message, wParam, lParam);
}

} // namespace

namespace vcl::platform {

TWindowHandle NewButtonWindow(TButton& button, TComponent* owner) {
    const HWND window = NewControlWindow(owner, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON);
    AttachControl(button, window, ButtonProcedure);
    return window;
}

TWindowHandle NewEditWindow(TEdit& edit, TComponent* owner) {
    const HWND window =
        NewControlWindow(owner, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    AttachControl(edit, window, EditProcedure);
    SendMessageW(window, EM_SETLIMITTEXT, 0, 0); // no limit; the default stops at 32767
    return window;
}

// The font's line, its internal leading included, with room for the sunken edge and a margin.
int EditNaturalHeight(TWindowHandle edit) {
    const UINT dpi = WindowDpi(edit);
    const int line = TextExtent(edit, u"").cy;
    return Unscaled(line + Scaled(8, dpi), dpi);
}

TWindowHandle NewLabelWindow(TLabel& label, TComponent* owner) {
    const HWND window = NewControlWindow(owner, L"STATIC", SS_LEFT | SS_NOPREFIX);
    AttachControl(label, window, LabelProcedure);
    return window;
}

Size LabelNaturalSize(TWindowHandle label) {
    const UINT dpi = WindowDpi(label);
    const SIZE size = TextExtent(label, vcl::platform::WindowText(label));
    return {Unscaled(size.cx, dpi), Unscaled(size.cy, dpi)};
}

} // namespace vcl::platform
