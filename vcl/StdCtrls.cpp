#include "vcl/StdCtrls.h"

#include "vcl/Events.h"
#include "vcl/Platform.h"

UnicodeString TButtonControl::Caption() const {
    return vcl::platform::WindowText(Handle());
}

void TButtonControl::SetCaption(const UnicodeString& caption) {
    vcl::platform::ReplaceWindowText(Handle(), caption);
}

void TButtonControl::Click() {
    vcl::RaiseEvent(OnClick, this);
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetHandle(vcl::platform::NewButtonWindow(*this, AOwner));
    SetWidth(75);
    SetHeight(25);
}

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetHandle(vcl::platform::NewEditWindow(*this, AOwner));
    SetWidth(121);
    SetHeight(21);
}

UnicodeString TEdit::Text() const {
    return vcl::platform::WindowText(Handle());
}

void TEdit::SetText(const UnicodeString& text) {
    vcl::platform::ReplaceWindowText(Handle(), text);
}

void TEdit::Loaded() {
    loaded_ = true;
    AdjustHeight();
}

void TEdit::FontChanged() {
    if (loaded_)
        AdjustHeight();
}

void TEdit::AdjustHeight() {
    if (AutoSize())
        SetHeight(vcl::platform::EditNaturalHeight(Handle()));
}

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
    SetHandle(vcl::platform::NewLabelWindow(*this, AOwner));
}

UnicodeString TLabel::Caption() const {
    return vcl::platform::WindowText(Handle());
}

void TLabel::SetCaption(const UnicodeString& caption) {
    vcl::platform::ReplaceWindowText(Handle(), caption);
    AdjustSize();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}

void TLabel::FontChanged() {
    AdjustSize();
}

void TLabel::AdjustSize() {
    if (!autoSize_)
        return;
    const vcl::platform::Size size = vcl::platform::LabelNaturalSize(Handle());
    SetWidth(size.Width);
    SetHeight(size.Height);
}

void vcl::core::ButtonClicked(TButtonControl& button) {
    button.Click();
}
