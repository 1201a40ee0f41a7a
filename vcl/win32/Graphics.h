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

// The font at the density, made once and kept until the process ends. What the face lacks is
// drawn by Windows' font linking and fallback.
HFONT FontHandle(const TFont& font, UINT dpi);

// The GetSysColor index of a system colour.
int SystemColorIndex(TColor color);

} // namespace vcl::win32
