#pragma once

#include "vcl/System.h"

#include <QString>
#include <QStringView>

namespace vcl::qt {

inline QString ToQString(const UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.c_str()), text.Length());
}

inline UnicodeString ToUnicodeString(const QString& text) {
    return UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
}

// The code point at `i`, which moves to its last unit.
inline char32_t CodePointAt(QStringView text, qsizetype& i) {
    const QChar unit = text[i];
    if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text[++i]);
    return unit.unicode();
}

} // namespace vcl::qt
