#include "vcl/Platform.h"

#include "vcl/Forms.h"
#include "vcl/win32/ControlWindows.h"
#include "vcl/win32/Graphics.h"

using namespace vcl::win32;

namespace {

constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD FormExtendedStyle = 0;

} // namespace

namespace vcl::win32 {

// The window procedure of forms: raises OnPaint when Windows paints the form's own surface,
// hands its controls' notifications back to them, keeps the focused control across deactivation,
// and follows the screen density.
class FormWindow {
  public:
    static const wchar_t* ClassName() {
        static const wchar_t* const name = [] {
            const HINSTANCE instance = GetModuleHandleW(nullptr);
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.style = CS_HREDRAW | CS_VREDRAW;
            windowClass.lpfnWndProc = Procedure;
            windowClass.hInstance = instance;
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            windowClass.hIcon = static_cast<HICON>(
                LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                           GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
            windowClass.hIconSm = static_cast<HICON>(
                LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                           GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
            windowClass.lpszClassName = L"TForm";
            RegisterClassExW(&windowClass);
            return windowClass.lpszClassName;
        }();
        return name;
    }

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* form = static_cast<TForm*>(ControlOf(window));
        if (!form)
            return DefWindowProcW(window, message, wParam, lParam);
        try {
            return Handle(*form, window, message, wParam, lParam);
        } catch (...) { // nothing unwinds through Windows
            Application->HandleException(form);
            return 0;
        }
    }

    static LRESULT Handle(TForm& form, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint); // validates the region, or the paints never stop
            EndPaint(window, &paint);
            if (!IsRectEmpty(&paint.rcPaint))
                core::SurfacePainted(form);
            return 0;
        }
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client,
                     GetSysColorBrush(SystemColorIndex(form.Color())));
            return 1;
        }
        case WM_COMMAND:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            // Each control answers for its own window.
            if (const auto child = reinterpret_cast<HWND>(lParam);
                child && GetParent(child) == window && ControlOf(child))
                return ReflectToControl(child, message, wParam, lParam);
            break;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus && IsChild(window, focus))
                    SetPropW(window, FocusProperty, focus);
                return 0;
            }
            if (auto focus = static_cast<HWND>(GetPropW(window, FocusProperty));
                focus && IsWindow(focus)) {
                SetFocus(focus);
                return 0;
            }
            if (const HWND first = GetNextDlgTabItem(window, nullptr, FALSE)) {
                SetFocus(first);
                return 0;
            }
            break;
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            core::DensityChanged(form);
            return 0;
        }
        case WM_DESTROY:
            if (&form == Application->MainForm())
                PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            RemovePropW(window, FocusProperty);
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

} // namespace vcl::win32

namespace vcl::platform {

TWindowHandle NewFormWindow(TForm& form) {
    const HWND window = CreateWindowExW(FormExtendedStyle, FormWindow::ClassName(), L"", FormStyle,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // From here on the window procedure serves the form; nothing reaches it before the form's
    // constructor reads the definition.
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(static_cast<TControl*>(&form)));
    return window;
}

void SetFormClientSize(TWindowHandle form, int width, int height) {
    const UINT dpi = WindowDpi(form);
    RECT frame{0, 0, Scaled(width, dpi), Scaled(height, dpi)};
    AdjustWindowRectExForDpi(&frame, FormStyle, FALSE, FormExtendedStyle, dpi);
    SetWindowPos(form, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetFormColour(TWindowHandle form, TColor /*color*/) {
    InvalidateRect(form, nullptr, TRUE); // the form's window erases in the form's Color()
}

void ShowForm(TWindowHandle form) {
    ShowWindow(form, SW_SHOW);
}

} // namespace vcl::platform
