#include "vcl/win32/Graphics.h"

#include "vcl/win32/Text.h"

#include <map>
#include <memory>
#include <tuple>

namespace vcl::win32 {

UINT WindowDpi(HWND window) {
    const UINT dpi = GetDpiForWindow(window);
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

namespace {

using FontKey = std::tuple<std::u16string, int, bool, bool, bool, bool, UINT>;

struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};

} // namespace

HFONT FontHandle(const TFont& font, UINT dpi) {
    static std::map<FontKey, std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>> fonts;
    const FontKey key{
        font.Name.c_str(),    font.Height, font.Style.Bold, font.Style.Italic, font.Style.Underline,
        font.Style.StrikeOut, dpi};
    auto& handle = fonts[key];
    if (!handle)
        handle.reset(CreateFontW(ScaledFontHeight(font.Height, dpi), 0, 0, 0,
                                 font.Style.Bold ? FW_BOLD : FW_NORMAL, font.Style.Italic,
                                 font.Style.Underline, font.Style.StrikeOut, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, Wide(font.Name)));
    return handle.get();
}

int SystemColorIndex(TColor color) {
    switch (color) {
    case clBtnFace:
        return COLOR_BTNFACE;
    case clBtnText:
        return COLOR_BTNTEXT;
    case clWindow:
        return COLOR_WINDOW;
    case clWindowText:
        break;
    }
    return COLOR_WINDOWTEXT;
}

} // namespace vcl::win32
