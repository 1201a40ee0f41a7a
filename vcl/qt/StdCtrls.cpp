#include "vcl/StdCtrls.h"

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

QPushButton* ButtonWidget(const TButton& button) {
    return static_cast<QPushButton*>(button.Handle());
}
QLineEdit* EditWidget(const TEdit& edit) {
    return static_cast<QLineEdit*>(edit.Handle());
}
QLabel* LabelWidget(const TLabel& label) {
    return static_cast<QLabel*>(label.Handle());
}

// QLineEdit's two shortcomings worked around (vcl/qt/lineedit/): LineEdit stays idle under
// heavy text, and screen readers get its text in characters.
QLineEdit* NewUnlimitedLineEdit() {
    auto* lineEdit = new LineEdit;
    MakeAccessibleInCharacters(
        lineEdit, {[lineEdit](int from, int to) { return lineEdit->TextRect(from, to); },
                   [lineEdit](QPoint point, QTextLine::CursorPosition where) {
                       return lineEdit->TextIndexAt(point, where);
                   }});
    lineEdit->setMaxLength(std::numeric_limits<int>::max()); // Qt's default stops at 32767
    return lineEdit;
}

QLabel* NewPlainTextLabel() {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, new QPushButton) {
    SetWidth(75);
    SetHeight(25);
    // Enter (or Return) clicks the button while it has the focus, as Space does. Outside a
    // dialog a QPushButton takes Enter only when auto-default; it then shows as the default
    // button while it has the focus.
    ButtonWidget(*this)->setAutoDefault(true);
    QObject::connect(ButtonWidget(*this), &QPushButton::clicked, [this] { Click(); });
}

UnicodeString TButton::Caption() const {
    return ToUnicodeString(ButtonWidget(*this)->text());
}

void TButton::SetCaption(const UnicodeString& caption) {
    ButtonWidget(*this)->setText(ToQString(caption));
}

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, NewUnlimitedLineEdit()) {
    SetWidth(121);
    SetHeight(21);
}

UnicodeString TEdit::Text() const {
    return ToUnicodeString(EditWidget(*this)->text());
}

void TEdit::SetText(const UnicodeString& text) {
    QLineEdit* lineEdit = EditWidget(*this);
    lineEdit->setText(ToQString(text));
    lineEdit->setCursorPosition(0);
}

void TEdit::Loaded() {
    if (AutoSize())
        SetHeight(Handle()->sizeHint().height());
}

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, NewPlainTextLabel()) {}

UnicodeString TLabel::Caption() const {
    return ToUnicodeString(LabelWidget(*this)->text());
}

void TLabel::SetCaption(const UnicodeString& caption) {
    LabelWidget(*this)->setText(ToQString(caption));
    AdjustSize();
}

void TLabel::AdjustSize() {
    if (!autoSize_)
        return;
    QLabel* label = LabelWidget(*this);
    label->adjustSize();
    SizeChangedTo(label->width(), label->height());
}
