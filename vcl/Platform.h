#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vcl {

// What each platform's backend provides to the portable core of the layer.

// 8-bit text decoded through the system's default code page, as UTF-16.
std::u16string DecodeDefaultCodePage(const char* text);

// UTF-8 decoded to UTF-16; invalid sequences become U+FFFD.
std::u16string DecodeUtf8(std::string_view text);

// The bytes of the form definition stored among the program's resources under that name, or
// nothing where there is none.
std::optional<std::string> StoredFormDefinition(const std::string& resourceName);

} // namespace vcl
