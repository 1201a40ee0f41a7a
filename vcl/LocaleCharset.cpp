#include "vcl/Platform.h"

#include <cuchar>
#include <cwchar>

namespace vcl::core {

std::u16string DecodeLocaleCharset(const char* text) {
    constexpr char16_t ReplacementCharacter = u'\uFFFD';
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

} // namespace vcl::core
