#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include "CodePoints.h"

#include <clocale>
#include <string>

#if defined(VCL_BACKEND_WIN32)
#include <windows.h>
#endif

TEST_CASE("length counts code units; a pair above U+FFFF counts two and stays whole") {
    struct Row {
        const char16_t* text;
        int length;
    };
    const Row rows[] = {
        {u"", 0}, {u"Have a coffee!", 14}, {u"\u2776 \u2777", 3}, {u"\U0001F680\U0001F320", 4}};
    for (const Row& row : rows) {
        const UnicodeString text = row.text;
        CAPTURE(text);
        CHECK(text.Length() == row.length);
        CHECK(text.IsEmpty() == (row.length == 0));
        CHECK(std::u16string(text.c_str()) == row.text);
    }
    const UnicodeString rocket = u"\U0001F680";
    CHECK(rocket.c_str()[0] == u'\xD83D');
    CHECK(rocket.c_str()[1] == u'\xDE80');
    CHECK(UnicodeString(rocket.c_str(), 2) == rocket);
}

TEST_CASE("concatenation makes a new value; copies share") {
    const UnicodeString left = u"left ";
    const UnicodeString right = u"right";
    const UnicodeString joined = left + right;
    CHECK(joined == UnicodeString(u"left right"));
    CHECK(left == UnicodeString(u"left "));
    CHECK(right == UnicodeString(u"right"));
    CHECK(joined != left);
    const UnicodeString copy = joined;
    CHECK(copy.c_str() == joined.c_str());
    CHECK(UnicodeString() == UnicodeString(u""));
    CHECK(UnicodeString().c_str()[0] == u'\0');
}

TEST_CASE("concatenation with an empty side is the other side, however the empty one was made") {
    const struct {
        const char* made;
        UnicodeString empty;
    } empties[] = {
        {"by default", UnicodeString()},
        {"from u\"\"", u""},
        {"from a null char16_t pointer", static_cast<const char16_t*>(nullptr)},
        {"from no units of a text", UnicodeString(u"abc", 0)},
        {"from 8-bit \"\"", ""},
        {"from UTF-8 \"\"", UnicodeString::FromUtf8("")},
    };
    const UnicodeString texts[] = {u"abc", u"\U0001F680"};
    for (const auto& row : empties) {
        CAPTURE(row.made);
        const UnicodeString both = row.empty + row.empty;
        CHECK(both.IsEmpty());
        CHECK(both.c_str()[0] == u'\0');
        for (const UnicodeString& text : texts) {
            CAPTURE(text);
            CHECK(row.empty + text == text);
            CHECK(text + row.empty == text);
        }
    }
}

TEST_CASE("UTF-8 text decodes whole, from the first code point of each length to the last") {
    struct Row {
        const char* bytes;
        char32_t codePoint;
    };
    const Row rows[] = {
        {"\x7F", 0x7F},
        {"\xC2\x80", 0x80},
        {"\xDF\xBF", 0x7FF},
        {"\xE0\xA0\x80", 0x800},
        {"\xED\x9F\xBF", 0xD7FF},
        {"\xEE\x80\x80", 0xE000},
        {"\xEF\xBF\xBF", 0xFFFF},
        {"\xF0\x90\x80\x80", 0x10000},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF},
    };
    for (const Row& row : rows) {
        CAPTURE(row.bytes);
        CHECK(CodePointsOf(UnicodeString::FromUtf8(std::string("a") + row.bytes + "z")) ==
              CodePoints{'a', row.codePoint, 'z'});
    }
    CHECK(CodePointsOf(UnicodeString::FromUtf8("caf\xC3\xA9 \xF0\x9F\x9A\x80")) ==
          CodePoints{'c', 'a', 'f', 0xE9, ' ', 0x1F680});
}

