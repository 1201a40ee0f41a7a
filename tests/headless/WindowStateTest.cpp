// What the core gives each window, read from the headless backend's records of them: checks of
// window state that hold on every backend, where no toolkit's window needs reading.
#include "../core/CodePoints.h"
#include "../fixtures/DefinedForm.h"
#include "mainwindow/GreetingTexts.h"
#include "mainwindow/Unit1.h"
#include "vcl/headless/Headless.h"

#include <doctest/doctest.h>

#include <string>

using vcl::headless::WindowOf;

TEST_CASE("the main window's definition gives each window its place, font, text and parent") {
    Application->CreateForm(&Form1);
    const auto& form = WindowOf(Form1->Handle());
    CHECK((form.width == 579 && form.height == 221));
    CHECK(form.colour == clBtnFace);
    CHECK(form.text == UnicodeString(u"❤ Some Unicode Examples ❤"));
    const struct {
        std::string name;
        const TControl* control;
        int left, top, width, height;
        int fontHeight;
        UnicodeString text;
    } rows[] = {
        // Sized to their texts as this backend measures: a code unit half as wide as the font's
        // character height, a line as high; the edit box adds 8 for its edge and margins.
        {"Label1", Form1->Label1, 72, 144, 21 * 20, 40, -40, CircledDigitRow},
        {"Edit1", Form1->Edit1, 120, 96, 353, 27 + 8, -27, PlanetRow},
        {"Button1", Form1->Button1, 24, 32, 529, 41, -19, HolidayGreeting()},
    };
    for (const auto& row : rows) {
        INFO(row.name);
        const auto& window = WindowOf(row.control->Handle());
        CHECK(window.parent == Form1->Handle());
        CHECK(window.visible);
        CHECK(window.left == row.left);
        CHECK(window.top == row.top);
        CHECK(window.width == row.width);
        CHECK(window.height == row.height);
        CHECK(window.font.Name == UnicodeString(u"Tahoma"));
        CHECK(window.font.Height == row.fontHeight);
        CHECK(window.font.Color == clWindowText);
        CHECK(window.text == row.text);
    }
    delete Form1;
    Form1 = nullptr;
}

TEST_CASE("a window has the font its control takes from its parent, and leaves with the control") {
    auto form = DefinedForm(
        R"({"name": "Fixture", "class": "TDefinedForm",
            "properties": {"Font": {"Name": "Form Face", "Height": -13}}, "components": [
            {"name": "Label1", "class": "TLabel"},
            {"name": "Edit1", "class": "TEdit", "properties": {"Font": {"Height": -27}}}]})");
    const auto& label = WindowOf(form->Component<TLabel>("Label1").Handle());
    const auto& edit = WindowOf(form->Component<TEdit>("Edit1").Handle());
    CHECK(label.font.Name == UnicodeString(u"Form Face"));
    TFont larger = form->Font();
    larger.Height = -30;
    form->SetFont(larger);
    CHECK(label.font.Height == -30);
    CHECK(edit.font.Height == -27);

    auto* own = new TLabel(Application); // on the form, not owned by it
    own->SetParent(form.get());
    CHECK(WindowOf(own->Handle()).parent == form->Handle());
    form.reset();
    CHECK(WindowOf(own->Handle()).parent == nullptr);
    CHECK(!WindowOf(own->Handle()).visible);
    delete own;
}
