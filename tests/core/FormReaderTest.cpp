#include "../fixtures/DefinedForm.h"
#include "CodePoints.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

#include <climits>
#include <memory>
#include <string>

REGISTER_EXCEPTION_TRANSLATOR(const Exception& exception) {
    return ("Exception: " + Readable(exception.Message)).c_str();
}

namespace {

// A form class publishing an edit box, a button and one handler; each fixture definition in
// tests/forms is read into it under its own class name.
class TFixtureForm : public TForm {
  public:
    TEdit* const Edit1 = Published<TEdit>("Edit1");
    TButton* const Button1 = Published<TButton>("Button1");
    void Clicked(TObject*) { ++clicks; }

    TFixtureForm(TComponent* Owner, const std::string& className)
        : TForm(Owner, className, {{"Clicked", &TFixtureForm::Clicked}}) {}

    int clicks = 0;
};

// The form built from a definition of a label, an edit box and a timer with these properties.
std::unique_ptr<TDefinedForm> EveryKindForm(const std::string& label, const std::string& edit,
                                            const std::string& timer) {
    return DefinedForm(
        R"({"name": "Fixture", "class": "TDefinedForm", "properties": {"Font": {"Name": )"
        R"("Form Face", "Height": -13}}, "components": [)"
        R"({"name": "Label1", "class": "TLabel", "properties": {)" +
        label + "}}, " + R"({"name": "Edit1", "class": "TEdit", "properties": {)" + edit + "}}, " +
        R"({"name": "Timer1", "class": "TTimer", "properties": {)" + timer + "}}]}");
}

} // namespace

TEST_CASE("a valid definition builds the form, its controls and its bindings") {
    auto* form = new TFixtureForm(Application, "TValid");
    form->AfterConstruction();
    CHECK(form->Caption() == UnicodeString(u"Valid"));
    CHECK(form->Edit1->Text() == UnicodeString(u"text"));
    CHECK(form->Button1->Caption() == UnicodeString(u"OK"));
    CHECK(form->Button1->Font().Name == UnicodeString(u"Tahoma"));
    CHECK(form->Button1->Font().Height == -19);
    const TFontStyles style = form->Button1->Font().Style;
    CHECK((style.Bold && style.Italic && style.Underline && style.StrikeOut));
    CHECK(form->Button1->TabOrder() == 0);
    CHECK(form->Edit1->TabOrder() == 1);
    form->Button1->Click();
    CHECK(form->clicks == 1);
    form->OnPaint(form);
    CHECK(form->clicks == 2);
    delete form;
    CHECK(Application->Components().empty());
}

TEST_CASE("a broken definition raises an Exception that says where and what") {
    struct Row {
        const char* className;
        const char* message;
    };
    const Row rows[] = {
        {"TMissing", "Form definition TMISSING: is missing from the program's resources"},
        {"TNotJson", "Form definition TNOTJSON: cannot be parsed: unterminated object at byte 41"},
        {"THugeNumber", "Form definition THUGENUMBER: cannot be parsed: a number is out of range"},
        {"TNotAnObject", "Form definition TNOTANOBJECT: the definition must be an object"},
        {"TWrongRootClass", "Form definition TWRONGROOTCLASS, object Fixture: class TForm1 where "
                            "TWrongRootClass is expected"},
        {"TUnknownKey", "Form definition TUNKNOWNKEY, object Fixture: unknown key layout"},
        {"TNoName", "Form definition TNONAME: name must be a non-empty string"},
        {"TUnknownClass", "Form definition TUNKNOWNCLASS, object Memo1: unknown class TMemo"},
        {"TUnknownProperty",
         "Form definition TUNKNOWNPROPERTY, object Edit1, property Colour: unknown property"},
        {"TWrongType", "Form definition TWRONGTYPE, object Edit1, property TabOrder: a whole "
                       "number is expected"},
        {"TFraction",
         "Form definition TFRACTION, object Edit1, property Left: a whole number is expected"},
        {"TNegativeWidth", "Form definition TNEGATIVEWIDTH, object Edit1, property Width: a "
                           "number of at least 0 is expected"},
        {"TUnknownHandler", "Form definition TUNKNOWNHANDLER, object Button1, property "
                            "OnClick: TUnknownHandler publishes no handler named Button1Click"},
        {"TPositiveFontHeight", "Form definition TPOSITIVEFONTHEIGHT, object Fixture, property "
                                "Font.Height: a negative character height in pixels is expected"},
        {"TUnknownFontStyle", "Form definition TUNKNOWNFONTSTYLE, object Fixture, property "
                              "Font.Style: unknown font style fsShadow"},
        {"TUnknownColour",
         "Form definition TUNKNOWNCOLOUR, object Fixture, property Color: unknown colour clPink"},
        {"TOtherPixelsPerInch", "Form definition TOTHERPIXELSPERINCH, object Fixture, property "
                                "PixelsPerInch: only 96 is supported"},
        {"TDuplicateName",
         "Form definition TDUPLICATENAME, object Edit1: a second object of that name"},
        {"TMissingMember",
         "Form definition TMISSINGMEMBER, object Button1: missing, though TMissingMember "
         "publishes it"},
        {"TMemberOfOtherClass", "Form definition TMEMBEROFOTHERCLASS, object Button1: not of "
                                "the class TMemberOfOtherClass publishes it as"},
        {"TUnpublishedObject", "Form definition TUNPUBLISHEDOBJECT, object Label9: "
                               "TUnpublishedObject publishes no member of that name"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.className);
        TFixtureForm* form = nullptr;
        try {
            form = new TFixtureForm(Application, row.className);
            form->AfterConstruction();
            FAIL("no exception");
        } catch (const Exception& exception) {
            CHECK(exception.Message == UnicodeString::FromUtf8(row.message));
        }
        delete form; // built, but refused by the published-member check
        // Nothing half-built is left behind.
        CHECK(Application->Components().empty());
    }
}

