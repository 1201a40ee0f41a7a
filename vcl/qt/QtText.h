#pragma once

#include "vcl/System.h"

#include <QString>

namespace vcl::qt {

inline QString ToQString(const UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.c_str()), text.Length());
}

inline UnicodeString ToUnicodeString(const QString& text) {
    return UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
}

} // namespace vcl::qt
