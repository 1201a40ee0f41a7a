#include "vcl/System.h"

#include "vcl/Platform.h"

UnicodeString::UnicodeString(const char16_t* text)
    : UnicodeString(text ? std::u16string(text) : std::u16string()) {}

UnicodeString::UnicodeString(const char16_t* text, int length)
    : UnicodeString(std::u16string(text, length)) {}

UnicodeString::UnicodeString(const char* text)
    : UnicodeString(text ? vcl::platform::DecodeDefaultCodePage(text) : std::u16string()) {}

UnicodeString::UnicodeString(std::u16string&& units) {
    if (!units.empty())
        units_ = std::make_shared<const std::u16string>(std::move(units));
}

UnicodeString UnicodeString::FromUtf8(std::string_view text) {
    return UnicodeString(vcl::platform::DecodeUtf8(text));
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
