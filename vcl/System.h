#pragma once

#include <memory>
#include <string>
#include <string_view>

// Root of every class of the layer: components, events' senders and exceptions.
class TObject {
  public:
    virtual ~TObject() = default;
};

// Text as UTF-16 code units, shared on copy. Lengths count code units, so a character above
// U+FFFF (a surrogate pair) counts two.
class UnicodeString {
  public:
    UnicodeString() = default;
    UnicodeString(const char16_t* text);
    UnicodeString(const char16_t* text, int length);
    // 8-bit text, decoded through the system's default code page (the locale's charset).
    UnicodeString(const char* text);
    // UTF-8 text; invalid sequences become U+FFFD.
    static UnicodeString FromUtf8(std::string_view text);

    int Length() const;
    bool IsEmpty() const { return Length() == 0; }
    // The code units, always followed by a terminating zero.
    const char16_t* c_str() const;

    friend UnicodeString operator+(const UnicodeString& left, const UnicodeString& right);
    friend bool operator==(const UnicodeString& left, const UnicodeString& right);
    friend bool operator!=(const UnicodeString& left, const UnicodeString& right) {
        return !(left == right);
    }

  private:
    explicit UnicodeString(std::u16string&& units);

    std::shared_ptr<const std::u16string> units_;
};
