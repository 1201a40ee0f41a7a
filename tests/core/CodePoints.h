#pragma once

#include "vcl/System.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <string>
#include <vector>

using CodePoints = std::vector<char32_t>;

// The code points of UTF-16 text; a lone surrogate stands for itself.
inline CodePoints CodePointsOf(const UnicodeString& text) {
    CodePoints points;
    const char16_t* units = text.c_str();
    for (int i = 0; i < text.Length(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.Length() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            points.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            points.push_back(unit);
        }
    }
    return points;
}

inline CodePoints Ascii(const char* text) {
    return CodePoints(text, text + std::char_traits<char>::length(text));
}

inline CodePoints operator+(CodePoints left, const CodePoints& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// Failure messages show texts as their code points.
inline std::string Describe(const CodePoints& points) {
    std::string text;
    char number[16];
    for (const char32_t point : points) {
        std::snprintf(number, sizeof number, " U+%04X", static_cast<unsigned>(point));
        text += number;
    }
    return text;
}

// Printable ASCII as it is, anything else as its code point.
inline std::string Readable(const UnicodeString& text) {
    std::string readable;
    for (const char32_t point : CodePointsOf(text)) {
        if (point >= 0x20 && point < 0x7F)
            readable += static_cast<char>(point);
        else
            readable += "<" + Describe({point}).substr(1) + ">";
    }
    return readable;
}

namespace doctest {
template <> struct StringMaker<CodePoints> {
    static String convert(const CodePoints& points) { return Describe(points).c_str(); }
};
template <> struct StringMaker<UnicodeString> {
    static String convert(const UnicodeString& text) { return Readable(text).c_str(); }
};
} // namespace doctest
