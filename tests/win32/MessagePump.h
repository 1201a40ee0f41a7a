#pragma once

// The thread's queue pumped as the application's event loop pumps it (vcl/win32/Application.cpp),
// for any of the application's forms, and keys queued as the keyboard queues them.
#include "vcl/Forms.h"

#include <doctest/doctest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

// How much longer than on a quiet machine to wait before calling something missing.
inline double Patience() {
    const char* patience = std::getenv("TEST_PATIENCE");
    return patience ? std::atof(patience) : 1.0;
}

// The window of the application's form that holds the window, or null.
inline HWND FormWindowHolding(HWND window) {
    const HWND root = GetAncestor(window, GA_ROOT);
    for (const TComponent* component : Application->Components()) {
        const auto* form = dynamic_cast<const TForm*>(component);
        if (form && form->Handle() == root)
            return root;
    }
    return nullptr;
}

// Delivers what is queued, each message to its form's dialog manager first (Tab, Enter, Escape).
inline void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        const HWND form = FormWindowHolding(message.hwnd);
        if (form && IsDialogMessageW(form, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Pumps until the condition holds; false if it has not within `seconds` (times the patience).
inline bool PumpUntil(const std::function<bool()>& condition, double seconds = 5) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds * Patience());
    for (;;) {
        Pump();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Lets whatever was queued happen, where nothing is awaited.
inline void PumpFor(double seconds) {
    PumpUntil([] { return false; }, seconds);
}

// A key pressed and released on the focused window, as the keyboard queues it.
inline void PressKey(UINT key) {
    const HWND focus = GetFocus();
    const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(focus, WM_KEYDOWN, key, 1 | scanCode);
    PostMessageW(focus, WM_KEYUP, key, 1 | scanCode | (1LL << 30) | (1LL << 31));
}

// Shows the form and makes it the active window; false if it has not become active.
inline bool ShowActive(TForm& form) {
    form.Show();
    SetForegroundWindow(form.Handle());
    return PumpUntil([&form] { return GetActiveWindow() == form.Handle(); }, 10);
}

inline void Focus(TWinControl& control) {
    control.SetFocus();
    REQUIRE(PumpUntil([&control] { return control.Focused(); }));
}
