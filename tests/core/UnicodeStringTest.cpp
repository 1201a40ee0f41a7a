#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include "CodePoints.h"

#include <clocale>
#include <string>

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

TEST_CASE("UTF-8 text decodes whole, invalid bytes as U+FFFD") {
    CHECK(CodePointsOf(UnicodeString::FromUtf8("caf\xC3\xA9 \xF0\x9F\x9A\x80")) ==
          CodePoints{'c', 'a', 'f', 0xE9, ' ', 0x1F680});
    CHECK(CodePointsOf(UnicodeString::FromUtf8("a\xFFz")) == CodePoints{'a', 0xFFFD, 'z'});
}

TEST_CASE("8-bit ASCII text is the same under any default code page") {
    CHECK(UnicodeString("Have a coffee!") == UnicodeString(u"Have a coffee!"));
}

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
    };
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    for (const Row& row : rows) {
        CAPTURE(row.locale);
        CAPTURE(row.bytes);
        REQUIRE(std::setlocale(LC_CTYPE, row.locale));
        const UnicodeString decoded(row.bytes);
        CHECK(CodePointsOf(decoded) == row.expected);
    }
    std::setlocale(LC_CTYPE, previous.c_str());
}
#endif
