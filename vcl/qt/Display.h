#pragma once

#include <QString>

namespace vcl::qt {

// Why no window can be shown, or empty when the display Qt will use can be reached. Qt aborts
// the process when its platform plugin finds no display; this lets the application report it.
QString MissingDisplay();

} // namespace vcl::qt
