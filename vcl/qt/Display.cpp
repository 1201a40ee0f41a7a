#include "vcl/qt/Display.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace vcl::qt {

namespace {

QString Environment(const char* name) {
    return QString::fromLocal8Bit(std::getenv(name));
}

// Qt 6 chooses the platform from QT_QPA_PLATFORM, else Wayland in a Wayland session, else X11.
bool UsesX11() {
    const QString platform = Environment("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith(QLatin1String("xcb"));
    return Environment("XDG_SESSION_TYPE") != QLatin1String("wayland");
}

} // namespace

QString MissingDisplay() {
    if (!UsesX11())
        return {}; // Qt reports what it cannot reach on other platforms
    const QString display = Environment("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("No display to show the window on: DISPLAY is not set.");
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        return QStringLiteral("Cannot connect to the X display \"%1\".").arg(display);
    return {};
}

} // namespace vcl::qt
