// Forms of the tests' own on Qt's widgets, offscreen: what the order in which the form reader
// puts controls on their form gives the focus chain and a label's size.
#include "../fixtures/DefinedForm.h"
#include "../fixtures/TabOrderForm.h"
#include "TestMain.h"
#include "vcl/StdCtrls.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <string>

class FormControlsTest : public QObject {
    Q_OBJECT

  private slots:
    void tabFollowsTabOrderNotTheDefinition() {
        const auto form = DefinedForm(TabOrderDefinition);
        form->Show();
        QVERIFY(QTest::qWaitForWindowActive(form->Handle()));
        form->Component<TEdit>("Edit1").SetFocus();
        QTRY_VERIFY(form->Component<TEdit>("Edit1").Focused());
        for (const char* next : {"Edit2", "Button1", "Edit1"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(form->Component<TWinControl>(next).Focused(), next);
        }
    }

    // The reader measures a label before it puts it on the form, while Qt would still bound its
    // size by the screen's, as a window's.
    void aStoredCaptionSizesTheLabelAsOneSetLater() {
        const std::string caption(60, 'W');
        const std::string font = R"("Font": {"Name": "Tahoma", "Height": -40})";
        const auto form =
            DefinedForm(R"({"name": "Fixture", "class": "TDefinedForm", "components": [
                {"name": "Stored", "class": "TLabel", "properties": {)" +
                        font + R"(, "Caption": ")" + caption + R"("}},
                {"name": "Later", "class": "TLabel", "properties": {)" +
                        font + "}}]}");
        auto& stored = form->Component<TLabel>("Stored");
        auto& later = form->Component<TLabel>("Later");
        later.SetCaption(UnicodeString(caption.c_str()));
        QVERIFY(stored.Width() > QGuiApplication::primaryScreen()->geometry().width());
        QCOMPARE(stored.Width(), later.Width());
        QCOMPARE(stored.Height(), later.Height());
    }
};

VCL_TEST_MAIN(FormControlsTest)
#include "FormControlsTest.moc"
