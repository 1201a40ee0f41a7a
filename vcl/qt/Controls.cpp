#include "vcl/Platform.h"

#include "vcl/qt/Graphics.h"
#include "vcl/qt/SystemColours.h"

#include <QWidget>

using namespace vcl::qt;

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

} // namespace vcl::platform