TEST_CASE("ParentFont, AutoSize and Enabled are read back and take effect") {
    SUBCASE("the parent's font, the stored sizes, a stopped timer") {
        const auto form = EveryKindForm(
            R"("ParentFont": true, "AutoSize": false, "Width": 13, "Height": 48, "Caption": "x")",
            R"("ParentFont": true, "AutoSize": false, "Height": 100)", R"("Enabled": false)");
        const auto& label = form->Component<TLabel>("Label1");
        const auto& edit = form->Component<TEdit>("Edit1");
        for (const TControl* control :
             {static_cast<const TControl*>(&label), static_cast<const TControl*>(&edit)}) {
            CHECK(control->ParentFont());
            CHECK(control->Font().Name == UnicodeString(u"Form Face"));
            CHECK(control->Font().Height == -13);
        }
        CHECK(!label.AutoSize());
        CHECK((label.Width() == 13 && label.Height() == 48));
        CHECK(!edit.AutoSize());
        CHECK(edit.Height() == 100);
        CHECK(!form->Component<TTimer>("Timer1").Enabled());
    }
    SUBCASE("fonts of their own, sizes that follow them, a running timer") {
        const auto form =
            EveryKindForm(R"("ParentFont": false, "Font": {"Name": "Label Face", "Height": -40}, )"
                          R"("AutoSize": true, "Width": 13, "Height": 48, "Caption": "label")",
                          R"("ParentFont": false, "Font": {"Name": "Edit Face", "Height": -27}, )"
                          R"("AutoSize": true, "Height": 100)",
                          R"("Enabled": true)");
        const auto& label = form->Component<TLabel>("Label1");
        const auto& edit = form->Component<TEdit>("Edit1");
        CHECK(!label.ParentFont());
        CHECK(label.Font().Name == UnicodeString(u"Label Face"));
        CHECK(!edit.ParentFont());
        CHECK(edit.Font().Name == UnicodeString(u"Edit Face"));
        CHECK(label.AutoSize());
        CHECK(label.Width() > 13); // the caption's size in its font
        CHECK(edit.AutoSize());
        CHECK(edit.Height() < 100); // a line in its font, with the edges
        CHECK(form->Component<TTimer>("Timer1").Enabled());
    }
    CHECK(Application->Components().empty());
}

TEST_CASE("whole numbers are read up to the bounds of a 32-bit int, and refused beyond") {
    struct Row {
        const char* property; // of the edit box
        const char* number;
        const char* problem; // where the number is refused
    };
    const char* const notWhole = "a whole number is expected";
    const Row rows[] = {
        {"TabOrder", "2147483647", nullptr},
        {"TabOrder", "2147483647.0", nullptr},
        {"TabOrder", "2147483648", notWhole},
        {"TabOrder", "2147483648.0", notWhole},
        {"TabOrder", "18446744073709551615", notWhole},
        {"TabOrder", "0", nullptr},
        {"TabOrder", "-1", "a number of at least 0 is expected"},
        {"Left", "-2147483648", nullptr},
        {"Left", "-2147483648.0", nullptr},
        {"Left", "-2147483649", notWhole},
        {"Left", "-2147483649.0", notWhole},
        {"Left", "-9223372036854775808", notWhole},
    };
    for (const Row& row : rows) {
        const std::string edit = std::string("\"") + row.property + "\": " + row.number;
        CAPTURE(edit);
        if (row.problem) {
            try {
                EveryKindForm("", edit, "");
                FAIL("no exception");
            } catch (const Exception& exception) {
                CHECK(exception.Message ==
                      UnicodeString::FromUtf8(std::string("Form definition TDEFINEDFORM, "
                                                          "object Edit1, property ") +
                                              row.property + ": " + row.problem));
            }
        } else {
            const auto form = EveryKindForm("", edit, "");
            const auto& edit = form->Component<TEdit>("Edit1");
            const int read = row.property == std::string("Left") ? edit.Left() : edit.TabOrder();
            CHECK(read == static_cast<int>(std::stod(row.number)));
        }
        CHECK(Application->Components().empty());
    }
}
