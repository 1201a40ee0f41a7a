#include "vcl/System.h"

#include <cuchar>
#include <cwchar>

namespace {

constexpr char16_t ReplacementCharacter = u'\uFFFD';

std::u16string DecodeLocale8Bit(const char* text) {
    std::u16string units;
    std::mbstate_t state{};
    const char* next = text;
    const char* const end = text + std::char_traits<char>::length(text);
    while (next < end) {
        char16_t unit = 0;
        const std::size_t result = std::mbrtoc16(&unit, next, end - next, &state);
        if (result == static_cast<std::size_t>(-1) || result == static_cast<std::size_t>(-2)) {
            // an invalid or cut-off sequence
            units.push_back(ReplacementCharacter);
            state = std::mbstate_t{};
            ++next;
            continue;
        }
        units.push_back(unit);
        next += result == 0 ? 1 : result;
        // A character above U+FFFF: the next call gives its low surrogate, consuming nothing.
        if (unit >= 0xD800 && unit <= 0xDBFF &&
            std::mbrtoc16(&unit, next, end - next, &state) == static_cast<std::size_t>(-3))
            units.push_back(unit);
    }
    return units;
}

} // namespace

UnicodeString::UnicodeString(const char16_t* text)
    : UnicodeString(text ? std::u16string(text) : std::u16string()) {}

UnicodeString::UnicodeString(const char16_t* text, int length)
    : UnicodeString(std::u16string(text, length)) {}

UnicodeString::UnicodeString(const char* text)
    : UnicodeString(text ? DecodeLocale8Bit(text) : std::u16string()) {}

UnicodeString::UnicodeString(std::u16string&& units) {
    if (!units.empty())
        units_ = std::make_shared<const std::u16string>(std::move(units));
}

int UnicodeString::Length() const {
    return units_ ? static_cast<int>(units_->size()) : 0;
}

const char16_t* UnicodeString::c_str() const {
    return units_ ? units_->c_str() : u"";
}

UnicodeString operator+(const UnicodeString& left, const UnicodeString& right) {
    if (right.IsEmpty())
        return left;
    if (left.IsEmpty())
        return right;
    return UnicodeString(*left.units_ + *right.units_);
}

bool operator==(const UnicodeString& left, const UnicodeString& right) {
    return left.units_ == right.units_ || std::u16string_view(left.c_str(), left.Length()) ==
                                              std::u16string_view(right.c_str(), right.Length());
}
