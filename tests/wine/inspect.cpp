// Reads the windows on the desktop from outside their process, the way screen readers and UI
// automation clients do: every visible top-level window with its class, title, process,
// placement and children, and where the keyboard focus is in each window's thread. Prints them
// as JSON, in UTF-8.
//   inspect.exe          the windows
//   inspect.exe --msaa   with each window's client as MSAA (oleacc) gives it to screen readers
#include <windows.h>

#include <oleacc.h>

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
// The text may change between asking its length and reading it (the button's timer): a read
// that filled the buffer is repeated while the window reports a longer text than was read.
// A window that does not answer within seconds reads as empty.
std::wstring Text(HWND window) {
    constexpr UINT Flags = SMTO_ABORTIFHUNG | SMTO_BLOCK;
    constexpr UINT Timeout = 5000;
    const auto length = [&] {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, Flags, Timeout, &answer);
        return static_cast<std::size_t>(answer);
    };
    std::wstring text;
    for (std::size_t asked = length();;) {
        text.assign(asked + 1, L'\0');
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                            Flags, Timeout, &copied);
        text.resize(static_cast<std::size_t>(copied));
        if (copied < asked)
            return text;
        const std::size_t now = length();
        if (now <= copied)
            return text;
        asked = now;
    }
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

std::string Utf8(BSTR text) {
    return text ? Utf8(std::wstring(text, SysStringLen(text))) : std::string();
}

VARIANT Self() {
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// A string property of an accessible object, or null where it has none.
Json AccessibleText(IAccessible* object,
                    HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR text = nullptr;
    if ((object->*get)(Self(), &text) != S_OK)
        return nullptr;
    Json json = Utf8(text);
    SysFreeString(text);
    return json;
}

Json AccessibleRole(IAccessible* object) {
    VARIANT role;
    VariantInit(&role);
    if (object->get_accRole(Self(), &role) != S_OK || role.vt != VT_I4)
        return nullptr;
    wchar_t text[128];
    const UINT length = GetRoleTextW(static_cast<DWORD>(role.lVal), text, 128);
    return Utf8(std::wstring(text, length));
}

// Name, role and value, and the window class the object belongs to.
Json DescribeAccessible(IAccessible* object) {
    HWND window = nullptr;
    WindowFromAccessibleObject(object, &window);
    return {{"class", Utf8(ClassName(window))},
            {"name", AccessibleText(object, &IAccessible::get_accName)},
            {"role", AccessibleRole(object)},
            {"value", AccessibleText(object, &IAccessible::get_accValue)}};
}

// A window's client object: the control itself, where the window's own object stands for its
// frame. (__uuidof, for MinGW-w64 10's liboleacc.a exports a symbol IID_IAccessible that is
// not the GUID, and it comes first at link time.)
IAccessible* ClientObject(HWND window) {
    IAccessible* client = nullptr;
    if (AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&client)) != S_OK)
        return nullptr;
    return client;
}

// The control behind one of the client's children (the child windows' objects) or its focus;
// null for an element without an object of its own.
Json DescribeChild(const VARIANT& child) {
    HWND window = nullptr;
    if (child.vt != VT_DISPATCH || !child.pdispVal)
        return nullptr;
    IAccessible* object = nullptr;
    if (child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object)) !=
        S_OK)
        return nullptr;
    WindowFromAccessibleObject(object, &window);
    object->Release();
    IAccessible* client = ClientObject(window);
    if (!client)
        return nullptr;
    Json json = DescribeAccessible(client);
    client->Release();
    return json;
}

// The window's client area as a screen reader gets it: its name and role, the object that has
// the focus, and its children in their order.
Json DescribeClient(HWND window) {
    IAccessible* client = ClientObject(window);
    if (!client)
        return nullptr;
    Json json = DescribeAccessible(client);
    VARIANT focus;
    VariantInit(&focus);
    json["focus"] = nullptr;
    if (client->get_accFocus(&focus) == S_OK) {
        if (focus.vt == VT_I4 && focus.lVal == CHILDID_SELF)
            json["focus"] = "self";
        else
            json["focus"] = DescribeChild(focus);
    }
    VariantClear(&focus);
    long count = 0;
    client->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long obtained = 0;
    AccessibleChildren(client, 0, count, children.data(), &obtained);
    json["children"] = Json::array();
    for (long i = 0; i < obtained; ++i) {
        json["children"].push_back(DescribeChild(children[static_cast<std::size_t>(i)]));
        VariantClear(&children[static_cast<std::size_t>(i)]);
    }
    client->Release();
    return json;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const bool accessible = argc > 1 && std::wstring(argv[1]) == L"--msaa";
    if (accessible)
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Places and sizes in physical pixels: for a caller that is not DPI aware, Windows (and Wine
    // 10) scales them to 96 dpi.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    std::vector<HWND> windows;
    EnumWindows(AddTopLevel, reinterpret_cast<LPARAM>(&windows));
    Json json = Json::array();
    for (const HWND window : windows) {
        json.push_back(DescribeTopLevel(window));
        if (accessible)
            json.back()["accessible"] = DescribeClient(window);
    }
    const std::string text = json.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
