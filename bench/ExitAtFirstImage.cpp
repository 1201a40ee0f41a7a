// Preloaded into a program run under callgrind: the program ends as soon as its first image has
// gone to one of its windows, so that the instructions counted are those from exec to the first
// frame. The toolkit's backing store sends its images through one of these requests; images to
// pixmaps come earlier (Qt 6.8 uploads the pointer's cursor through libxcb-cursor when it shows
// a window) and do not count. The program exits without running its destructors or exit
// handlers, which the count leaves out.
#include <xcb/xcb.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// The library's own function. Not through RTLD_NEXT: libxcb-shm is loaded with Qt's X11 plugin,
// outside the global scope that RTLD_NEXT searches.
template <typename Function> Function Original(const char* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(dlopen(library, RTLD_LAZY | RTLD_NOLOAD), name));
}

// A round trip, only at an image: a window has attributes, a pixmap answers with an error.
bool IsWindow(xcb_connection_t* connection, xcb_drawable_t drawable) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, drawable), &error);
    const bool window = reply != nullptr;
    std::free(error);
    std::free(reply);
    return window;
}

void ExitIfWindow(xcb_connection_t* connection, xcb_drawable_t drawable) {
    if (!IsWindow(connection, drawable))
        return;
    xcb_flush(connection);
    _exit(0);
}

} // namespace

extern "C" {

// libxcb-shm's (its header is in a development package of its own).
xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, uint16_t,
                                    uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, int16_t,
                                    int16_t, uint8_t, uint8_t, uint8_t, uint32_t, uint32_t);

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable,
                                xcb_gcontext_t gc, uint16_t width, uint16_t height, int16_t x,
                                int16_t y, uint8_t left_pad, uint8_t depth, uint32_t length,
                                const uint8_t* data) {
    static const auto next = Original<decltype(&xcb_put_image)>("libxcb.so.1", "xcb_put_image");
    const xcb_void_cookie_t cookie =
        next(c, format, drawable, gc, width, height, x, y, left_pad, depth, length, data);
    ExitIfWindow(c, drawable);
    return cookie;
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height,
                                    int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                                    uint8_t send_event, uint32_t shmseg, uint32_t offset) {
    using Function = decltype(&xcb_shm_put_image);
    static const auto next = Original<Function>("libxcb-shm.so.0", "xcb_shm_put_image");
    const xcb_void_cookie_t cookie =
        next(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x,
             dst_y, depth, format, send_event, shmseg, offset);
    ExitIfWindow(c, drawable);
    return cookie;
}

} // extern "C"
