#include "vcl/Platform.h"

#include <QFile>
#include <QString>

#include <cuchar>
#include <cwchar>

namespace vcl {
namespace {

constexpr char16_t ReplacementCharacter = u'\uFFFD';

} // namespace

// The system's default code page is the locale's charset.
std::u16string DecodeDefaultCodePage(const char* text) {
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

std::u16string DecodeUtf8(std::string_view text) {
    const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return std::u16string(reinterpret_cast<const char16_t*>(decoded.utf16()),
                          static_cast<std::size_t>(decoded.size()));
}

// Definitions are the Qt resources under :/forms (vcl_add_form_definitions puts them there).
std::optional<std::string> StoredFormDefinition(const std::string& resourceName) {
    QFile file(QStringLiteral(":/forms/") + QString::fromStdString(resourceName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}

} // namespace vcl
