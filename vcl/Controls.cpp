#include "vcl/Controls.h"

#include <QWidget>

TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner), widget_(widget) {}

TControl::~TControl() {
    // The controls this one owns have widgets inside this one's: they go first.
    DestroyComponents();
    delete widget_;
}

void TControl::SetParent(TWinControl* parent) {
    parent_ = parent;
    widget_->setParent(parent ? parent->Handle() : nullptr);
    widget_->setVisible(parent != nullptr);
}

void TControl::SetLeft(int left) {
    widget_->move(left, widget_->y());
}
void TControl::SetTop(int top) {
    widget_->move(widget_->x(), top);
}
void TControl::SetWidth(int width) {
    widget_->resize(width, widget_->height());
}
void TControl::SetHeight(int height) {
    widget_->resize(widget_->width(), height);
}

void TWinControl::SetFocus() {
    Handle()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    return Handle()->hasFocus();
}
