// What a control takes from the windowed control it lies in, and the list of controls a windowed
// control keeps, on whichever backend the build has.
#include "../fixtures/DefinedForm.h"
#include "CodePoints.h"
#include "vcl/Platform.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TFont FontOf(const char16_t* name, int height) {
    TFont font;
    font.Name = name;
    font.Height = height;
    return font;
}

const TFont FormFont = FontOf(u"Form Face", -13);
const TFont OwnFont = FontOf(u"Own Face", -27);
const TFont DefaultFont;

// A form in FormFont with the components given.
std::unique_ptr<TDefinedForm> FormWith(const std::string& components) {
    return DefinedForm(R"({"name": "Fixture", "class": "TDefinedForm", "properties": {"Font": )"
                       R"({"Name": "Form Face", "Height": -13}}, "components": [)" +
                       components + "]}");
}

bool SameFont(const TFont& a, const TFont& b) {
    return a.Name == b.Name && a.Height == b.Height;
}

bool Lists(const TWinControl& parent, const TControl* control) {
    const auto& controls = parent.Controls();
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

} // namespace

TEST_CASE("a control with ParentFont has its form's font, and follows each change of it") {
    const std::string own = R"("Font": {"Name": "Own Face", "Height": -27})";
    const struct {
        const char* properties;
        bool parentFont;
        const TFont& font;
    } rows[] = {
        {"", true, FormFont},
        {own.c_str(), false, OwnFont},
        // The table's order, whatever the definition's: the font, then ParentFont.
        {R"("ParentFont": true, "Font": {"Name": "Own Face", "Height": -27})", true, FormFont},
        // The control joins the form after its properties: no font of the form's to keep.
        {R"("ParentFont": false)", false, DefaultFont},
    };
    for (const char* kind : {"TLabel", "TEdit", "TButton"}) {
        for (const auto& row : rows) {
            CAPTURE(kind);
            CAPTURE(row.properties);
            const auto form = FormWith(R"({"name": "Control1", "class": ")" + std::string(kind) +
                                       R"(", "properties": {)" + row.properties + "}}");
            const TControl& control = form->Component<TControl>("Control1");
            CHECK(control.ParentFont() == row.parentFont);
            CHECK(SameFont(control.Font(), row.font));
            const TFont larger = FontOf(u"Larger Face", -30);
            form->SetFont(larger);
            CHECK(SameFont(control.Font(), row.parentFont ? larger : row.font));
            vcl::core::DensityChanged(*form); // the same font again, at another density
            CHECK(control.ParentFont() == row.parentFont);
        }
    }
    CHECK(Application->Components().empty());
}

TEST_CASE("a font of its own ends following; ParentFont set again takes the parent's at once") {
    const auto form = FormWith(R"({"name": "Label1", "class": "TLabel"})");
    auto& label = form->Component<TLabel>("Label1");
    label.SetFont(OwnFont);
    CHECK(!label.ParentFont());
    form->SetFont(FontOf(u"Other Face", -20));
    CHECK(SameFont(label.Font(), OwnFont));
    label.SetParentFont(true);
    CHECK(label.Font().Name == UnicodeString(u"Other Face"));

    // Built in code, ParentFont set before or after the parent: it follows either way.
    auto* before = new TLabel(form.get());
    before->SetFont(OwnFont);
    before->SetParentFont(true);
    before->SetParent(form.get());
    auto* after = new TLabel(form.get());
    after->SetFont(OwnFont);
    after->SetParent(form.get());
    after->SetParentFont(true);
    for (const TLabel* label : {before, after})
        CHECK(label->Font().Name == UnicodeString(u"Other Face"));
    form->SetFont(FormFont);
    for (const TLabel* label : {before, after})
        CHECK(SameFont(label->Font(), FormFont));
}

TEST_CASE("a label sized to its caption and an edit box to its font follow the form's font") {
    const auto form = FormWith(R"({"name": "Label1", "class": "TLabel", "properties": )"
                               R"({"Caption": "caption"}},)"
                               R"({"name": "Edit1", "class": "TEdit"})");
    const auto& label = form->Component<TLabel>("Label1");
    const auto& edit = form->Component<TEdit>("Edit1");
    const int labelWidth = label.Width();
    const int labelHeight = label.Height();
    const int editHeight = edit.Height();
    form->SetFont(FontOf(u"Form Face", -40));
    CHECK(label.Width() > labelWidth);
    CHECK(label.Height() > labelHeight);
    CHECK(edit.Height() > editHeight);
}

TEST_CASE("a windowed control lists the controls that lie in it, as they join and leave") {
    const auto first = FormWith(R"({"name": "Label1", "class": "TLabel"},)"
                                R"({"name": "Button1", "class": "TButton"})");
    auto second = FormWith("");
    TControl* label1 = &first->Component<TLabel>("Label1");
    TControl* button1 = &first->Component<TButton>("Button1");
    CHECK(first->Controls() == std::vector<TControl*>{label1, button1});

    auto* guest = new TLabel(Application); // lies in a form, owned by the application
    guest->SetParent(first.get());
    CHECK(first->Controls().back() == guest);
    guest->SetParent(second.get());
    CHECK(!Lists(*first, guest));
    CHECK(Lists(*second, guest));
    second->SetFont(FontOf(u"Second Face", -20));
    CHECK(guest->Font().Name == UnicodeString(u"Second Face"));

    delete button1; // owned by the form: it leaves the form's list as it goes
    CHECK(first->Controls() == std::vector<TControl*>{label1});
    second.reset(); // the guest, not owned by it, leaves it and lives on
    CHECK(guest->Parent() == nullptr);
    guest->SetCaption(u"still here");
    CHECK(guest->Caption() == UnicodeString(u"still here"));
    delete guest;
}
