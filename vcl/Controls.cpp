#include "vcl/Controls.h"

TControl::TControl(TComponent* AOwner, TWindowHandle handle)
    : TComponent(AOwner), handle_(handle) {}

void TControl::SetParent(TWinControl* parent) {
    parent_ = parent;
    UpdateParent();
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

void TControl::SizeChangedTo(int width, int height) {
    width_ = width;
    height_ = height;
}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    UpdateFont();
}

void TControl::SetParentFont(bool parentFont) {
    parentFont_ = parentFont;
    if (parent_ && parentFont_)
        SetFont(parent_->Font());
}
