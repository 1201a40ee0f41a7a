// Every control's window on Qt's widgets: what a property of every control goes through. What
// such a property meets:
// - Qt hands a parent widget's font and palette on to a child for what the child does not set
//   itself. Each widget is given its font and colours here in full (ToQFont, ShowInSystemColour)
//   and the core passes on what a control takes from its parent (TControl's Parent…
//   properties), so Qt's handing on never shows; a new property is set on each widget likewise.
// - A tooltip event that a widget without a tooltip leaves unaccepted goes on to its parent: Qt
//   shows the parent's tooltip over a widget that has none of its own.

#include "vcl/Platform.h"

#include "vcl/qt/Graphics.h"
#include "vcl/qt/QtText.h"
#include "vcl/qt/SystemColours.h"

#include <QLineEdit>
#include <QWidget>

using namespace vcl::qt;

namespace {

// A control's text is its widget's property "text" (QAbstractButton's, QLabel's, QLineEdit's);
// a form's, which has none, is its window title.
const char* TextProperty(const QWidget& window) {
    return window.metaObject()->indexOfProperty("text") >= 0 ? "text" : "windowTitle";
}

} // namespace

namespace vcl::platform {

void DestroyControlWindow(TWindowHandle window) {
    delete window;
}

void SetWindowParent(TWindowHandle window, TWindowHandle parent, bool /*windowed*/) {
    window->setParent(parent);
    window->setVisible(parent != nullptr);
}

void SetWindowBounds(TWindowHandle window, int left, int top, int width, int height) {
    window->setGeometry(left, top, width, height);
}

void SetWindowFont(TWindowHandle window, const TFont& font) {
    window->setFont(ToQFont(font));
    ShowInSystemColour(*window, window->foregroundRole(), font.Color);
}

void FocusWindow(TWindowHandle window) {
    window->setFocus(Qt::OtherFocusReason);
}

bool WindowFocused(TWindowHandle window) {
    return window->hasFocus();
}

UnicodeString WindowText(TWindowHandle window) {
    return ToUnicodeString(window->property(TextProperty(*window)).toString());
}

void ReplaceWindowText(TWindowHandle window, const UnicodeString& text) {
    window->setProperty(TextProperty(*window), ToQString(text));
    if (auto* lineEdit = qobject_cast<QLineEdit*>(window))
        lineEdit->setCursorPosition(0); // QLineEdit leaves the caret at the end of a new text
}

} // namespace vcl::platform
