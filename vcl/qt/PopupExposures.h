#pragma once

// Which exposes of a window popups caused.
//
// On X11 without a compositor (openbox, i3, LXDE, Xvfb) the X server keeps no pixels of a covered
// window: whatever uncovers part of it, the window gets an expose for that part, which Qt serves
// from its backing store. An ordinary window moved away or closed does that, and so does every
// popup that closes, moves or shrinks over it: a menu, a tooltip, an input method's candidate or
// pre-edit window (another program's). Popups are the override-redirect windows, which no window
// manager manages: Qt's menus and tooltips, GTK's popups, the input methods' windows. Some window
// managers make their frames override-redirect too: a frame holds a managed window, which carries
// WM_STATE, and is no popup.
//
// The X server tells a client that asks (SubstructureNotify on the root window) which window was
// mapped, moved, resized or unmapped, as it does it. A connection of its own listens, since Qt's
// own drops all but the last of the root's queued ConfigureNotify events (Qt 6.4 to 6.8,
// QXcbConnection::compressEvent). The area a popup leaves is set aside: exposes within it are not
// the window's surface uncovered, until an event sent on Qt's connection after the popup's change
// was heard of comes back, behind every expose the change caused. Before an expose is judged, a
// round trip on the listening connection makes sure every change made before it has been heard of.
//
// Elsewhere nothing is set aside, and nothing needs to be: on Wayland, and on X11 with a
// compositor, every window keeps its pixels and uncovering one exposes nothing.

#include <QList>
#include <QPointer>
#include <QRegion>
#include <QWindow>

namespace vcl::qt {

class X11Popups;

// Watches the popups over one top-level window, from its creation on.
class PopupExposures {
  public:
    explicit PopupExposures(QWindow* window);
    ~PopupExposures();
    PopupExposures(const PopupExposures&) = delete;
    PopupExposures& operator=(const PopupExposures&) = delete;

    QWindow* Window() const { return window_; }

    // The part of an expose event's region that no popup uncovered.
    QRegion Uncovered(const QRegion& exposed) const;

  private:
    friend class X11Popups;

    // What a popup left of the window, in its coordinates, until the event `fence` comes back.
    struct LeftArea {
        QRegion area;
        quint32 fence;
    };

    QPointer<QWindow> window_;
    QList<LeftArea> left_;
};

} // namespace vcl::qt
