#include "vcl/Platform.h"

#include "vcl/qt/EmojiTextStyle.h"
#include "vcl/qt/QtText.h"
#include "vcl/qt/lineedit/AccessibleLineEdit.h"
#include "vcl/qt/lineedit/LineEdit.h"
#include "vcl/qt/lineedit/TextGeometry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

using namespace vcl::qt;

namespace {

QPushButton* ButtonWidget(TWindowHandle button) {
    return static_cast<QPushButton*>(button);
}
QLineEdit* EditWidget(TWindowHandle edit) {
    return static_cast<QLineEdit*>(edit);
}
QLabel* LabelWidget(TWindowHandle label) {
    return static_cast<QLabel*>(label);
}

} // namespace

namespace vcl::platform {

TWindowHandle NewButtonWindow(TButton& button, TComponent* /*owner*/) {
    auto* pushButton = new QPushButton;
    // Enter (or Return) clicks the button while it has the focus, as Space does. Outside a
    // dialog a QPushButton takes Enter only when auto-default; it then shows as the default
    // button while it has the focus.
    pushButton->setAutoDefault(true);
    QObject::connect(pushButton, &QPushButton::clicked, [&button] { core::ButtonClicked(button); });
    return pushButton;
}

UnicodeString ButtonCaption(TWindowHandle button) {
    return ToUnicodeString(ButtonWidget(button)->text());
}

void SetButtonCaption(TWindowHandle button, const UnicodeString& caption) {
    ButtonWidget(button)->setText(ToQString(caption));
}

// QLineEdit's two shortcomings worked around (vcl/qt/lineedit/): LineEdit stays idle under
// heavy text, and screen readers get its text in characters.
TWindowHandle NewEditWindow(TEdit& /*edit*/, TComponent* /*owner*/) {
    auto* lineEdit = new LineEdit;
    MakeAccessibleInCharacters(
        lineEdit, {[lineEdit](int from, int to) { return lineEdit->TextRect(from, to); },
                   [lineEdit](QPoint point, QTextLine::CursorPosition where) {
                       return lineEdit->TextIndexAt(point, where);
                   }});
    lineEdit->setMaxLength(std::numeric_limits<int>::max()); // Qt's default stops at 32767
    return lineEdit;
}

UnicodeString EditText(TWindowHandle edit) {
    return ToUnicodeString(EditWidget(edit)->text());
}

void SetEditText(TWindowHandle edit, const UnicodeString& text) {
    QLineEdit* lineEdit = EditWidget(edit);
    lineEdit->setText(ToQString(text));
    lineEdit->setCursorPosition(0);
}

int EditNaturalHeight(TWindowHandle edit) {
    return edit->sizeHint().height();
}

TWindowHandle NewLabelWindow(TLabel& /*label*/, TComponent* /*owner*/) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    // No size until the label is given one (its bounds, or its caption's when AutoSize), as on
    // Windows: unsized, Qt would size it to its contents when it is shown, in the font it had
    // then, loading that font only for a size nobody keeps.
    label->resize(0, 0);
    return label;
}

UnicodeString LabelCaption(TWindowHandle label) {
    return ToUnicodeString(LabelWidget(label)->text());
}

void SetLabelCaption(TWindowHandle label, const UnicodeString& caption) {
    LabelWidget(label)->setText(ToQString(caption));
}

// Measured as Qt sizes a widget to its contents, which sizes the label at once; Qt measures
// emoji as the fallback faces draw them, not whole.
Size LabelNaturalSize(TWindowHandle label) {
    label->adjustSize();
    label->resize(label->size() +
                  EmojiTextSizeChange(label->font(), 0, LabelWidget(label)->text()));
    return {label->width(), label->height()};
}

} // namespace vcl::platform
