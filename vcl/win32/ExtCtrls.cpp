#include "vcl/Platform.h"

#include "vcl/ExtCtrls.h"

#include <windows.h>

#include <set>

namespace {

// The timers that are running; a tick queued before its timer stopped finds none.
std::set<TTimer*>& RunningTimers() {
    static std::set<TTimer*> timers;
    return timers;
}

LRESULT CALLBACK TimerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER)
        return DefWindowProcW(window, message, wParam, lParam);
    auto* timer = reinterpret_cast<TTimer*>(wParam);
    if (RunningTimers().count(timer))
        vcl::core::TimerElapsed(*timer);
    return 0;
}

// A message-only window whose WM_TIMER messages, delivered through the message loop, carry
// the timer's address as its id.
HWND TimerWindow() {
    static const HWND window = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = TimerWindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TTimerWindow";
        RegisterClassExW(&windowClass);
        return CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                               nullptr, windowClass.hInstance, nullptr);
    }();
    return window;
}

} // namespace

namespace vcl::platform {

// A Windows timer exists only while it runs: its handle is SetTimer's answer, 0 while stopped.
TTimerHandle NewTimer(TTimer& /*timer*/) {
    return 0;
}

TTimerHandle StartTimer(TTimer& timer, int milliseconds) {
    const auto id = reinterpret_cast<UINT_PTR>(&timer);
    const UINT_PTR handle = SetTimer(TimerWindow(), id, static_cast<UINT>(milliseconds), nullptr);
    RunningTimers().insert(&timer);
    return handle;
}

TTimerHandle StopTimer(TTimer& timer) {
    if (timer.Handle()) {
        KillTimer(TimerWindow(), reinterpret_cast<UINT_PTR>(&timer));
        RunningTimers().erase(&timer);
    }
    return 0;
}

void DestroyTimer(TTimer& timer) {
    StopTimer(timer);
}

} // namespace vcl::platform
