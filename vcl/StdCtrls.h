#pragma once

#include "vcl/Controls.h"

// What every kind of button shares: a caption, and OnClick, raised by a click with the mouse,
// Space or Enter. A kind of button adds its own window and its own state (a check box's
// Checked).
class TButtonControl : public TWinControl {
  public:
    UnicodeString Caption() const;
    void SetCaption(const UnicodeString& caption);

    // Raises OnClick, as a click with the mouse or Space on the focused control does.
    void Click();
    TNotifyEvent OnClick;

  protected:
    using TWinControl::TWinControl;
};

class TButton : public TButtonControl {
  public:
    explicit TButton(TComponent* AOwner);
};

// A single-line edit box with no limit on its length.
class TEdit : public TWinControl {
  public:
    explicit TEdit(TComponent* AOwner);

    UnicodeString Text() const;
    // Replaces the text and shows its beginning.
    void SetText(const UnicodeString& text);

    // When set, the height follows the font, once the form has loaded.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }
    void Loaded() override;

  protected:
    void FontChanged() override;

  private:
    void AdjustHeight();

    bool autoSize_ = true;
    bool loaded_ = false;
};

// Static text on its parent's surface; it never takes the focus.
class TLabel : public TControl {
  public:
    explicit TLabel(TComponent* AOwner);

    UnicodeString Caption() const;
    void SetCaption(const UnicodeString& caption);

    // When set, the label takes the size of its caption in its font.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

  protected:
    void FontChanged() override;

  private:
    void AdjustSize();

    bool autoSize_ = true;
};
