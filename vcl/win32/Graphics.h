#pragma once

#include "vcl/Graphics.h"

#include <windows.h>

namespace vcl::win32 {

// Layout is in pixels at 96 dpi; windows are placed in the screen's pixels.
UINT WindowDpi(HWND window);
inline int Scaled(int length, UINT dpi) {
    return MulDiv(length, static_cast<int>(dpi), 96);
}
inline int Unscaled(int length, UINT dpi) {
    return MulDiv(length, 96, static_cast<int>(dpi));
}
// A font's height rounds toward the smaller size, where places and sizes round to the nearest
// pixel: a text never grows past its share of the bounds stored for it (at 144 dpi a -19 pixel
// font is -28, in a 529 pixel wide button scaled to 794).
inline int ScaledFontHeight(int height, UINT dpi) {
    return height * static_cast<int>(dpi) / 96;
}

// The font at the density, made once and kept until the process ends. What the face lacks is
// drawn by Windows' font linking and fallback.
HFONT FontHandle(const TFont& font, UINT dpi);

// The GetSysColor index of a system colour.
int SystemColorIndex(TColor color);

} // namespace vcl::win32
