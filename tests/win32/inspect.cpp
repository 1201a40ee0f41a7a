// Reads the windows on the desktop from outside their process, the way screen readers and UI
// automation clients do: every visible top-level window with its class, title, process,
// placement and children, and where the keyboard focus is in each window's thread. Prints them
// as JSON, in UTF-8.
#include <windows.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using Json = nlohmann::json;

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length,
                        nullptr, nullptr);
    return utf8;
}

// Another process's window text, whole: WM_GETTEXT, as accessibility clients read edit boxes.
// A window that does not answer within seconds reads as empty.
std::wstring Text(HWND window) {
    constexpr UINT Flags = SMTO_ABORTIFHUNG | SMTO_BLOCK;
    constexpr UINT Timeout = 5000;
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, Flags, Timeout, &length);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        Flags, Timeout, &copied);
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::wstring ClassName(HWND window) {
    wchar_t name[256];
    const int length = GetClassNameW(window, name, 256);
    return std::wstring(name, static_cast<std::size_t>(length));
}

std::uintptr_t Handle(HWND window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

// [left, top, width, height]
Json Rect(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The window's place in its parent's client area, or on the screen for a top-level window.
RECT PlaceInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    if (const HWND parent = GetAncestor(window, GA_PARENT); parent && parent != GetDesktopWindow())
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

Json Describe(HWND window) {
    return {{"handle", Handle(window)},
            {"class", Utf8(ClassName(window))},
            {"text", Utf8(Text(window))},
            {"rect", Rect(PlaceInParent(window))},
            {"visible", IsWindowVisible(window) != FALSE},
            {"tabstop", (GetWindowLongW(window, GWL_STYLE) & WS_TABSTOP) != 0}};
}

BOOL CALLBACK AddChild(HWND child, LPARAM children) {
    reinterpret_cast<std::vector<HWND>*>(children)->push_back(child);
    return TRUE;
}

BOOL CALLBACK AddTopLevel(HWND window, LPARAM windows) {
    if (IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

Json DescribeTopLevel(HWND window) {
    Json json = Describe(window);
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(thread, &gui);
    RECT client;
    GetClientRect(window, &client);
    // The client area on the screen: [left, top, width, height].
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    json["pid"] = process;
    json["client"] = Rect(client);
    json["iconic"] = IsIconic(window) != FALSE;
    json["focus"] = Handle(gui.hwndFocus);
    json["active"] = Handle(gui.hwndActive);
    std::vector<HWND> children;
    EnumChildWindows(window, AddChild, reinterpret_cast<LPARAM>(&children));
    json["children"] = Json::array();
    for (const HWND child : children)
        json["children"].push_back(Describe(child));
    return json;
}

} // namespace

int wmain() {
    // Places and sizes in physical pixels: for a caller that is not DPI aware, Windows (and Wine
    // 10) scales them to 96 dpi.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    std::vector<HWND> windows;
    EnumWindows(AddTopLevel, reinterpret_cast<LPARAM>(&windows));
    Json json = Json::array();
    for (const HWND window : windows)
        json.push_back(DescribeTopLevel(window));
    const std::string text = json.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
