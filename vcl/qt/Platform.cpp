#include "vcl/Platform.h"

#include <QFile>
#include <QString>

namespace vcl::platform {

// The system's default code page is the locale's charset.
std::u16string DecodeDefaultCodePage(const char* text) {
    return core::DecodeLocaleCharset(text);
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

} // namespace vcl::platform
