#include "CodePoints.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <doctest/doctest.h>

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
