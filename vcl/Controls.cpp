#include "vcl/Controls.h"

#include "vcl/Platform.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    // The controls this one owns have windows inside this one's: they go first.
    DestroyComponents();
    vcl::platform::DestroyControlWindow(handle_);
}

void TControl::SetParent(TWinControl* parent) {
    parent_ = parent;
    vcl::platform::SetWindowParent(handle_, parent_ ? parent_->Handle() : TWindowHandle{},
                                   dynamic_cast<TWinControl*>(this) != nullptr);
    if (parent_ && parentFont_)
        SetFont(parent_->Font());
}

void TControl::SetLeft(int left) {
    left_ = left;
    UpdateBounds();
}

void TControl::SetTop(int top) {
    top_ = top;
    UpdateBounds();
}

void TControl::SetWidth(int width) {
    width_ = width;
    UpdateBounds();
}

void TControl::SetHeight(int height) {
    height_ = height;
    UpdateBounds();
}

void TControl::UpdateBounds() {
    vcl::platform::SetWindowBounds(handle_, left_, top_, width_, height_);
}

void TControl::SizeChangedTo(int width, int height) {
    width_ = width;
    height_ = height;
}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    vcl::platform::SetWindowFont(handle_, font_);
}

void TControl::SetParentFont(bool parentFont) {
    parentFont_ = parentFont;
    if (parent_ && parentFont_)
        SetFont(parent_->Font());
}

void TWinControl::SetFocus() {
    vcl::platform::FocusWindow(Handle());
}

bool TWinControl::Focused() const {
    return vcl::platform::WindowFocused(Handle());
}
