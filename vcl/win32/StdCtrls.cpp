#include "vcl/StdCtrls.h"

#include "vcl/Forms.h"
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
            static_cast<TButton&>(control).Click();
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

TButton::TButton(TComponent* AOwner)
    : TWinControl(AOwner, NewControlWindow(AOwner, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON)) {
    AttachControl(*this, ButtonProcedure);
    SetWidth(75);
    SetHeight(25);
}

UnicodeString TButton::Caption() const {
    return WindowText(Handle());
}

void TButton::SetCaption(const UnicodeString& caption) {
    SetWindowTextW(Handle(), Wide(caption));
}

TEdit::TEdit(TComponent* AOwner)
    : TWinControl(AOwner, NewControlWindow(AOwner, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL,
                                           WS_EX_CLIENTEDGE)) {
    AttachControl(*this, EditProcedure);
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0); // no limit; the default stops at 32767
    SetWidth(121);
    SetHeight(21);
}

UnicodeString TEdit::Text() const {
    return WindowText(Handle());
}

void TEdit::SetText(const UnicodeString& text) {
    SetWindowTextW(Handle(), Wide(text));
    SendMessageW(Handle(), EM_SETSEL, 0, 0);
    SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
}

// The font's line, its internal leading included, with room for the sunken edge and a margin.
void TEdit::Loaded() {
    if (!AutoSize())
        return;
    const UINT dpi = WindowDpi(Handle());
    const int line = TextExtent(Handle(), u"").cy;
    SetHeight(Unscaled(line + Scaled(8, dpi), dpi));
}

TLabel::TLabel(TComponent* AOwner)
    : TControl(AOwner, NewControlWindow(AOwner, L"STATIC", SS_LEFT | SS_NOPREFIX)) {
    AttachControl(*this, LabelProcedure);
}

UnicodeString TLabel::Caption() const {
    return WindowText(Handle());
}

void TLabel::SetCaption(const UnicodeString& caption) {
    SetWindowTextW(Handle(), Wide(caption));
    AdjustSize();
}

void TLabel::AdjustSize() {
    if (!autoSize_)
        return;
    const UINT dpi = WindowDpi(Handle());
    const SIZE size = TextExtent(Handle(), Caption());
    SetWidth(Unscaled(size.cx, dpi));
    SetHeight(Unscaled(size.cy, dpi));
}
