#include "vcl/Platform.h"

#include <windows.h>

namespace vcl::platform {
namespace {

std::u16string Decode(UINT codePage, const char* text, int length) {
    if (length == 0)
        return {};
    const int units = MultiByteToWideChar(codePage, 0, text, length, nullptr, 0);
    std::u16string decoded(static_cast<std::size_t>(units), u'\0');
    MultiByteToWideChar(codePage, 0, text, length, reinterpret_cast<wchar_t*>(decoded.data()),
                        units);
    return decoded;
}

} // namespace

std::u16string DecodeDefaultCodePage(const char* text) {
    return Decode(CP_ACP, text, lstrlenA(text));
}

std::u16string DecodeUtf8(std::string_view text) {
    return Decode(CP_UTF8, text.data(), static_cast<int>(text.size()));
}

// RCDATA resources of the executable, by name.
std::optional<std::string> StoredFormDefinition(const std::string& resourceName) {
    const std::u16string name = DecodeUtf8(resourceName);
    HRSRC resource =
        FindResourceW(nullptr, reinterpret_cast<const wchar_t*>(name.c_str()), RT_RCDATA);
    if (!resource)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(nullptr, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return std::nullopt;
    return std::string(static_cast<const char*>(bytes), SizeofResource(nullptr, resource));
}

} // namespace vcl::platform
