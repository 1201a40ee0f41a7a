#pragma once

#include "vcl/System.h"

#include <windows.h>

#include <string>

namespace vcl::win32 {

// UTF-16 both: Windows' wide characters and the layer's code units are the same.
inline const wchar_t* Wide(const UnicodeString& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline UnicodeString ToUnicodeString(const wchar_t* text, int length) {
    return UnicodeString(reinterpret_cast<const char16_t*>(text), length);
}

// A window's text, whole.
inline UnicodeString WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return ToUnicodeString(text.data(), length);
}

} // namespace vcl::win32
