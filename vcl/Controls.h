#pragma once

#include "vcl/Classes.h"

class QWidget;
class TWinControl;

// A visible control, drawn by a Qt widget that the control owns.
class TControl : public TComponent {
  public:
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);

    // Called once the stored form definition has set every property.
    virtual void Loaded() {}

    // The widget behind the control.
    QWidget* Handle() const { return widget_; }

  protected:
    TControl(TComponent* AOwner, QWidget* widget);

  private:
    QWidget* widget_;
    TWinControl* parent_ = nullptr;
};

// A control that can hold the keyboard focus and that paints its own rectangle.
class TWinControl : public TControl {
  public:
    // Gives the control the keyboard focus; in a window that is not active, the control gets it
    // when the window becomes active.
    void SetFocus();
    bool Focused() const;

    // Position in the tab order among the siblings; -1 keeps the creation order.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int tabOrder) { tabOrder_ = tabOrder; }

  protected:
    using TControl::TControl;

  private:
    int tabOrder_ = -1;
};
