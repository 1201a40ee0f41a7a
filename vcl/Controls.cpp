#include "vcl/Controls.h"

#include "vcl/Platform.h"

#include <algorithm>

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    // The controls this one owns have windows inside this one's: they go first.
    DestroyComponents();
    LeaveParent();
    vcl::platform::DestroyControlWindow(handle_);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_)
        return;
    LeaveParent();
    parent_ = parent;
    if (parent_)
        parent_->controls_.push_back(this);
    vcl::platform::SetWindowParent(handle_, parent_ ? parent_->Handle() : TWindowHandle{},
                                   dynamic_cast<TWinControl*>(this) != nullptr);
    TakeFromParent();
}

void TControl::LeaveParent() {
    if (!parent_)
        return;
    auto& siblings = parent_->controls_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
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
    parentFont_ = false;
    ShowFont(font);
}

void TControl::SetParentFont(bool parentFont) {
    parentFont_ = parentFont;
    TakeFromParent();
}

void TControl::TakeFromParent() {
    if (parent_ && parentFont_)
        ShowFont(parent_->Font());
}

void TControl::ShowFont(const TFont& font) {
    font_ = font;
    vcl::platform::SetWindowFont(handle_, font_);
    FontChanged();
    PassOnToControls();
}

TWinControl::~TWinControl() {
    DestroyComponents();
    for (TControl* control : std::vector<TControl*>(controls_)) // each leaves the list
        control->SetParent(nullptr);
}

void TWinControl::PassOnToControls() {
    for (TControl* control : controls_)
        control->TakeFromParent();
}

void TWinControl::SetFocus() {
    vcl::platform::FocusWindow(Handle());
}

bool TWinControl::Focused() const {
    return vcl::platform::WindowFocused(Handle());
}
