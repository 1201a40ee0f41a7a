#pragma once

// The contract between the portable core of the layer and its backends.
//
// A new backend defines every function below in vcl::platform; nothing else of the core. The
// core's classes (TControl, TButton, TForm, TApplication, TTimer, ...) are defined by the core
// alone, which calls these functions; a backend reads the classes' public members, and tells
// the core what happened on its side only through vcl::core, at the end of this header. Its own
// code lives in a namespace of its own (vcl::qt, vcl::win32, vcl::headless). tests/contract
// checks both for every backend built. Beside these functions, a backend has its start-up code
// (its Startup.cpp, CMake's vcl_startup): the process's entry point, which creates Application
// and calls ProgramMain (vcl/Startup.h), and the CMake functions vcl/CMakeLists.txt names.
//
// Places and sizes are in pixels at 96 dpi; each backend scales them to the screen's density.

#include "vcl/Graphics.h"
#include "vcl/Handles.h"
#include "vcl/System.h"

#include <optional>
#include <string>
#include <string_view>

class TApplication;
class TButton;
class TButtonControl;
class TComponent;
class TEdit;
class TForm;
class TLabel;
class TTimer;

namespace vcl::platform {

// ---- Text and stored form definitions ----

// 8-bit text decoded through the system's default code page, as UTF-16.
std::u16string DecodeDefaultCodePage(const char* text);

// UTF-8 decoded to UTF-16; invalid sequences become U+FFFD.
std::u16string DecodeUtf8(std::string_view text);

// The bytes of the form definition stored among the program's resources under that name, or
// nothing where there is none.
std::optional<std::string> StoredFormDefinition(const std::string& resourceName);

// ---- A control's window ----

// The window of a new control, hidden, at no place and of no size. The control's own
// constructor asks for it: the backend may keep the control to report the window's events
// through vcl::core, and reads nothing of it before the constructor has returned. The owner is
// the component that will destroy the control.
TWindowHandle NewButtonWindow(TButton& button, TComponent* owner);
TWindowHandle NewEditWindow(TEdit& edit, TComponent* owner);
TWindowHandle NewLabelWindow(TLabel& label, TComponent* owner);

// Destroys a control's or a form's window, once the windows of the controls it owns are gone.
void DestroyControlWindow(TWindowHandle window);

// Puts the window inside its parent's and shows it, or, where parent is null, takes it out of
// every other window and hides it. A windowed control (one that takes the focus) takes its place
// among its parent's windowed controls in the order they joined.
void SetWindowParent(TWindowHandle window, TWindowHandle parent, bool windowed);

// Places the window in its parent's client area.
void SetWindowBounds(TWindowHandle window, int left, int top, int width, int height);

// Draws the window's text in the font, in the font's colour.
void SetWindowFont(TWindowHandle window, const TFont& font);

// Gives the window the keyboard focus; in a form that is not active, the window gets it when
// the form becomes active.
void FocusWindow(TWindowHandle window);
bool WindowFocused(TWindowHandle window);

// The text of any window that has one: a form's title, a button's or a label's caption, an edit
// box's text. Replacing an edit box's text shows the new text's beginning.
UnicodeString WindowText(TWindowHandle window);
void ReplaceWindowText(TWindowHandle window, const UnicodeString& text);

// ---- Edit boxes and labels ----

// The height that fits a line of text in the edit box's font, with its edge and margins.
int EditNaturalHeight(TWindowHandle edit);

struct Size {
    int Width = 0;
    int Height = 0;
};

// The size of the label's caption in its font.
Size LabelNaturalSize(TWindowHandle label);

// ---- A form's window ----

// The top-level window of a new form, hidden. The form's constructor asks for it, before it
// reads the form's definition; the backend reports the paints of the form's own surface (outside
// its windowed controls) through vcl::core::SurfacePainted.
TWindowHandle NewFormWindow(TForm& form);

// Sizes the window so that its client area is width × height.
void SetFormClientSize(TWindowHandle form, int width, int height);
// Paints the form's surface in the system colour.
void SetFormColour(TWindowHandle form, TColor color);
void ShowForm(TWindowHandle form);

// ---- Timers ----

// The timer behind a new TTimer, stopped; its elapsed intervals are reported through
// vcl::core::TimerElapsed, through the event loop.
TTimerHandle NewTimer(TTimer& timer);
// Start and stop return what the timer's Handle() is from then on.
TTimerHandle StartTimer(TTimer& timer, int milliseconds);
TTimerHandle StopTimer(TTimer& timer);
void DestroyTimer(TTimer& timer);

// ---- The application ----

// The backend's own state of the application, from InitializeApplication to
// FinishApplication.
struct ApplicationState;

// Sets up the platform's side of the application: the window icon, the orderly close on a
// termination request. Raises an Exception where no window can be shown.
ApplicationState* InitializeApplication();
// Once every form is gone; state may be null where the application was never initialised.
void FinishApplication(ApplicationState* state);

// Shows the application's main form, in the show state the process was started with, and runs
// the event loop until the main form is closed.
void RunEventLoop(const TApplication& application);

// Reports an error in a modal error box, or on standard error where no box can be shown.
void ShowError(const UnicodeString& title, const UnicodeString& message);

// The executable's name, without an extension.
UnicodeString ApplicationTitle();

} // namespace vcl::platform

namespace vcl::core {

// ==== What the core offers a backend (defined by the core) ====

// A click with the mouse, Space or Enter on a button or another button-like control (after
// the control changed its own state, as a check box toggles): raises its OnClick.
void ButtonClicked(TButtonControl& button);

// Part of the form's own surface, outside its windowed controls, was painted: raises OnPaint.
void SurfacePainted(TForm& form);

// The form's window moved to a screen of another density: every control of the form takes its
// font and its place again, at the new density.
void DensityChanged(TForm& form);

// The timer's interval elapsed: raises its OnTimer.
void TimerElapsed(TTimer& timer);

// Text in a charset, by iconv's name for it, decoded through the C library's iconv (not built
// for Windows): each byte that begins no valid sequence becomes U+FFFD.
std::u16string DecodeCharset(std::string_view text, const char* charset);
// Text in the current locale's charset, for a backend whose system's default code page is that
// charset.
std::u16string DecodeLocaleCharset(std::string_view text);

} // namespace vcl::core
