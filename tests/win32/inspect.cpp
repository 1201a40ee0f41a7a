// Reads the windows on the desktop as UI automation does, from outside their process: every
// visible top-level window with its class, title, process, placement and children, and where
// the keyboard focus is in each window's thread. Prints them as JSON, in UTF-8.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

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

std::string Quoted(const std::wstring& text) {
    std::string quoted = "\"";
    for (const char c : Utf8(text)) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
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

std::string Handle(HWND window) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

std::string Rect(const RECT& rect) {
    return "[" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
           std::to_string(rect.right - rect.left) + ", " + std::to_string(rect.bottom - rect.top) +
           "]";
}

// The window's place in its parent's client area, or on the screen for a top-level window.
RECT PlaceInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    if (const HWND parent = GetAncestor(window, GA_PARENT); parent && parent != GetDesktopWindow())
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string Describe(HWND window) {
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    return "{\"handle\": " + Handle(window) + ", \"class\": " + Quoted(ClassName(window)) +
           ", \"text\": " + Quoted(Text(window)) + ", \"rect\": " + Rect(PlaceInParent(window)) +
           ", \"visible\": " + (IsWindowVisible(window) ? "true" : "false") +
           ", \"tabstop\": " + ((style & WS_TABSTOP) ? "true" : "false");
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

std::string DescribeTopLevel(HWND window) {
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(thread, &gui);
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::string json = Describe(window) + ", \"pid\": " + std::to_string(process) +
                       ", \"client\": [" + std::to_string(origin.x) + ", " +
                       std::to_string(origin.y) + ", " + std::to_string(client.right) + ", " +
                       std::to_string(client.bottom) +
                       "], \"iconic\": " + (IsIconic(window) ? "true" : "false") +
                       ", \"focus\": " + Handle(gui.hwndFocus) +
                       ", \"active\": " + Handle(gui.hwndActive) + ", \"children\": [";
    std::vector<HWND> children;
    EnumChildWindows(window, AddChild, reinterpret_cast<LPARAM>(&children));
    for (std::size_t i = 0; i < children.size(); ++i)
        json += (i ? ", " : "") + Describe(children[i]) + "}";
    return json + "]}";
}

} // namespace

int wmain() {
    std::vector<HWND> windows;
    EnumWindows(AddTopLevel, reinterpret_cast<LPARAM>(&windows));
    std::string json = "[";
    for (std::size_t i = 0; i < windows.size(); ++i)
        json += (i ? ",\n " : "") + DescribeTopLevel(windows[i]);
    json += "]\n";
    std::fwrite(json.data(), 1, json.size(), stdout);
    return 0;
}
