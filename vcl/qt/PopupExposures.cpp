#include "vcl/qt/PopupExposures.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QSet>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace vcl::qt {

#if QT_CONFIG(xcb)
namespace {

// xcb's events and replies are the caller's to free.
struct Free {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> std::unique_ptr<T, Free> Owned(T* pointer) {
    return std::unique_ptr<T, Free>(pointer);
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QRect Outline(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t border) {
    return QRect(x, y, width + 2 * border, height + 2 * border);
}

} // namespace

// The override-redirect windows on the root windows of the watched windows: one per application,
// on X11 alone.
class X11Popups : public QObject, public QAbstractNativeEventFilter {
  public:
    // The application's, made at the first call; none unless Qt runs on X11.
    static X11Popups* Instance() {
        if (!instance_ && qGuiApp) {
            if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
                xcb_connection_t* listening = xcb_connect(nullptr, nullptr);
                if (xcb_connection_has_error(listening) == 0)
                    instance_ = new X11Popups(x11->connection(), listening);
                else
                    xcb_disconnect(listening);
            }
        }
        return instance_;
    }
    static X11Popups* Existing() { return instance_; }

    ~X11Popups() override {
        delete notifier_; // before its socket goes
        xcb_disconnect(listening_);
    }

    void Watch(PopupExposures* exposures) {
        const auto tree = Owned(xcb_query_tree_reply(
            listening_, xcb_query_tree(listening_, xcb_window_t(exposures->Window()->winId())),
            nullptr));
        if (!tree)
            return; // not on this display
        watched_.append(exposures);
        if (!roots_.contains(tree->root)) {
            const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            xcb_change_window_attributes(listening_, tree->root, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(listening_);
            roots_.append(tree->root);
        }
        Listen(); // the replies may have brought events
    }

    void Forget(PopupExposures* exposures) { watched_.removeOne(exposures); }

    // Hears of every change the X server made before now.
    void CatchUp() {
        Owned(xcb_get_input_focus_reply(listening_, xcb_get_input_focus(listening_), nullptr));
        Listen();
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* fence = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (fence->type != fenceType_)
            return false;
        FenceCameBack(fence->data.data32[0]);
        return true;
    }

  private:
    X11Popups(xcb_connection_t* qt, xcb_connection_t* listening)
        : QObject(qGuiApp), qt_(qt), listening_(listening), wmState_(Atom(listening, "WM_STATE")),
          fenceType_(Atom(listening, "_VCL_POPUP_EXPOSES_FENCE")) {
        notifier_ =
            new QSocketNotifier(xcb_get_file_descriptor(listening_), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &X11Popups::Listen);
        qGuiApp->installNativeEventFilter(this);
    }

    void Listen() {
        while (const auto event = Owned(xcb_poll_for_event(listening_)))
            Heard(event.get());
    }

    void Heard(const xcb_generic_event_t* event) {
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* create = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            if (create->override_redirect)
                outlines_.insert(create->window, Outline(create->x, create->y, create->width,
                                                         create->height, create->border_width));
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (!configure->override_redirect)
                break;
            if (shown_.contains(configure->window))
                Left(configure->event, outlines_.value(configure->window));
            outlines_.insert(configure->window,
                             Outline(configure->x, configure->y, configure->width,
                                     configure->height, configure->border_width));
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (!map->override_redirect || IsFrame(map->window))
                break;
            shown_.insert(map->window);
            if (!outlines_.contains(map->window)) // made before this listened
                outlines_.insert(map->window, CurrentOutline(map->window));
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (shown_.remove(unmap->window))
                Left(unmap->event, outlines_.value(unmap->window));
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            outlines_.remove(destroy->window);
            shown_.remove(destroy->window);
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            if (reparent->parent != reparent->event) {
                outlines_.remove(reparent->window);
                shown_.remove(reparent->window);
            }
            break;
        }
        default:
            break;
        }
    }

    QRect CurrentOutline(xcb_window_t window) {
        const auto geometry = Owned(
            xcb_get_geometry_reply(listening_, xcb_get_geometry(listening_, window), nullptr));
        return geometry ? Outline(geometry->x, geometry->y, geometry->width, geometry->height,
                                  geometry->border_width)
                        : QRect();
    }

