// The controls on Qt's widgets. What a new control meets:
// - A click is reported from the widget's clicked signal, not toggled: clicked comes from a
//   click (the mouse, Space, Enter where the widget takes it), after a check box toggled;
//   toggled comes from setChecked in code too, which raises no OnClick, as on Windows.
// - Every window's text is its widget's property "text" (Controls.cpp): QAbstractButton, QLabel
//   and QLineEdit need nothing more. Before Qt 6.5 a new text reaches screen readers with the
//   text only through AtSpiNameChanges, which serves every control (Application.cpp sets it up).
// - Colours are palette roles, which each widget takes as Qt's own do (ThemeColoursTest).
// - The application's style draws emoji in captions whole where Qt does not (EmojiTextStyle,
//   before Qt 6.9); a size measured from a caption adds EmojiTextSizeChange, as the label's does.
// - A widget is a window of its own until the form reader puts it on its form, after its
//   properties: a size measured from them must be a child's, not a window's (LabelNaturalSize).

#include "vcl/Platform.h"

#include "vcl/StdCtrls.h"
#include "vcl/qt/EmojiTextStyle.h"
#include "vcl/qt/lineedit/AccessibleLineEdit.h"
#include "vcl/qt/lineedit/LineEdit.h"
#include "vcl/qt/lineedit/TextGeometry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

using namespace vcl::qt;

namespace {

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

// Measured as Qt sizes a child widget to its contents (adjustSize would bound a window's by the
// screen, and a label is one until the form reader puts it on its form); Qt measures emoji as
// the fallback faces draw them, not whole.
Size LabelNaturalSize(TWindowHandle label) {
    label->ensurePolished();
    label->resize(label->sizeHint() +
                  EmojiTextSizeChange(label->font(), 0, LabelWidget(label)->text()));
    return {label->width(), label->height()};
}

} // namespace vcl::platform
