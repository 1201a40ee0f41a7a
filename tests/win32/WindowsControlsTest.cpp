// The main window on real Windows controls, in process: what a click, a key, a tick and a paint
// do, and the colours each control asks its form for. The messages are those Windows sends;
// the queue is pumped as the application's event loop pumps it (vcl/win32/Application.cpp).
#include "../core/CodePoints.h"
#include "MessagePump.h"
#include "mainwindow/GreetingTexts.h"
#include "mainwindow/Unit1.h"

#include <doctest/doctest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The main window, created, shown and made active by the first test case that needs it.
void ShowMainWindow() {
    static const bool active = [] {
        Application->CreateForm(&Form1);
        return ShowActive(*Form1);
    }();
    REQUIRE(active);
}

} // namespace

TEST_CASE("a click, Space and Enter on the button write the arrow row, Escape nothing") {
    ShowMainWindow();
    const struct {
        std::string how; // a char* would be shown as its address
        std::function<void()> act;
        bool clicks;
    } gestures[] = {
        {"BM_CLICK (the mouse)", [] { SendMessageW(Form1->Button1->Handle(), BM_CLICK, 0, 0); },
         true},
        {"Space", [] { PressKey(VK_SPACE); }, true},
        {"Enter", [] { PressKey(VK_RETURN); }, true},
        {"Escape", [] { PressKey(VK_ESCAPE); }, false},
    };
    Form1->Timer2->SetEnabled(false); // no tick turns the caption meanwhile
    for (const auto& gesture : gestures) {
        INFO(gesture.how);
        Form1->Edit1->SetText(u"typing");
        Focus(*Form1->Button1);
        const UnicodeString caption = Form1->Button1->Caption();
        gesture.act();
        if (gesture.clicks) {
            CHECK(PumpUntil([] { return Form1->Edit1->Text() == ArrowRow; }));
        } else {
            PumpFor(0.5);
            CHECK(Form1->Edit1->Text() == UnicodeString(u"typing"));
        }
        CHECK(Form1->Button1->Caption() == caption);
        CHECK(Form1->Button1->Focused());
    }
    Form1->Timer2->SetEnabled(true);
}

// The system's edit control does it itself.
TEST_CASE("a new text in the edit box shows its beginning") {
    ShowMainWindow();
    Focus(*Form1->Edit1);
    Form1->Edit1->SetText(UnicodeString(std::u16string(500, u'x').c_str()));
    SendMessageW(Form1->Edit1->Handle(), EM_SETSEL, 500, 500); // the caret at the end
    Form1->Edit1->SetText(PlanetRow);
    DWORD start = 1, end = 1;
    SendMessageW(Form1->Edit1->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    CHECK(start == 0);
    CHECK(end == 0);
    CHECK(SendMessageW(Form1->Edit1->Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(4, 4)) == 0);
}

// The system's edit control keeps its selection when SetFocus gives it the focus (the dialog
// manager's Tab would select it all); the form takes up focus given while it was inactive as
// it is activated again.
TEST_CASE("focus given from code keeps the edit box's caret and selects nothing") {
    ShowMainWindow();
    const HWND edit = Form1->Edit1->Handle();
    const struct {
        std::string when;
        bool formActive;
    } cases[] = {{"the form active", true}, {"taken up as the form is activated", false}};
    for (const auto& [when, formActive] : cases) {
        INFO(when);
        Form1->Edit1->SetText(u"abc");
        Focus(*Form1->Button1);
        SendMessageW(edit, EM_SETSEL, 1, 1);
        HWND other = nullptr;
        if (!formActive) {
            // Beside the form, not over it: a form uncovered repaints, and its paint gives the
            // button the focus.
            RECT form{};
            GetWindowRect(Form1->Handle(), &form);
            other = CreateWindowExW(0, L"STATIC", L"another window",
                                    WS_OVERLAPPEDWINDOW | WS_VISIBLE, form.right + 8, form.top, 200,
                                    100, nullptr, nullptr, nullptr, nullptr);
            SetForegroundWindow(other);
            REQUIRE(PumpUntil([other] { return GetActiveWindow() == other; }));
        }
        Form1->Edit1->SetFocus();
        if (!formActive) {
            DestroyWindow(other); // which activates the form again
            REQUIRE(PumpUntil([] { return GetActiveWindow() == Form1->Handle(); }));
        }
        REQUIRE(PumpUntil([] { return Form1->Edit1->Focused(); }));
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        CHECK(start == 1);
        CHECK(end == 1);
        PressKey('X');
        CHECK(PumpUntil([] { return Form1->Edit1->Text() == UnicodeString(u"axbc"); }));
    }
}

// The label's pixels as its static draws them (WM_PRINTCLIENT), row by row, at the left of a
// bitmap `width` pixels wide.
std::vector<COLORREF> LabelDrawn(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    SendMessageW(Form1->Label1->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                 PRF_CLIENT | PRF_ERASEBKGND);
    GdiFlush();
    const auto* pixels = static_cast<const COLORREF*>(bits);
    std::vector<COLORREF> drawn(pixels, pixels + width * height);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return drawn;
}

// How far from the left the text's ink goes, on a background that reaches the right edge.
int InkRight(const std::vector<COLORREF>& drawn, int width, int height) {
    int right = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = right; x < width; ++x) {
            if (drawn[y * width + x] != drawn[y * width + width - 1])
                right = x + 1;
        }
    }
    return right;
}

