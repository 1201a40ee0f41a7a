#pragma once

// The edit box as its fuzzer starts each input: for the fuzzer, and for the test that proves
// its inputs reach the layout.
#include "EditScript.h"

#include "vcl/qt/lineedit/LineEdit.h"

// The longest text an input sets, pastes or starts with: past the 4096 units at which
// QTextEngine ends an item, and twenty of the box's pieces. Twice as long, the slowest inputs
// (long lines laid out whole, a fresh layout at each comparison) take twice as long, and they
// are most of a run's time.
constexpr int LongestFuzzedText = 5000;

// A new edit box in `window` (shown and active), as the script starts: its width, the tests'
// font, its text, the cursor at the start, the focus.
vcl::qt::LineEdit* NewFuzzedBox(const EditScript& script, QWidget* window);

// "a text of 400 units, 353 px wide, Key End, Type 0061": the start and the first `actions`.
QString Described(const EditScript& script, qsizetype actions);
