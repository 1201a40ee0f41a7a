#include "vcl/Forms.h"

#include "vcl/win32/ShowCommand.h"
#include "vcl/win32/Text.h"

#include <commctrl.h>

#include <string>

using namespace vcl::win32;

// Set up once Initialize has run.
struct TApplication::TPlatform {};

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
    DestroyComponents();
}

void TApplication::Initialize() {
    if (platform_)
        return;
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    platform_ = std::make_unique<TPlatform>();
}

void TApplication::Run() {
    if (!mainForm_)
        return;
    const HWND mainWindow = mainForm_->Handle();
    ShowWindow(mainWindow, StartupShowCommand());
    UpdateWindow(mainWindow);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab and Shift+Tab move the focus among the main form's controls.
        if (mainForm_ && IsDialogMessageW(mainForm_->Handle(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

UnicodeString TApplication::Title() const {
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

void TApplication::ShowException(const Exception* E) {
    MessageBoxW(GetActiveWindow(), Wide(E->Message), Wide(Title()), MB_ICONERROR | MB_OK);
}
