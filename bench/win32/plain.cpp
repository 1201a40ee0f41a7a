// The main window as one would write it straight in the Windows API: a window of the same client
// size with a BUTTON, an EDIT and a STATIC, the same texts, fonts (Tahoma at the same heights)
// and places, the same five-second caption timer; no component layer, no stored definition.
#include <windows.h>

namespace {

constexpr UINT_PTR CaptionTimer = 1;
const wchar_t Greeting[] =
    L"\U0001F680 \u8282\u65E5\u5FEB\u4E50\uFF01  Happy holiday!  "
    L"\u0425\u043E\u0440\u043E\u0448\u0435\u0433\u043E \u043F\u0440\u0430\u0437\u0434\u043D\u0438"
    L"\u043A\u0430! \U0001F320";
const wchar_t Planets[] = L"  \U0001F680  \u263F \u2640 \u2641 \u2642 \u2604 \u2643 \u2644 \u2645 "
                          L"\u2646 \u2647  \U0001F320";
const wchar_t Digits[] = L"  \u2776 \u2777 \u2778 \u2779 \u277A \u277B \u277C \u277D \u277E \u277F";

HWND button;
int ticks;

HFONT Tahoma(int height) {
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
}

HWND Control(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style,
             DWORD extendedStyle, int x, int y, int width, int height, int fontHeight) {
    const HWND control =
        CreateWindowExW(extendedStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y,
                        width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Tahoma(fontHeight)), FALSE);
    return control;
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        SetWindowTextW(button, ticks++ % 2 == 0 ? Greeting : L"Have a coffee!");
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"PlainWindow";
    RegisterClassExW(&windowClass);

    RECT frame{0, 0, 579, 221};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    const HWND window =
        CreateWindowExW(0, windowClass.lpszClassName, L"\u2764 Some Unicode Examples \u2764",
                        WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    Control(window, L"STATIC", Digits, SS_LEFT | SS_NOPREFIX, 0, 72, 144, 500, 48, -40);
    const HWND edit = Control(window, L"EDIT", Planets, WS_TABSTOP | ES_AUTOHSCROLL,
                              WS_EX_CLIENTEDGE, 120, 96, 353, 41, -27);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    button =
        Control(window, L"BUTTON", Greeting, WS_TABSTOP | BS_PUSHBUTTON, 0, 24, 32, 529, 41, -19);
    SetTimer(window, CaptionTimer, 5000, nullptr);
    ShowWindow(window, show);
    SetFocus(button);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}
