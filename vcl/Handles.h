#pragma once

// What a control's window and a timer are on the platform the layer was built for, named without
// including the platform's headers.
#if defined(_WIN32)
#include <cstdint>
struct HWND__;
using TWindowHandle = HWND__*;
using TTimerHandle = std::uintptr_t; // the timer's id, 0 while it is stopped
#else
class QTimer;
class QWidget;
using TWindowHandle = QWidget*;
using TTimerHandle = QTimer*;
#endif
