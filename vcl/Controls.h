#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Handles.h"

class TWinControl;

// A visible control, drawn by a window of the platform's that the control owns. Places and sizes
// are in pixels at 96 dpi.
class TControl : public TComponent {
  public:
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);

    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    // When set, the control takes its parent's font.
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool parentFont);

    // Called once the stored form definition has set every property.
    virtual void Loaded() {}

    // The platform's window behind the control.
    TWindowHandle Handle() const { return handle_; }

  protected:
    explicit TControl(TComponent* AOwner);

    // Once, in the control class's constructor: the window the platform made for the control.
    void SetHandle(TWindowHandle handle) { handle_ = handle; }

    // Records the size the control gave itself, as AutoSize does.
    void SizeChangedTo(int width, int height);

  private:
    // Puts the window at the control's place and size.
    void UpdateBounds();

    TWindowHandle handle_{};
    TWinControl* parent_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TFont font_;
    bool parentFont_ = false;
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
