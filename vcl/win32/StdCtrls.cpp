#include "vcl/StdCtrls.h"

#include "vcl/win32/ControlWindows.h"
#include "vcl/win32/Graphics.h"
#include "vcl/win32/Text.h"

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

} // namespace

TButton::TButton(TComponent* AOwner)
    : TWinControl(AOwner, NewControlWindow(AOwner, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON)) {
    AttachControl(*this);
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
    AttachControl(*this);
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
    AttachControl(*this);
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
