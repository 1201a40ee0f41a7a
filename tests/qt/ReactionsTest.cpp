#include "ErrorBoxes.h"
#include "TestMain.h"
#include "mainwindow/GreetingTexts.h"
#include "mainwindow/Unit1.h"
#include "vcl/qt/QtText.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

#include <climits>

using vcl::qt::ToQString;

Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(TWinControl*)

namespace {

QString Text(const UnicodeString& text) {
    return ToQString(text);
}
QString ButtonCaption() {
    return Text(Form1->Button1->Caption());
}
QString EditText() {
    return Text(Form1->Edit1->Text());
}
QLineEdit* EditWidget() {
    return static_cast<QLineEdit*>(Form1->Edit1->Handle());
}

const QString Coffee = QStringLiteral("Have a coffee!");

// Delivers one tick the way Qt's timer does, without waiting five seconds.
void Tick() {
    QTimer* timer = Form1->Timer2->Handle();
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

void FocusEditAsAUser() {
    QTest::mouseClick(Form1->Edit1->Handle(), Qt::LeftButton);
    QTRY_VERIFY(Form1->Edit1->Focused());
}

} // namespace

class ReactionsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        Application->CreateForm(&Form1);
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowActive(Form1->Handle()));
    }

    void firstPaintFocusesTheButton() {
        QTRY_VERIFY(Form1->Button1->Focused());
        QCOMPARE(Form1->Edit1->TabOrder(), 0); // although the edit box comes first
    }

    void typingStaysFocusedThroughBlinksAndTicks() {
        FocusEditAsAUser();
        QTest::keyClicks(EditWidget(), QStringLiteral("typing"));
        for (int i = 0; i < 6; ++i) { // the caret blinks every half second
            QTest::qWait(300);
            QVERIFY(Form1->Edit1->Focused());
        }
        TimerTicks = 1;
        Tick(); // repaints the button with a new caption
        QCOMPARE(ButtonCaption(), Coffee);
        QTest::qWait(300);
        QVERIFY(Form1->Edit1->Focused());
        QVERIFY(EditText().contains(QStringLiteral("typing")));
    }

    void surfacePaintsReturnTheFocus_data() {
        QTest::addColumn<std::function<void()>>("paint");
        QTest::addColumn<bool>("returnsFocus");
        const auto expose = [](QRect rect) {
            return std::function<void()>([rect] {
                QExposeEvent event{QRegion(rect)};
                QCoreApplication::sendEvent(Form1->Handle()->windowHandle(), &event);
            });
        };
        QTest::newRow("whole window exposed") << expose(Form1->Handle()->rect()) << true;
        QTest::newRow("label exposed") << expose(Form1->Label1->Handle()->geometry()) << true;
        QTest::newRow("edit box exposed") << expose(Form1->Edit1->Handle()->geometry()) << false;
        QTest::newRow("button exposed") << expose(Form1->Button1->Handle()->geometry()) << false;
        QTest::newRow("form repainted")
            << std::function<void()>([] { Form1->Handle()->repaint(); }) << true;
        QTest::newRow("edit box repainted")
            << std::function<void()>([] { Form1->Edit1->Handle()->repaint(); }) << false;
        QTest::newRow("resized") << std::function<void()>([] { Form1->Handle()->resize(600, 240); })
                                 << true;
    }
    void surfacePaintsReturnTheFocus() {
        QFETCH(std::function<void()>, paint);
        QFETCH(bool, returnsFocus);
        FocusEditAsAUser();
        QTest::qWait(50);
        paint();
        QTest::qWait(100);
        QCOMPARE(Form1->Button1->Focused(), returnsFocus);
        QCOMPARE(Form1->Edit1->Focused(), !returnsFocus);
        Form1->Handle()->resize(579, 221);
    }

    // Focus given from code is a program's, as QWidget::setFocus() gives it: the edit box keeps
    // its caret and selects nothing, so that a key typed next goes in at the caret; the button
    // is drawn as a program's focus leaves it.
    void focusFromCodeIsAsAProgramGivesIt_data() {
        QTest::addColumn<TWinControl*>("control");
        QTest::addColumn<TWinControl*>("other");
        QTest::newRow("the edit box")
            << static_cast<TWinControl*>(Form1->Edit1) << static_cast<TWinControl*>(Form1->Button1);
        QTest::newRow("the button")
            << static_cast<TWinControl*>(Form1->Button1) << static_cast<TWinControl*>(Form1->Edit1);
    }
    void focusFromCodeIsAsAProgramGivesIt() {
        QFETCH(TWinControl*, control);
        QFETCH(TWinControl*, other);
        Form1->Timer2->SetEnabled(false); // no tick turns the caption meanwhile
        const auto tickAgain = qScopeGuard([] { Form1->Timer2->SetEnabled(true); });
        struct Outcome {
            QImage shown;     // as focused
            QStringList edit; // text, caret and selection after a key
        };
        const auto focusedBy = [&](const std::function<void()>& focus) {
            other->Handle()->setFocus();
            Form1->Edit1->SetText(u"abc");
            EditWidget()->setCursorPosition(1);
            focus();
            Outcome outcome{control->Handle()->grab().toImage(), {}};
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
            outcome.edit = QStringList{EditText(), QString::number(EditWidget()->cursorPosition()),
                                       EditWidget()->selectedText()};
            return outcome;
        };
        const Outcome byQt = focusedBy([control] { control->Handle()->setFocus(); });
        const Outcome byTheLayer = focusedBy([control] { control->SetFocus(); });
        QVERIFY(control->Focused());
        QCOMPARE(byTheLayer.edit, byQt.edit);
        QCOMPARE(byTheLayer.shown, byQt.shown);
    }

    void clickWritesTheArrows_data() {
        QTest::addColumn<std::function<void()>>("press");
        QTest::newRow("mouse") << std::function<void()>(
            [] { QTest::mouseClick(Form1->Button1->Handle(), Qt::LeftButton); });
        QTest::newRow("space") << std::function<void()>([] {
            Form1->Button1->SetFocus();
            QTest::keyClick(Form1->Button1->Handle(), Qt::Key_Space);
        });
    }
    void clickWritesTheArrows() {
        QFETCH(std::function<void()>, press);
        FocusEditAsAUser();
        QTest::keyClicks(EditWidget(), QStringLiteral("mine"));
        const QString caption = ButtonCaption();
        press();
        QCOMPARE(EditText(), Text(ArrowRow));
        QCOMPARE(EditWidget()->cursorPosition(), 0);
        QCOMPARE(ButtonCaption(), caption);
        press(); // again: the same text
        QCOMPARE(EditText(), Text(ArrowRow));
    }

    // Enter clicks the focused button as Space does, once; on the edit box it does nothing, and
    // Escape nothing anywhere: the form has neither a default nor a cancel button.
    void keysOnTheFocusedControl_data() {
        QTest::addColumn<bool>("onButton");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("clicks");
        const struct {
            const char* name;
            bool onButton;
            Qt::Key key;
            bool clicks;
        } cases[] = {
            {"Space on the button", true, Qt::Key_Space, true},
            {"Return on the button", true, Qt::Key_Return, true},
            {"keypad Enter on the button", true, Qt::Key_Enter, true},
            {"Escape on the button", true, Qt::Key_Escape, false},
            {"Return on the edit box", false, Qt::Key_Return, false},
            {"keypad Enter on the edit box", false, Qt::Key_Enter, false},
            {"Escape on the edit box", false, Qt::Key_Escape, false},
        };
        for (const auto& c : cases)
            QTest::newRow(c.name) << c.onButton << int(c.key) << c.clicks;
    }
    void keysOnTheFocusedControl() {
        QFETCH(bool, onButton);
        QFETCH(int, key);
        QFETCH(bool, clicks);
        FocusEditAsAUser();
        Form1->Edit1->SetText(PlanetRow);
        if (onButton)
            Form1->Button1->SetFocus();
        QTRY_VERIFY(Form1->Button1->Focused() == onButton);
        QSignalSpy clicked(static_cast<QPushButton*>(Form1->Button1->Handle()),
                           &QPushButton::clicked);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(clicked.count(), clicks ? 1 : 0);
        QCOMPARE(EditText(), Text(clicks ? ArrowRow : PlanetRow));
    }

    void ticksAlternateTheCaption() {
        QCOMPARE(Form1->Timer2->Interval(), 5000);
        QVERIFY(Form1->Timer2->Handle()->isActive());
        TimerTicks = 0;
        Form1->Button1->SetCaption(HolidayGreeting());
        Form1->Edit1->SetText(PlanetRow);
        const QString greeting = Text(HolidayGreeting());
        // The caption after n ticks, n = 1, 2, 3, 4 (n = 0: as constructed).
        const QStringList expected = {greeting, Coffee, greeting, Coffee};
        QStringList captions;
        for (int n = 1; n <= 4; ++n) {
            Tick();
            captions << ButtonCaption();
        }
        QCOMPARE(captions, expected);
        QCOMPARE(TimerTicks, 4);
        QCOMPARE(EditText(), Text(PlanetRow)); // never touched by the timer
    }

    // The count wraps from INT_MAX (odd) to INT_MIN (even), where negative odd counts leave
    // a remainder of -1.
    void ticksKeepAlternatingWhereTheCountWraps() {
        TimerTicks = INT_MAX - 1;
        const QString greeting = Text(HolidayGreeting());
        const QStringList expected = {greeting, Coffee, greeting, Coffee};
        QStringList captions;
        for (int n = 1; n <= 4; ++n) {
            Tick();
            captions << ButtonCaption();
        }
        QCOMPARE(captions, expected);
        QCOMPARE(TimerTicks, INT_MIN + 2);
    }

    void handlerErrorsAreReportedAndTheLoopGoesOn_data() {
        QTest::addColumn<std::function<void()>>("thrower");
        QTest::addColumn<QString>("message");
        QTest::newRow("Exception") << std::function<void()>([] { throw Exception(u"Broken"); })
                                   << QStringLiteral("Broken");
        QTest::newRow("anything else") << std::function<void()>([] { throw 42; }) << QString();
    }
    void handlerErrorsAreReportedAndTheLoopGoesOn() {
        QFETCH(std::function<void()>, thrower);
        QFETCH(QString, message);
        const TNotifyEvent click = Form1->Button1->OnClick;
        Form1->Button1->OnClick = [thrower](TObject*) { thrower(); };
        const QStringList boxes =
            ErrorBoxesShownBy([] { QTest::mouseClick(Form1->Button1->Handle(), Qt::LeftButton); });
        Form1->Button1->OnClick = click;
        QCOMPARE(boxes, QStringList{message});

        // Afterwards ticks and clicks work as before.
        TimerTicks = 1;
        Tick();
        QCOMPARE(ButtonCaption(), Coffee);
        Form1->Edit1->SetText(PlanetRow);
        QTest::mouseClick(Form1->Button1->Handle(), Qt::LeftButton);
        QCOMPARE(EditText(), Text(ArrowRow));
    }
};

VCL_TEST_MAIN(ReactionsTest)
#include "ReactionsTest.moc"
