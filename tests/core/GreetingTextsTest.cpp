#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include "mainwindow/GreetingTexts.h"
#include "CodePoints.h"

TEST_CASE("every text is exact, code point by code point") {
    struct Row {
        const char* name;
        const UnicodeString& text;
        CodePoints codePoints;
        int codeUnits;
    };
    const Row rows[] = {
        {"HolidayChinese",
         HolidayChinese,
         {0x1F680, 0x20, 0x8282, 0x65E5, 0x5FEB, 0x4E50, 0xFF01, 0x20},
         9},
        {"HolidayEnglish", HolidayEnglish,
         CodePoints{0x20} + Ascii("Happy holiday!") + CodePoints{0x20}, 16},
        {"HolidayRussian",
         HolidayRussian,
         {0x20,  0x425, 0x43E, 0x440, 0x43E, 0x448, 0x435, 0x433, 0x43E, 0x20, 0x43F,
          0x440, 0x430, 0x437, 0x434, 0x43D, 0x438, 0x43A, 0x430, 0x21,  0x20, 0x1F320},
         23},
        {"PlanetRow",
         PlanetRow,
         {0x20,   0x20,   0x1F680, 0x20,   0x20,   0x263F, 0x20,   0x2640, 0x20,
          0x2641, 0x20,   0x2642,  0x20,   0x2604, 0x20,   0x2643, 0x20,   0x2644,
          0x20,   0x2645, 0x20,    0x2646, 0x20,   0x2647, 0x20,   0x20,   0x1F320},
         29},
        {"ArrowRow", ArrowRow,
         CodePoints(8, 0x20) + CodePoints{0x2B46, 0x20, 0x2B46, 0x20, 0x2B46, 0x20, 0x26FE, 0x20,
                                          0x2B45, 0x20, 0x2B45, 0x20, 0x2B45},
         21},
        {"CircledDigitRow",
         CircledDigitRow,
         {0x20, 0x20,   0x2776, 0x20,   0x2777, 0x20,   0x2778, 0x20,   0x2779, 0x20,  0x277A,
          0x20, 0x277B, 0x20,   0x277C, 0x20,   0x277D, 0x20,   0x277E, 0x20,   0x277F},
         21},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        CHECK(CodePointsOf(row.text) == row.codePoints);
        CHECK(row.text.Length() == row.codeUnits);
    }
}

TEST_CASE("the greeting is built afresh, equal every time") {
    const UnicodeString first = HolidayGreeting();
    const UnicodeString second = HolidayGreeting();
    CHECK(first == second);
    CHECK(first.c_str() != second.c_str()); // not a kept value
    CHECK(first.Length() == 48);
    CHECK(CodePointsOf(first).size() == 46);
    CHECK(CodePointsOf(first) == CodePointsOf(HolidayChinese) + CodePointsOf(HolidayEnglish) +
                                     CodePointsOf(HolidayRussian));
    const char16_t* units = first.c_str();
    CHECK(units[0] == u'\xD83D');
    CHECK(units[1] == u'\xDE80');
    CHECK(units[46] == u'\xD83C');
    CHECK(units[47] == u'\xDF20');
}
