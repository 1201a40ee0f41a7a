#include "mainwindow/GreetingTexts.h"

// Every space counts: the rows are spaced and indented exactly as shown.
const UnicodeString HolidayChinese = u"🚀 节日快乐！ ";
const UnicodeString HolidayEnglish = u" Happy holiday! ";
const UnicodeString HolidayRussian = u" Хорошего праздника! 🌠";
const UnicodeString PlanetRow = u"  🚀  ☿ ♀ ♁ ♂ ☄ ♃ ♄ ♅ ♆ ♇  🌠";
const UnicodeString ArrowRow = u"        ⭆ ⭆ ⭆ ⛾ ⭅ ⭅ ⭅";
const UnicodeString CircledDigitRow = u"  ❶ ❷ ❸ ❹ ❺ ❻ ❼ ❽ ❾ ❿";

UnicodeString HolidayGreeting() {
    return HolidayChinese + HolidayEnglish + HolidayRussian;
}
