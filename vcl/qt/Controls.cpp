#include "vcl/Controls.h"

#include "vcl/qt/Graphics.h"
#include "vcl/qt/SystemColours.h"

#include <QWidget>

using namespace vcl::qt;

TControl::~TControl() {
    // The controls this one owns have widgets inside this one's: they go first.
    DestroyComponents();
    delete handle_;
}

void TControl::UpdateParent() {
    handle_->setParent(parent_ ? parent_->Handle() : nullptr);
    handle_->setVisible(parent_ != nullptr);
}

void TControl::UpdateBounds() {
    handle_->setGeometry(left_, top_, width_, height_);
}

void TControl::UpdateFont() {
    handle_->setFont(ToQFont(font_));
    ShowInSystemColour(*handle_, handle_->foregroundRole(), font_.Color);
}

void TWinControl::SetFocus() {
    Handle()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    return Handle()->hasFocus();
}
