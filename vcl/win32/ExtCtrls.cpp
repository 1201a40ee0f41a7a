#include "vcl/ExtCtrls.h"

#include "vcl/Events.h"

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
        vcl::RaiseEvent(timer->OnTimer, timer);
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

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    Update();
}

TTimer::~TTimer() {
    enabled_ = false;
    Update();
}

void TTimer::Update() {
    const auto id = reinterpret_cast<UINT_PTR>(this);
    if (enabled_ && interval_ > 0) {
        timer_ = SetTimer(TimerWindow(), id, static_cast<UINT>(interval_), nullptr);
        RunningTimers().insert(this);
    } else if (timer_) {
        KillTimer(TimerWindow(), id);
        RunningTimers().erase(this);
        timer_ = 0;
    }
}