int CharacterWidth(HWND window, wchar_t character) {
    const HDC dc = GetDC(window);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, &character, 1, &size);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return size.cx;
}

// The static draws its text as it is, ampersands and all (SS_NOPREFIX): a label sized to its
// caption must measure it so, or the caption is cut or wraps out of sight. (Each caption ends
// in a glyph whose ink stays within its advance; Tahoma's "t" goes a pixel past it.)
TEST_CASE("a label sized to a caption with ampersands shows all of it") {
    ShowMainWindow();
    const UnicodeString caption = Form1->Label1->Caption();
    const HWND label = Form1->Label1->Handle();
    const char16_t* const captions[] = {u"Salt & Pepper", u"&Pepper", u"Salt && Pepper", u"Salt &",
                                        u"&&&"};
    for (const char16_t* text : captions) {
        const UnicodeString shown = text;
        CAPTURE(shown);
        Form1->Label1->SetCaption(shown);
        RECT sized;
        GetClientRect(label, &sized);
        const int width = 2 * sized.right + 40, height = sized.bottom;
        const std::vector<COLORREF> asSized = LabelDrawn(width, height);
        SetWindowPos(label, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        const std::vector<COLORREF> whole = LabelDrawn(width, height);
        // The whole caption's ink ends within the label, in its last character.
        const int inkRight = InkRight(whole, width, height);
        CHECK(inkRight <= sized.right);
        CHECK(inkRight > sized.right - CharacterWidth(label, text[shown.Length() - 1]));
        bool drawnAlike = true; // within the label as sized: nothing wrapped away
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < sized.right; ++x)
                drawnAlike = drawnAlike && asSized[y * width + x] == whole[y * width + x];
        }
        CHECK(drawnAlike);
    }
    Form1->Label1->SetCaption(caption);
    UpdateWindow(Form1->Handle()); // the paint the label leaves, which gives the button the focus
}

TEST_CASE("each tick of the timer's window turns the caption") {
    ShowMainWindow();
    const HWND timerWindow = FindWindowExW(HWND_MESSAGE, nullptr, L"TTimerWindow", nullptr);
    REQUIRE(timerWindow);
    for (int tick = 0; tick < 4; ++tick) {
        const bool even = TimerTicks % 2 == 0;
        SendMessageW(timerWindow, WM_TIMER, reinterpret_cast<WPARAM>(Form1->Timer2), 0);
        CHECK(Form1->Button1->Caption() ==
              (even ? HolidayGreeting() : UnicodeString("Have a coffee!")));
    }
}

TEST_CASE("a paint of the form's own surface focuses the button, a paint of a control does not") {
    ShowMainWindow();
    Focus(*Form1->Edit1);
    RedrawWindow(Form1->Edit1->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(0.5);
    CHECK(Form1->Edit1->Focused());
    RedrawWindow(Form1->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CHECK(PumpUntil([] { return Form1->Button1->Focused(); }));
}

TEST_CASE("each control asks for the system colours its font and its form name") {
    ShowMainWindow();
    // Every colour its own, unlike Windows' defaults, where the texts are all black.
    const int elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_BTNTEXT};
    const COLORREF distinct[] = {RGB(250, 240, 230), RGB(10, 20, 30), RGB(200, 190, 180),
                                 RGB(60, 50, 40)};
    COLORREF saved[4];
    for (int i = 0; i < 4; ++i)
        saved[i] = GetSysColor(elements[i]);
    SetSysColors(4, elements, distinct);

    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    // Texts in the button text's colour on a form in the window's, then as the definition has
    // them, where each answer is also Windows' default one.
    const struct {
        std::string name;
        TColor text;
        TColor form;
        int textElement;
        int formElement;
    } schemes[] = {
        {"texts clBtnText, form clWindow", clBtnText, clWindow, COLOR_BTNTEXT, COLOR_WINDOW},
        {"as defined", clWindowText, clBtnFace, COLOR_WINDOWTEXT, COLOR_BTNFACE},
    };
    TControl* const texts[] = {Form1->Edit1, Form1->Label1};
    for (const auto& scheme : schemes) {
        INFO(scheme.name);
        for (TControl* control : texts) {
            TFont font = control->Font();
            font.Color = scheme.text;
            control->SetFont(font);
        }
        Form1->SetColor(scheme.form);
        const struct {
            std::string control;
            TControl* sender;
            UINT message;
            int background;
        } requests[] = {
            {"edit box", Form1->Edit1, WM_CTLCOLOREDIT, COLOR_WINDOW},
            {"label", Form1->Label1, WM_CTLCOLORSTATIC, scheme.formElement},
        };
        for (const auto& request : requests) {
            INFO(request.control);
            const LRESULT brush =
                SendMessageW(Form1->Handle(), request.message, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(request.sender->Handle()));
            CHECK(reinterpret_cast<HBRUSH>(brush) == GetSysColorBrush(request.background));
            CHECK(GetTextColor(dc) == GetSysColor(scheme.textElement));
            CHECK(GetBkColor(dc) == GetSysColor(request.background));
        }
        // The form's own surface.
        SendMessageW(Form1->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        CHECK(GetPixel(dc, 4, 4) == GetSysColor(scheme.formElement));
    }

    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    SetSysColors(4, elements, saved);
}
