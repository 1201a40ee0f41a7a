#include "TestMain.h"
#include "vcl/QtText.h"
#include "vcl/StdCtrls.h"

#include <QLineEdit>
#include <QPushButton>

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

class FormReaderTest : public QObject {
    Q_OBJECT

  private slots:
    void readsAValidDefinition() {
        auto* form = new TFixtureForm(Application, "TValid");
        form->AfterConstruction();
        QCOMPARE(ToQString(form->Caption()), QStringLiteral("Valid"));
        QCOMPARE(ToQString(form->Edit1->Text()), QStringLiteral("text"));
        QCOMPARE(ToQString(form->Button1->Caption()), QStringLiteral("OK"));
        const QFont font = form->Button1->Handle()->font();
        QVERIFY(font.bold() && font.italic() && font.underline() && font.strikeOut());
        QCOMPARE(form->Button1->Handle()->nextInFocusChain(), form->Edit1->Handle());
        static_cast<QPushButton*>(form->Button1->Handle())->click();
        QCOMPARE(form->clicks, 1);
        delete form;
        QVERIFY(Application->Components().empty());
    }

    void brokenDefinitionsRaiseAClearException_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("message");
        const auto row = [](const char* className, const char* message) {
            QTest::newRow(className)
                << QString::fromLatin1(className) << QString::fromUtf8(message);
        };
        row("TMissing", "Form definition TMISSING: is missing from the program's resources");
        row("TNotJson",
            "Form definition TNOTJSON: cannot be parsed: unterminated object at byte 41");
        row("TNotAnObject", "Form definition TNOTANOBJECT: the definition must be an object");
        row("TWrongRootClass",
            "Form definition TWRONGROOTCLASS, object Fixture: class TForm1 where "
            "TWrongRootClass is expected");
        row("TUnknownKey", "Form definition TUNKNOWNKEY, object Fixture: unknown key layout");
        row("TNoName", "Form definition TNONAME: name must be a non-empty string");
        row("TUnknownClass", "Form definition TUNKNOWNCLASS, object Memo1: unknown class TMemo");
        row("TUnknownProperty",
            "Form definition TUNKNOWNPROPERTY, object Edit1, property Colour: unknown property");
        row("TWrongType", "Form definition TWRONGTYPE, object Edit1, property TabOrder: a whole "
                          "number is expected");
        row("TFraction",
            "Form definition TFRACTION, object Edit1, property Left: a whole number is expected");
        row("TNegativeWidth", "Form definition TNEGATIVEWIDTH, object Edit1, property Width: a "
                              "number of at least 0 is expected");
        row("TUnknownHandler", "Form definition TUNKNOWNHANDLER, object Button1, property "
                               "OnClick: TUnknownHandler publishes no handler named Button1Click");
        row("TPositiveFontHeight",
            "Form definition TPOSITIVEFONTHEIGHT, object Fixture, property Font.Height: a "
            "negative character height in pixels is expected");
        row("TUnknownFontStyle", "Form definition TUNKNOWNFONTSTYLE, object Fixture, property "
                                 "Font.Style: unknown font style fsShadow");
        row("TUnknownColour", "Form definition TUNKNOWNCOLOUR, object Fixture, property Color: "
                              "unknown colour clPink");
        row("TOtherPixelsPerInch", "Form definition TOTHERPIXELSPERINCH, object Fixture, "
                                   "property PixelsPerInch: only 96 is supported");
        row("TDuplicateName",
            "Form definition TDUPLICATENAME, object Edit1: a second object of that name");
        row("TMissingMember", "Form definition TMISSINGMEMBER, object Button1: missing, though "
                              "TMissingMember publishes it");
        row("TMemberOfOtherClass", "Form definition TMEMBEROFOTHERCLASS, object Button1: not of "
                                   "the class TMemberOfOtherClass publishes it as");
        row("TUnpublishedObject", "Form definition TUNPUBLISHEDOBJECT, object Label9: "
                                  "TUnpublishedObject publishes no member of that name");
    }
    void brokenDefinitionsRaiseAClearException() {
        QFETCH(QString, className);
        QFETCH(QString, message);
        TFixtureForm* form = nullptr;
        try {
            form = new TFixtureForm(Application, className.toStdString());
            form->AfterConstruction();
            QFAIL("no exception");
        } catch (const Exception& exception) {
            QCOMPARE(ToQString(exception.Message), message);
        }
        delete form; // built, but refused by the published-member check
        // Nothing half-built is left behind.
        QVERIFY(Application->Components().empty());
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }
};

VCL_TEST_MAIN(FormReaderTest)
#include "FormReaderTest.moc"
