#pragma once

#include "vcl/System.h"

#include <windows.h>

namespace vcl::win32 {

// UTF-16 both: Windows' wide characters and the layer's code units are the same.
inline const wchar_t* Wide(const UnicodeString& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline UnicodeString ToUnicodeString(const wchar_t* text, int length) {
    return UnicodeString(reinterpret_cast<const char16_t*>(text), length);
}

} // namespace vcl::win32
