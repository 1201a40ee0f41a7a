#pragma once

#include "vcl/System.h"

// The texts the main window shows. Each is created before the entry function runs and released,
// in reverse order, after it has returned.
extern const UnicodeString HolidayChinese;
extern const UnicodeString HolidayEnglish;
extern const UnicodeString HolidayRussian;
extern const UnicodeString PlanetRow;
extern const UnicodeString ArrowRow;
extern const UnicodeString CircledDigitRow;

// The three holiday wishes joined, built afresh on every call.
UnicodeString HolidayGreeting();
