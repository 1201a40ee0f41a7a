#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Handles.h"

#include <vector>

class TWinControl;

// A visible control, drawn by a window of the platform's that the control owns. Places and sizes
// are in pixels at 96 dpi.
//
// What a control takes from its parent: while one of its Parent… properties is set (ParentFont),
// it has its parent's value of that property (Font), from when it joins the parent and through
// every later change of it; setting the property itself (SetFont) clears the Parent… one, and
// setting the Parent… one again takes the parent's value at once. A new Parent… property is
// taken in TakeFromParent, and its setter ends with PassOnToControls, as SetFont's does.
class TControl : public TComponent {
  public:
    ~TControl() override;

    // The windowed control this one lies in, which lists it among its Controls().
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
    // Gives the control a font of its own: ParentFont is false from then on.
    void SetFont(const TFont& font);
    // While set (as it is at first), the control has its parent's font.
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

    // The font changed, the control's own or its parent's: a control that sizes itself to its
    // text does it again.
    virtual void FontChanged() {}

  private:
    friend class TWinControl; // passes on what its controls take from it

    // Puts the window at the control's place and size.
    void UpdateBounds();
    // Takes the control off its parent's list of controls.
    void LeaveParent();
    // Takes from the parent what each Parent… property that is set asks for.
    void TakeFromParent();
    void ShowFont(const TFont& font);
    // Each of the controls lying in this one takes from it again; nothing lies in a plain control.
    virtual void PassOnToControls() {}

    TWindowHandle handle_{};
    TWinControl* parent_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TFont font_;
    bool parentFont_ = true;
};

// A control that can hold the keyboard focus, that paints its own rectangle, and in which other
// controls may lie.
class TWinControl : public TControl {
  public:
    // The controls that lie in this one go first where it owns them, else leave it.
    ~TWinControl() override;

    // Gives the control the keyboard focus; in a window that is not active, the control gets it
    // when the window becomes active.
    void SetFocus();
    bool Focused() const;

    // Position in the tab order among the siblings; -1 keeps the creation order.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int tabOrder) { tabOrder_ = tabOrder; }

    // The controls whose Parent() this is, in the order they joined it.
    const std::vector<TControl*>& Controls() const { return controls_; }

  protected:
    using TControl::TControl;

  private:
    friend class TControl; // keeps the list as controls join and leave

    void PassOnToControls() override;

    int tabOrder_ = -1;
    std::vector<TControl*> controls_;
};
