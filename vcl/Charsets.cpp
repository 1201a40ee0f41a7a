#include "vcl/Platform.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <string>

namespace vcl::core {

std::u16string DecodeCharset(std::string_view text, const char* charset) {
    // char16_t in the machine's byte order
    constexpr const char* Utf16 =
        __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? "UTF-16LE" : "UTF-16BE";
    constexpr char16_t ReplacementCharacter = u'\uFFFD';
    const std::unique_ptr<void, int (*)(iconv_t)> converter(iconv_open(Utf16, charset),
                                                            iconv_close);
    if (converter.get() == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("the C library cannot decode ") + charset);

    std::u16string units;
    std::size_t decoded = 0; // units
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        units.resize(decoded + inLeft + 1);
        char* const start = reinterpret_cast<char*>(units.data() + decoded);
        char* out = start;
        std::size_t outLeft = (units.size() - decoded) * sizeof(char16_t);
        const bool whole =
            iconv(converter.get(), &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
        decoded += static_cast<std::size_t>(out - start) / sizeof(char16_t);
        if (whole || errno == E2BIG)
            continue;
        if (errno != EILSEQ && errno != EINVAL)
            throw std::runtime_error(std::string("the C library failed to decode ") + charset);
        // An invalid or cut-off sequence: its first byte stands for nothing.
        units[decoded++] = ReplacementCharacter;
        ++in;
        --inLeft;
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr); // from the initial state
    }
    units.resize(decoded);
    return units;
}

std::u16string DecodeLocaleCharset(std::string_view text) {
    return DecodeCharset(text, nl_langinfo(CODESET));
}

} // namespace vcl::core