    // Whether a window manager's frame: a window that holds one with WM_STATE.
    bool IsFrame(xcb_window_t window) {
        const auto tree =
            Owned(xcb_query_tree_reply(listening_, xcb_query_tree(listening_, window), nullptr));
        if (!tree)
            return false;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        QList<xcb_get_property_cookie_t> states;
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            states.append(xcb_get_property(listening_, false, children[i], wmState_,
                                           XCB_GET_PROPERTY_TYPE_ANY, 0, 0));
        bool frame = false;
        for (const xcb_get_property_cookie_t state : states) {
            const auto reply = Owned(xcb_get_property_reply(listening_, state, nullptr));
            frame = frame || (reply && reply->type != XCB_ATOM_NONE);
        }
        return frame;
    }

    // A popup left `outline` on `root`: that part of each watched window is set aside until the
    // fence sent after it comes back on Qt's connection, behind the exposes.
    void Left(xcb_window_t root, const QRect& outline) {
        const quint32 fence = ++lastFence_;
        xcb_window_t fenceTo = XCB_WINDOW_NONE;
        for (PopupExposures* exposures : std::as_const(watched_)) {
            QWindow* window = exposures->Window();
            if (!window || !window->handle())
                continue;
            const auto id = xcb_window_t(window->winId());
            const auto place = Owned(xcb_translate_coordinates_reply(
                listening_,
                xcb_translate_coordinates(listening_, root, id, int16_t(outline.x()),
                                          int16_t(outline.y())),
                nullptr));
            if (!place || !place->same_screen)
                continue;
            // In the window's device-independent pixels, as its expose events are.
            const qreal ratio = window->devicePixelRatio();
            const QRect area =
                QRectF(QPointF(place->dst_x, place->dst_y) / ratio, QSizeF(outline.size()) / ratio)
                    .toAlignedRect() &
                QRect(QPoint(), window->size());
            if (area.isEmpty())
                continue;
            exposures->left_.append({area, fence});
            fenceTo = id;
        }
        if (fenceTo != XCB_WINDOW_NONE)
            SendFence(fenceTo, fence);
    }

    // With no event mask, the server sends the event to the window's creator: Qt's connection.
    void SendFence(xcb_window_t to, quint32 fence) {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = to;
        message.type = fenceType_;
        message.data.data32[0] = fence;
        xcb_send_event(qt_, false, to, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(qt_);
    }

    // Every expose the change caused has been read. Qt gathers the exposes it reads into expose
    // events that it delivers once it has handled all it read (QXcbConnection::processXcbEvents,
    // then QWindowSystemInterface::sendWindowSystemEvents, in Qt 6.4 to 6.8), so the area goes at
    // the next turn of the event loop, after those.
    void FenceCameBack(quint32 fence) {
        QMetaObject::invokeMethod(
            this,
            [this, fence] {
                for (PopupExposures* exposures : std::as_const(watched_)) {
                    exposures->left_.removeIf([fence](const PopupExposures::LeftArea& left) {
                        return left.fence == fence;
                    });
                }
            },
            Qt::QueuedConnection);
    }

    static inline QPointer<X11Popups> instance_; // goes with the application

    xcb_connection_t* qt_;
    xcb_connection_t* listening_;
    QSocketNotifier* notifier_;
    xcb_atom_t wmState_;
    xcb_atom_t fenceType_;
    QList<xcb_window_t> roots_;
    QList<PopupExposures*> watched_;
    QHash<xcb_window_t, QRect> outlines_; // of the override-redirect windows, on their roots
    QSet<xcb_window_t> shown_;            // the popups on show
    quint32 lastFence_ = 0;
};
#endif

PopupExposures::PopupExposures(QWindow* window) : window_(window) {
#if QT_CONFIG(xcb)
    if (X11Popups* popups = X11Popups::Instance())
        popups->Watch(this);
#endif
}

PopupExposures::~PopupExposures() {
#if QT_CONFIG(xcb)
    if (X11Popups* popups = X11Popups::Existing())
        popups->Forget(this);
#endif
}

QRegion PopupExposures::Uncovered(const QRegion& exposed) const {
#if QT_CONFIG(xcb)
    if (X11Popups* popups = X11Popups::Existing())
        popups->CatchUp();
#endif
    QRegion uncovered = exposed;
    for (const LeftArea& left : left_)
        uncovered -= left.area;
    return uncovered;
}

} // namespace vcl::qt
