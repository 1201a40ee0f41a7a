// The headless backend: the contract of vcl/Platform.h in its smallest form, as SDL's "dummy"
// video driver is SDL's. Nothing is drawn and no input is read.
//
// - A window is a record in memory of what the core gave it: its text, parent, visibility,
//   place and size, font and colour (Headless.h: tests read it through WindowOf, tests/headless
//   checks what the core gives windows, whatever the backend). One window at a time has the
//   focus, at once: no form is ever inactive.
// - A label's caption and an edit box's line are measured in a fixed-pitch cell: each UTF-16
//   code unit half as wide as the font's character height, a line as high as it; the edit box
//   adds 8 pixels for its edge and margins, as on Windows.
// - A timer is a record of its interval and whether it runs. It never elapses: there is no
//   event loop. Run shows the main form and returns at once.
// - Errors go to standard error, after the application's title: the executable's name, without
//   its folder and extension.
// - Form definitions and icons are compiled into the program (vcl_add_form_definitions,
//   vcl_add_icon); nothing shows the icons. Text is decoded by the C library's iconv: 8-bit text
//   in the locale's charset, and UTF-8.

#include "vcl/Platform.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/headless/Headless.h"

#include <climits>
#include <cstdio>
#include <cuchar>
#include <cwchar>
#include <map>
#include <string>

namespace vcl::headless {

struct Timer {
    int interval = 0;
    bool running = false;
};

namespace {

Window* focused = nullptr;

std::map<std::string, std::string_view>& Resources() {
    static std::map<std::string, std::string_view> resources;
    return resources;
}

std::string& ProgramName() {
    static std::string name;
    return name;
}

int CharacterHeight(const Window& window) {
    return -window.font.Height;
}

// Text in the locale's charset, '?' for what it cannot encode.
std::string LocaleCharset(const UnicodeString& text) {
    std::string bytes;
    std::mbstate_t state{};
    char encoded[MB_LEN_MAX];
    for (int index = 0; index < text.Length(); ++index) {
        const std::size_t length = std::c16rtomb(encoded, text.c_str()[index], &state);
        if (length == static_cast<std::size_t>(-1)) {
            bytes.push_back('?');
            state = std::mbstate_t{};
        } else {
            bytes.append(encoded, length);
        }
    }
    return bytes;
}

} // namespace

void SetProgramName(const char* argument0) {
    ProgramName() = argument0;
}

void StoreResource(const char* path, std::string_view bytes) {
    Resources()[path] = bytes;
}

} // namespace vcl::headless

using vcl::headless::Timer;
using vcl::headless::Window;

namespace vcl::platform {

std::u16string DecodeDefaultCodePage(const char* text) {
    return core::DecodeLocaleCharset(text);
}

std::u16string DecodeUtf8(std::string_view text) {
    return core::DecodeCharset(text, "UTF-8");
}

std::optional<std::string> StoredFormDefinition(const std::string& resourceName) {
    const auto found = headless::Resources().find("forms/" + resourceName);
    if (found == headless::Resources().end())
        return std::nullopt;
    return std::string(found->second);
}

TWindowHandle NewButtonWindow(TButton& /*button*/, TComponent* /*owner*/) {
    return new Window;
}

TWindowHandle NewEditWindow(TEdit& /*edit*/, TComponent* /*owner*/) {
    return new Window;
}

TWindowHandle NewLabelWindow(TLabel& /*label*/, TComponent* /*owner*/) {
    return new Window;
}

void DestroyControlWindow(TWindowHandle window) {
    if (headless::focused == window)
        headless::focused = nullptr;
    delete window;
}

void SetWindowParent(TWindowHandle window, TWindowHandle parent, bool /*windowed*/) {
    window->parent = parent;
    window->visible = parent != nullptr;
}

void SetWindowBounds(TWindowHandle window, int left, int top, int width, int height) {
    window->left = left;
    window->top = top;
    window->width = width;
    window->height = height;
}

void SetWindowFont(TWindowHandle window, const TFont& font) {
    window->font = font;
}

void FocusWindow(TWindowHandle window) {
    headless::focused = window;
}

bool WindowFocused(TWindowHandle window) {
    return headless::focused == window;
}

UnicodeString WindowText(TWindowHandle window) {
    return window->text;
}

void ReplaceWindowText(TWindowHandle window, const UnicodeString& text) {
    window->text = text;
}

int EditNaturalHeight(TWindowHandle edit) {
    return headless::CharacterHeight(*edit) + 8;
}

Size LabelNaturalSize(TWindowHandle label) {
    const int height = headless::CharacterHeight(*label);
    return {label->text.Length() * height / 2, height};
}

TWindowHandle NewFormWindow(TForm& /*form*/) {
    return new Window;
}

void SetFormClientSize(TWindowHandle form, int width, int height) {
    form->width = width;
    form->height = height;
}

void SetFormColour(TWindowHandle form, TColor color) {
    form->colour = color;
}

void ShowForm(TWindowHandle form) {
    form->visible = true;
}

TTimerHandle NewTimer(TTimer& /*timer*/) {
    return new Timer;
}

TTimerHandle StartTimer(TTimer& timer, int milliseconds) {
    timer.Handle()->interval = milliseconds;
    timer.Handle()->running = true;
    return timer.Handle();
}

TTimerHandle StopTimer(TTimer& timer) {
    timer.Handle()->running = false;
    return timer.Handle();
}

void DestroyTimer(TTimer& timer) {
    delete timer.Handle();
}

// Nothing to keep.
struct ApplicationState {};

ApplicationState* InitializeApplication() {
    return new ApplicationState;
}

void FinishApplication(ApplicationState* state) {
    delete state;
}

void RunEventLoop(const TApplication& application) {
    application.MainForm()->Show();
}

void ShowError(const UnicodeString& title, const UnicodeString& message) {
    std::fprintf(stderr, "%s: %s\n", headless::LocaleCharset(title).c_str(),
                 headless::LocaleCharset(message).c_str());
}

UnicodeString ApplicationTitle() {
    std::string name = headless::ProgramName();
    name.erase(0, name.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return UnicodeString(name.c_str());
}

} // namespace vcl::platform
