#pragma once

#include "vcl/Graphics.h"

#include <QPalette>

class QWidget;

namespace vcl::qt {

// Draws the widget's role in the colour that the system colour stands for in that widget: a role
// of the widget's own palette, in every colour group, followed whenever the palette changes (the
// theme's, the application's or the parent's). Where the system colour is the role itself, the
// palette is left as the theme made it.
void ShowInSystemColour(QWidget& widget, QPalette::ColorRole role, TColor color);

} // namespace vcl::qt
