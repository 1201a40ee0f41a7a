#include "TestMain.h"
#include "mainwindow/Unit1.h"

#include <QPalette>

namespace {

// A palette in which every role of every colour group has its own colour, unlike Fusion's, where
// the window, the buttons and the texts share theirs.
QPalette DistinctPalette(int variant) {
    QPalette palette;
    for (int group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            palette.setColor(QPalette::ColorGroup(group), QPalette::ColorRole(role),
                             QColor(20 + 100 * variant, 20 + 80 * group, 5 + 11 * role));
    return palette;
}

const QPalette::ColorGroup Groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

} // namespace

class ThemeColoursTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QApplication::setPalette(DistinctPalette(0));
        Application->CreateForm(&Form1);
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1->Handle()));
    }

    void controlsTakeTheirOwnRoles_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QWidget*>("widget");
        QTest::addColumn<QPalette::ColorRole>("role");
        const struct {
            const char* name;
            QWidget* widget;
            QPalette::ColorRole role;
        } controls[] = {
            {"form's surface", Form1->Handle(), QPalette::Window},
            {"form's text", Form1->Handle(), QPalette::WindowText},
            {"button's caption", Form1->Button1->Handle(), QPalette::ButtonText},
            {"button's face", Form1->Button1->Handle(), QPalette::Button},
            {"edit box's text", Form1->Edit1->Handle(), QPalette::Text},
            {"edit box's field", Form1->Edit1->Handle(), QPalette::Base},
            {"label", Form1->Label1->Handle(), QPalette::WindowText},
        };
        // The second palette is set while the window shows, as a desktop's scheme changes.
        for (int variant : {0, 1})
            for (const auto& control : controls)
                QTest::addRow("%s, %s", control.name, variant ? "palette changed" : "as started")
                    << DistinctPalette(variant) << control.widget << control.role;
    }
    void controlsTakeTheirOwnRoles() {
        QFETCH(QPalette, palette);
        QFETCH(QWidget*, widget);
        QFETCH(QPalette::ColorRole, role);
        QApplication::setPalette(palette);
        for (QPalette::ColorGroup group : Groups)
            QTRY_COMPARE(widget->palette().color(group, role), palette.color(group, role));
    }

    // A system colour other than the control's own role shows that colour's role, and follows
    // it; set back to the control's own role, the control takes the palette's again.
    void otherSystemColoursFollowTheirRoles() {
        TFont buttonTextFont = Form1->Label1->Font();
        buttonTextFont.Color = clBtnText;
        QWidget* form = Form1->Handle();
        QWidget* label = Form1->Label1->Handle();
        const TFont storedFont = Form1->Label1->Font();
        Form1->SetColor(clWindow);
        Form1->Label1->SetFont(buttonTextFont);
        for (int variant : {0, 1}) {
            const QPalette palette = DistinctPalette(variant);
            QApplication::setPalette(palette);
            for (QPalette::ColorGroup group : Groups) {
                QTRY_COMPARE(form->palette().color(group, QPalette::Window),
                             palette.color(group, QPalette::Base));
                QTRY_COMPARE(label->palette().color(group, QPalette::WindowText),
                             palette.color(group, QPalette::ButtonText));
            }
        }
        Form1->SetColor(clBtnFace);
        Form1->Label1->SetFont(storedFont);
        const QPalette palette = DistinctPalette(1);
        for (QPalette::ColorGroup group : Groups) {
            QTRY_COMPARE(form->palette().color(group, QPalette::Window),
                         palette.color(group, QPalette::Window));
            QTRY_COMPARE(label->palette().color(group, QPalette::WindowText),
                         palette.color(group, QPalette::WindowText));
        }
    }
};

VCL_TEST_MAIN(ThemeColoursTest)
#include "ThemeColoursTest.moc"
