#pragma once

// What a control's window and a timer are in the backend the layer was built with (CMake's
// VCL_BACKEND), named without including the toolkit's headers.
#if defined(VCL_BACKEND_WIN32)
#include <cstdint>
struct HWND__;
using TWindowHandle = HWND__*;
using TTimerHandle = std::uintptr_t; // the timer's id, 0 while it is stopped
#elif defined(VCL_BACKEND_QT)
class QTimer;
class QWidget;
using TWindowHandle = QWidget*;
using TTimerHandle = QTimer*;
#elif defined(VCL_BACKEND_HEADLESS) // records in memory
namespace vcl::headless {
struct Timer;
struct Window;
} // namespace vcl::headless
using TWindowHandle = vcl::headless::Window*;
using TTimerHandle = vcl::headless::Timer*;
#else
#error "no backend: CMake's VCL_BACKEND defines VCL_BACKEND_QT, _WIN32 or _HEADLESS"
#endif
