#pragma once

#include "vcl/System.h"

// The system colours a form definition may name; each platform draws them in its own theme.
enum TColor { clBtnFace, clBtnText, clWindow, clWindowText };

struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

struct TFont {
    UnicodeString Name = u"Tahoma";
    // Negative: the height of the characters in pixels at 96 dpi, without internal leading.
    int Height = -11;
    TColor Color = clWindowText;
    TFontStyles Style;
};