TEST_CASE("invalid UTF-8 decodes as U+FFFD, never as a character, and leaves its neighbours") {
    // Each platform's decoder: how many U+FFFD a sequence gives is the decoder's own.
    const char* const rows[] = {
        "\xC0\xAF",
        "\xC1\xBF", // overlong, two bytes
        "\xE0\x80\xAF",
        "\xE0\x9F\xBF", // overlong, three bytes
        "\xF0\x80\x80\xAF",
        "\xF0\x8F\xBF\xBF", // overlong, four bytes
        "\xED\xA0\x80",
        "\xED\xBF\xBF",             // a surrogate, each half
        "\xED\xA0\xBD\xED\xBA\x80", // a surrogate pair, encoded apart
        "\xF4\x90\x80\x80",
        "\xF7\xBF\xBF\xBF", // beyond U+10FFFF
        "\xF8\x88\x80\x80\x80",
        "\xFC\x84\x80\x80\x80\x80", // five and six bytes
        "\xC3",
        "\xE2\x82",
        "\xF0\x9F\x9A", // cut short
        "\x80",
        "\xBF\x80", // continuations alone
        "\xFE",
        "\xFF", // never in UTF-8
    };
    for (const char* row : rows) {
        std::string bytes;
        for (const char* at = row; *at; ++at)
            bytes += " " + std::to_string(static_cast<unsigned char>(*at));
        CAPTURE(bytes);
        for (const char* after : {"z", ""}) { // inside a text, and at its end
            const CodePoints decoded =
                CodePointsOf(UnicodeString::FromUtf8(std::string("a") + row + after));
            const CodePoints expected = Ascii(after);
            REQUIRE(decoded.size() >= 2 + expected.size());
            CHECK(decoded.front() == 'a');
            CHECK(CodePoints(decoded.end() - expected.size(), decoded.end()) == expected);
            const CodePoints replaced(decoded.begin() + 1, decoded.end() - expected.size());
            CHECK(replaced == CodePoints(replaced.size(), 0xFFFD));
        }
    }
}

TEST_CASE("8-bit ASCII text is the same under any default code page") {
    CHECK(UnicodeString("Have a coffee!") == UnicodeString(u"Have a coffee!"));
}

// Windows-1252, where a byte above 0x7F is a character of its own, unlike UTF-8.
const char* const Windows1252 = "caf\xE9 \x80";
const CodePoints Windows1252Decoded = {'c', 'a', 'f', 0xE9, ' ', 0x20AC};

#if defined(VCL_BACKEND_QT) || defined(VCL_BACKEND_HEADLESS)
TEST_CASE("8-bit text follows the locale's charset") {
    struct Row {
        const char* locale;
        const char* bytes;
        CodePoints expected;
    };
    const Row rows[] = {
        {"C", "Have a coffee!", Ascii("Have a coffee!")},
        {"C.UTF-8", "Have a coffee!", Ascii("Have a coffee!")},
        {"C.UTF-8", "caf\xC3\xA9", {'c', 'a', 'f', 0xE9}},
        {"C.UTF-8", "\xF0\x9F\x9A\x80", {0x1F680}}, // beyond the BMP: both halves of the pair
        {"C.UTF-8", "a\xFFz", {'a', 0xFFFD, 'z'}},  // an invalid byte
        {"C.UTF-8", "a\xC3", {'a', 0xFFFD}},        // a cut-off sequence
        {"C.UTF-8", "a\xC0\xAFz", {'a', 0xFFFD, 0xFFFD, 'z'}},             // overlong
        {"C.UTF-8", "a\xED\xA0\x80z", {'a', 0xFFFD, 0xFFFD, 0xFFFD, 'z'}}, // a surrogate
        {"C.UTF-8", "a\xF4\x90\x80\x80z", {'a', 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 'z'}}, // > U+10FFFF
        // made by the test's fixture, found through LOCPATH
        {"C.CP1252", "Have a coffee!", Ascii("Have a coffee!")},
        {"C.CP1252", Windows1252, Windows1252Decoded},
    };
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    for (const Row& row : rows) {
        const std::string locale = row.locale;
        CAPTURE(locale);
        REQUIRE(std::setlocale(LC_CTYPE, row.locale));
        const UnicodeString decoded(row.bytes);
        CHECK(CodePointsOf(decoded) == row.expected);
    }
    std::setlocale(LC_CTYPE, previous.c_str());
}
#endif

#if defined(VCL_BACKEND_WIN32)
TEST_CASE("8-bit text follows the system's code page") {
    REQUIRE(GetACP() == 1252); // as the test's Wine prefix is set
    CHECK(CodePointsOf(UnicodeString(Windows1252)) == Windows1252Decoded);
}
#endif
