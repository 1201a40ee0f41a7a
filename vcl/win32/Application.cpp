#include "vcl/Platform.h"

#include "vcl/Forms.h"
#include "vcl/win32/ShowCommand.h"
#include "vcl/win32/Text.h"

#include <commctrl.h>

#include <string>

using namespace vcl::win32;

namespace vcl::platform {

// Nothing to keep: InitializeApplication has registered the common controls' classes.
struct ApplicationState {};

ApplicationState* InitializeApplication() {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    return new ApplicationState;
}

void FinishApplication(ApplicationState* state) {
    delete state;
}

void RunEventLoop(const TApplication& application) {
    const HWND mainWindow = application.MainForm()->Handle();
    ShowWindow(mainWindow, StartupShowCommand());
    UpdateWindow(mainWindow);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab and Shift+Tab move the focus among the main form's controls.
        if (application.MainForm() && IsDialogMessageW(application.MainForm()->Handle(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

UnicodeString ApplicationTitle() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size())
        path.resize(path.size() * 2);
    path.resize(length);
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0)
        name.resize(dot);
    return ToUnicodeString(name.c_str(), static_cast<int>(name.size()));
}

void ShowError(const UnicodeString& title, const UnicodeString& message) {
    MessageBoxW(GetActiveWindow(), Wide(message), Wide(title), MB_ICONERROR | MB_OK);
}

} // namespace vcl::platform
