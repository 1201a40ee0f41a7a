#include "vcl/StdCtrls.h"

#include "vcl/Events.h"
#include "vcl/Platform.h"

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    SetHandle(vcl::platform::NewButtonWindow(*this, AOwner));
    SetWidth(75);
    SetHeight(25);
}

UnicodeString TButton::Caption() const {
    return vcl::platform::ButtonCaption(Handle());
}

void TButton::SetCaption(const UnicodeString& caption) {
    vcl::platform::SetButtonCaption(Handle(), caption);
}

void TButton::Click() {
    vcl::RaiseEvent(OnClick, this);
}

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetHandle(vcl::platform::NewEditWindow(*this, AOwner));
    SetWidth(121);
    SetHeight(21);
}

UnicodeString TEdit::Text() const {
    return vcl::platform::EditText(Handle());
}

void TEdit::SetText(const UnicodeString& text) {
    vcl::platform::SetEditText(Handle(), text);
}

void TEdit::Loaded() {
    if (AutoSize())
        SetHeight(vcl::platform::EditNaturalHeight(Handle()));
}

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
    SetHandle(vcl::platform::NewLabelWindow(*this, AOwner));
}

UnicodeString TLabel::Caption() const {
    return vcl::platform::LabelCaption(Handle());
}

void TLabel::SetCaption(const UnicodeString& caption) {
    vcl::platform::SetLabelCaption(Handle(), caption);
    AdjustSize();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}

void TLabel::AdjustSize() {
    if (!autoSize_)
        return;
    const vcl::platform::Size size = vcl::platform::LabelNaturalSize(Handle());
    SetWidth(size.Width);
    SetHeight(size.Height);
}

void vcl::core::ButtonClicked(TButton& button) {
    button.Click();
}
