// What QLineEdit offers besides editing text, on the edit box's widget as on QLineEdit:
// placeholder text, echo modes and input masks, side widgets and the clear button, read-only
// without a blinking caret, quick selection with the mouse, the focus's completer and mask,
// the right click the context menu takes, and clicks while an input method composes.
#include "EditBoxPair.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <functional>

using vcl::qt::LineEdit;

using Change = std::function<void(QLineEdit*)>;
Q_DECLARE_METATYPE(Change)
// A place along the line, from the edges of a composed text.
using Place = std::function<int(int start, int end, const QFontMetrics& metrics)>;
Q_DECLARE_METATYPE(Place)

namespace {

// Symbols drawn by text faces between two colour emoji. Positions count UTF-16 units and the two
// emoji take two each, so one copy is 29 long, and position 20 lies just before U+2645.
const QString Planets = QString::fromUcs4(
    U"  \U0001F680  \u263F \u2640 \u2641 \u2642 \u2604 \u2643 \u2644 \u2645 \u2646 \u2647  "
    U"\U0001F320");

QIcon RedSquare() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// Text, caret and selection: what a user sees change.
QStringList State(const QLineEdit* edit) {
    // The order matters to the tests below: first() is the text and at(2) the selection.
    return {edit->text(), QString::number(edit->cursorPosition()), edit->selectedText()};
}

// Counts an edit box's paints.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    // Returning false lets the paint go on to the widget, so counting changes nothing of what it
    // does.
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class LineEditFeaturesTest : public QObject {
    Q_OBJECT

  private slots:
    void paintsWhatQLineEditPaints_data() {
        QTest::addColumn<Change>("setUp");
        QTest::addColumn<bool>("focused");
        // The text is captured by value, because the row's function runs long after this call has
        // returned.
        const auto placeholder = [](const QString& text) {
            return [text](QLineEdit* edit) { edit->setPlaceholderText(text); };
        };
        const QString latin = QStringLiteral("Type a planet \u2641 here");
        QTest::newRow("a placeholder") << Change(placeholder(latin)) << false;
        QTest::newRow("a placeholder, focused") << Change(placeholder(latin)) << true;
        QTest::newRow("a placeholder, centred and focused") << Change([=](QLineEdit* edit) {
            placeholder(latin)(edit);
            edit->setAlignment(Qt::AlignHCenter);
        }) << true;
        QTest::newRow("a right-to-left placeholder")
            << Change(placeholder(QStringLiteral("\u0627\u0643\u062A\u0628 \u0647\u0646\u0627")))
            << true;
        QTest::newRow("a placeholder longer than the box")
            << Change(placeholder(Repeated(latin, 4))) << false;
        // The echo mode comes before the text: the reference box's textChanged handler looks for
        // emoji in displayText(), which is then already masked, and so sends the box no input
        // method event.
        QTest::newRow("a password") << Change([](QLineEdit* edit) {
            edit->setEchoMode(QLineEdit::Password);
            edit->setText(Planets);
        }) << true;
        // The seven digits fill the mask from the left, around its separators: the box shows (030)
        // 123-4___, with three blanks left.
        const auto mask = [](QLineEdit* edit) {
            edit->setInputMask(QStringLiteral("(999) 999-9999;_"));
            edit->setText(QStringLiteral("0301234"));
        };
        QTest::newRow("an input mask") << Change(mask) << false;
        QTest::newRow("an input mask, focused") << Change(mask) << true;
        QTest::newRow("read-only, focused") << Change([](QLineEdit* edit) {
            edit->setText(Planets);
            edit->setReadOnly(true);
        }) << true;
        // Four different margins, so that two sides mistaken for each other would show in the
        // image.
        QTest::newRow("text margins") << Change([](QLineEdit* edit) {
            edit->setTextMargins(12, 3, 20, 1);
            edit->setText(Repeated(Planets, 2));
        }) << true;
        QTest::newRow("the clear button") << Change([](QLineEdit* edit) {
            edit->setClearButtonEnabled(true);
            edit->setText(Repeated(Planets, 2));
        }) << true;
        QTest::newRow("actions on both sides") << Change([](QLineEdit* edit) {
            edit->addAction(RedSquare(), QLineEdit::LeadingPosition);
            edit->addAction(RedSquare(), QLineEdit::TrailingPosition);
            edit->addAction(RedSquare(), QLineEdit::TrailingPosition);
            edit->setText(Repeated(Planets, 2));
        }) << true;
        // In a right-to-left box the leading side is the right one, so the icon and the text's
        // room change sides.
        QTest::newRow("a leading action, right to left") << Change([](QLineEdit* edit) {
            edit->setLayoutDirection(Qt::RightToLeft);
            edit->addAction(RedSquare(), QLineEdit::LeadingPosition);
            edit->setText(Repeated(Planets, 2));
        }) << false;
        // The action is added and then hidden, to compare the room left for the text when a side
        // widget exists but isn't shown.
        QTest::newRow("an action hidden") << Change([](QLineEdit* edit) {
            edit->addAction(RedSquare(), QLineEdit::TrailingPosition)->setVisible(false);
            edit->setText(Repeated(Planets, 2));
        }) << false;
    }

    void paintsWhatQLineEditPaints() {
        QFETCH(Change, setUp);
        QFETCH(bool, focused);
        Pair pair(300);
        // Only the active window's widgets get the keyboard focus, and with it the caret that the
        // focused rows compare.
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        pair.Apply(setUp);
        QTest::qWait(300); // the clear button's fade in
        // Images gives QLineEdit's picture first, so that one is the expectation.
        const auto [expected, shown] = pair.Images(focused);
        QCOMPARE(shown, expected);
    }

    // A read-only box shows no caret, so it has nothing to paint while idle (as QLineEdit's
    // own test of it counts).
    void readOnlyDoesNotBlink() {
        // The waits for a paint below rely on a blinking caret: with a flash time of 0 it would
        // stay steady and they would run out.
        QVERIFY2(QGuiApplication::styleHints()->cursorFlashTime() >= 2,
                 "the caret blinks, as it does by default");
        QWidget window;
        auto* edit = new LineEdit;
        edit->setParent(&window);
        edit->setText(Planets);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        PaintCounter counter(edit);
        const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        // The flash time is a whole cycle, the caret shown for half of it and hidden for the other
        // half, so a blinking caret must paint within it.
        QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, flashTime);
        edit->setReadOnly(true);
        // The change to read-only may itself cause a paint; it gets time to arrive before the
        // count starts from zero.
        QTest::qWait(10);
        counter.paints = 0;
        QTest::qWait(flashTime);
        QCOMPARE(counter.paints, 0);
        // The blinking must come back without the focus leaving and returning.
        edit->setReadOnly(false);
        QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, flashTime);
    }

    // Dragging beyond a threshold above or below the box selects to the start or the end.
    void quickSelectionWithTheMouse_data() {
        // Each gesture is a list of heights for the pointer, relative to the press: 1 is just
        // beyond the threshold above it, -1 just beyond it below, 0 level with it again.
        QTest::addColumn<Change>("gesture");
        const auto drag = [](std::initializer_list<int> rises, Qt::LayoutDirection direction) {
            // An initializer_list doesn't own its elements, which are gone once the row is built;
            // the gesture runs later and needs this copy.
            const std::vector<int> steps(rises);
            return Change([=](QLineEdit* edit) {
                edit->setLayoutDirection(direction);
                const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
                const QPoint press(edit->width() / 2, edit->height() / 2);
                QTest::mousePress(edit, Qt::LeftButton, {}, press);
                QPoint at = press;
                for (const int step : steps) {
                    // Widget y grows downwards, hence the minus. With a threshold of 20, a step of
                    // 1 puts the pointer 21 pixels above the press. The 40 pixels to the right
                    // make the level move of "down and back" end in an ordinary drag selection.
                    at = press + QPoint(40, -step * (threshold + 1));
                    QTest::mouseMove(edit, at);
                }
                QTest::mouseRelease(edit, Qt::LeftButton, {}, at);
            });
        };
        QTest::newRow("up") << drag({1}, Qt::LeftToRight);
        QTest::newRow("down") << drag({-1}, Qt::LeftToRight);
        QTest::newRow("down and back") << drag({-1, 0}, Qt::LeftToRight);
        QTest::newRow("up, in a right-to-left box") << drag({1}, Qt::RightToLeft);
        QTest::newRow("down, in a right-to-left box") << drag({-1}, Qt::RightToLeft);
    }
    void quickSelectionWithTheMouse() {
        QFETCH(Change, gesture);
        Pair pair(200);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        QList<QStringList> outcomes;
        pair.Apply([&](QLineEdit* each) {
            each->setText(Repeated(Planets, 2));
            each->setCursorPosition(20);
            // Painted once before the gesture, since QLineEdit scrolls to its caret as it paints,
            // and the scroll decides which character lies under the press.
            each->grab();
            gesture(each);
            outcomes.append(State(each));
        });
        QCOMPARE(outcomes.last(), outcomes.first());
        // Two boxes that both ignored the drag would agree as well, so a selection is asked for
        // too.
        QVERIFY(!outcomes.first().at(2).isEmpty());
    }

    // Taking the focus by a key puts the caret on a mask's first blank.
    void focusByKeyGoesToTheMasksFirstBlank_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<Qt::FocusReason>("reason");
        // The opening bracket is a separator, so the first blank is at position 1.
        QTest::newRow("separators first, Tab") << "(999) 999;_" << Qt::TabFocusReason;
        QTest::newRow("separators first, a click") << "(999) 999;_" << Qt::MouseFocusReason;
        // The backslashes make A and B literal characters; with the hyphen they take positions 0
        // to 2, and the first blank is at 3.
        QTest::newRow("escaped letters first") << "\\A\\B-AA;#" << Qt::BacktabFocusReason;
        // The case marks take no place in the text, so the hyphen is at position 0 and the first
        // blank at 1.
        QTest::newRow("case marks first") << "><!-HH" << Qt::ShortcutFocusReason;
        // A mask without any blank, where there is no place to go to.
        QTest::newRow("separators only") << "--;_" << Qt::TabFocusReason;
    }
    void focusByKeyGoesToTheMasksFirstBlank() {
        QFETCH(QString, mask);
        QFETCH(Qt::FocusReason, reason);
        Pair pair(200);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        QList<QStringList> outcomes; // read at once: the other one takes the focus
        pair.Apply([&](QLineEdit* each) {
            each->setInputMask(mask);
            each->setCursorPosition(4);
            each->setFocus(reason);
            outcomes.append(State(each));
        });
        QCOMPARE(outcomes.last(), outcomes.first());
    }

    // A completer set before the focus completes as the user types, from each focus on.
    void completesAsQLineEditCompletes_data() {
        QTest::addColumn<QCompleter::CompletionMode>("mode");
        QTest::newRow("inline") << QCompleter::InlineCompletion;
        QTest::newRow("in a popup") << QCompleter::PopupCompletion;
    }
    void completesAsQLineEditCompletes() {
        QFETCH(QCompleter::CompletionMode, mode);
        Pair pair(200);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        QList<QList<QStringList>> outcomes;
        pair.Apply([&](QLineEdit* each) {
            // Typing "fr" rules out Foo even without regard to case, and leaves frog and friend.
            // Inline, the box then holds "frog" with "og" selected.
            auto* completer = new QCompleter({"Foo", "frog", "friend"}, each);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setCompletionMode(mode);
            each->setCompleter(completer);
            QList<QStringList> steps;
            for (int focus = 0; focus < 2; ++focus) { // connected once at each focus
                each->clear();
                each->setFocus(Qt::OtherFocusReason);
                QTest::keyClicks(each, QStringLiteral("fr"));
                steps.append(State(each));
                if (mode == QCompleter::PopupCompletion) {
                    QVERIFY(QTest::qWaitForWindowExposed(completer->popup()));
                    // Down highlights a match, which already changes the box's text; Return then
                    // accepts it. The state is taken after both.
                    QTest::keyClick(completer->popup(), Qt::Key_Down);
                    steps.append(State(each));
                    QTest::keyClick(completer->popup(), Qt::Key_Return);
                    steps.append(State(each));
                }
                // Takes the focus away, so that the next round's setFocus is a new focus and not a
                // call without effect.
                pair.window.setFocus();
            }
            outcomes.append(steps);
        });
        QCOMPARE(outcomes.last(), outcomes.first());
        const QList<QStringList>& steps = outcomes.first();
        // Some step must hold more than the typed letters, or two boxes that complete nothing
        // would pass.
        QVERIFY(std::any_of(steps.begin(), steps.end(),
                            [](const QStringList& step) { return step.first() != u"fr"; }));
    }

    // What the program does while an input method composes: QLineEdit commits the composed
    // text as its cursor moves or a selection is set, and without an input method to take it,
    // drops it.
    void programWhileComposing_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("the cursor moved")
            << Change([](QLineEdit* edit) { edit->setCursorPosition(2); });
        QTest::newRow("a selection") << Change([](QLineEdit* edit) { edit->setSelection(1, 3); });
        QTest::newRow("all selected") << Change([](QLineEdit* edit) { edit->selectAll(); });
        QTest::newRow("the cursor put where it is")
            << Change([](QLineEdit* edit) { edit->setCursorPosition(4); });
    }
    void programWhileComposing() {
        QFETCH(Change, change);
        Pair pair(300);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        QList<QStringList> outcomes;
        pair.Apply([&](QLineEdit* each) {
            each->setText(QStringLiteral("one two three"));
            each->setFocus();
            each->setCursorPosition(4);
            QInputMethodEvent compose(QStringLiteral("nihao"), {});
            QApplication::sendEvent(each, &compose);
            change(each);
            outcomes.append(State(each));
        });
        QCOMPARE(outcomes.last(), outcomes.first());
        const auto [expected, shown] = pair.Images(true);
        QCOMPARE(shown, expected);
    }

    // A right click is the context menu's: it moves neither the caret nor the selection, so
    // that the menu's Paste goes in at the caret and its Copy takes what was selected.
    void rightClickLeavesCaretAndSelection_data() {
        QTest::addColumn<Change>("setUp");
        QTest::addColumn<int>("x");
        const auto select = [](int start, int length) {
            return Change([=](QLineEdit* edit) { edit->setSelection(start, length); });
        };
        QTest::newRow("the caret at the end")
            << Change([](QLineEdit* edit) { edit->end(false); }) << 60;
        QTest::newRow("on a selection") << select(4, 3) << 80;
        QTest::newRow("off a selection") << select(4, 3) << 20;
        QTest::newRow("while composing, off the composition") << Change([](QLineEdit* edit) {
            edit->setCursorPosition(8);
            QInputMethodEvent compose(QStringLiteral("nihao"), {});
            QApplication::sendEvent(edit, &compose);
        }) << 20;
    }
    void rightClickLeavesCaretAndSelection() {
        QFETCH(Change, setUp);
        QFETCH(int, x);
        Pair pair(300);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        QList<QStringList> before, after;
        QList<QImage> shown;
        pair.Apply([&](QLineEdit* each) {
            each->setText(QStringLiteral("one two three"));
            each->setFocus();
            setUp(each);
            before.append(State(each));
            QTest::mouseClick(each, Qt::RightButton, {}, QPoint(x, each->height() / 2));
            after.append(State(each));
            shown.append(each->grab().toImage());
        });
        QCOMPARE(after, before);
        QCOMPARE(shown.last(), shown.first());
    }

    // A press and release on the text an input method composes are the input method's, up to
    // each of its edges and a pixel past them (where the nearest place between characters is
    // still one of its own); a click elsewhere commits it first, and so does a double click
    // anywhere (which then selects a word only off it). "one " + composed "nihao" + "two three".
    void clicksWhileComposing_data() {
        QTest::addColumn<Place>("place");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<bool>("toTheInputMethod");
        const auto at = [](int edge, int pixels, QChar halfOf = {}) {
            return Place([=](int start, int end, const QFontMetrics& metrics) {
                const int half = halfOf.isNull() ? 0 : metrics.horizontalAdvance(halfOf) / 2;
                return (edge < 0 ? start - half : end + half) + pixels;
            });
        };
        const int start = -1, end = 1;
        const struct {
            const char* name;
            Place place;
            bool onIt;
        } clicks[] = {
            {"on it", at(start, 12), true},
            {"at its start", at(start, 0), true},
            {"a pixel before its start", at(start, -1), true},
            {"past the middle of the space before it", at(start, -1, u' '), false},
            {"well before it", at(start, -40), false},
            {"at its end", at(end, 0), true},
            {"a pixel after its end", at(end, 1), true},
            {"past the middle of the t after it", at(end, 1, u't'), false},
            {"well after it", at(start, 120), false},
        };
        for (const auto& click : clicks) {
            QTest::newRow(click.name) << click.place << false << click.onIt;
            QTest::addRow("a double click %s", click.name) << click.place << true << false;
        }
    }
    void clicksWhileComposing() {
        QFETCH(Place, place);
        QFETCH(bool, twice);
        QFETCH(bool, toTheInputMethod);
        QStyleHints* hints = QGuiApplication::styleHints();
        const int flashTime = hints->cursorFlashTime();
        hints->setCursorFlashTime(0); // the caret on throughout, in both
        const auto blinkAgain = qScopeGuard([=] { hints->setCursorFlashTime(flashTime); });
        Pair pair(300);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        QList<QStringList> outcomes;
        QList<QImage> shown;
        QList<bool> composing; // still, afterwards
        pair.Apply([&](QLineEdit* each) {
            each->setText(QStringLiteral("one two three"));
            each->setFocus();
            each->setCursorPosition(4);
            each->grab();
            const auto caretX = [each] {
                return each->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() + 5;
            };
            const int start = caretX();
            QInputMethodEvent compose(QStringLiteral("nihao"), {});
            QApplication::sendEvent(each, &compose);
            const QImage composed = each->grab().toImage();
            const QPoint at(place(start, caretX(), each->fontMetrics()), each->height() / 2);
            if (twice)
                QTest::mouseDClick(each, Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(each, Qt::LeftButton, {}, at);
            outcomes.append(State(each));
            shown.append(each->grab().toImage());
            composing.append(shown.last() == composed);
        });
        QCOMPARE(composing.first(), toTheInputMethod); // as QLineEdit does it
        QCOMPARE(outcomes.last(), outcomes.first());
        QCOMPARE(shown.last(), shown.first());
    }

    // Clicks beside Hebrew points composed at the start of a long line, on a sign with a skin
    // tone: where QLineEdit places them, the sign shaped in the points' script.
    void clicksAfterComposedMarks() {
        QStyleHints* hints = QGuiApplication::styleHints();
        const int interval = hints->mouseDoubleClickInterval();
        hints->setMouseDoubleClickInterval(0); // no click part of a double click
        const auto restore = qScopeGuard([=] { hints->setMouseDoubleClickInterval(interval); });
        Pair pair(300);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        const QString text =
            QString::fromUcs4(U"\uFFFD\U0001F3FF") + QStringLiteral("word ").repeated(80);
        QTextCharFormat underlined; // a format of its own: an item of its own
        underlined.setFontUnderline(true);
        QList<QList<int>> landed;
        pair.Apply([&](QLineEdit* each) {
            QFont font = each->font();
            font.setPixelSize(13);
            each->setFont(font);
            QList<int> places;
            for (int x = 2; x < 40; ++x) {
                each->setText(text);
                each->setFocus();
                each->setCursorPosition(0);
                QInputMethodEvent compose(QStringLiteral("\u05B8\u05BC").repeated(8),
                                          {{QInputMethodEvent::TextFormat, 0, 16, underlined}});
                QApplication::sendEvent(each, &compose);
                each->grab();
                QTest::mouseClick(each, Qt::LeftButton, {}, QPoint(x, each->height() / 2));
                QCoreApplication::processEvents();
                places.append(each->cursorPosition());
            }
            landed.append(places);
        });
        QCOMPARE(landed.last(), landed.first());
    }

    // The composed text's underline, in a line long enough to be laid out in pieces, under
    // letters drawn in several fonts, one item of them in two: at one place and thickness, as
    // QTextLine draws it.
    void underlinedAcrossFonts() {
        Pair pair(300);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        pair.Apply([&](QLineEdit* each) {
            each->setText(QStringLiteral("word ").repeated(80));
            each->setFocus();
            each->setCursorPosition(200);
            QInputMethodEvent compose(QString::fromUcs4(U"ab\u4E2D\u6587\U000420E5\u05E9cd"),
                                      {{QInputMethodEvent::TextFormat, 0, 9, underlined}});
            QApplication::sendEvent(each, &compose);
        });
        const auto [expected, shown] = pair.Images(true);
        QCOMPARE(shown, expected);
    }

    // Marks after a composed emoji that ends in a joiner, in a long line: they go on the emoji,
    // with nothing between it and what follows them, as in QLineEdit (given the emoji runs'
    // formats with the composition's, as the edit box sets them).
    void marksAfterAComposedJoiner() {
        Pair pair(300);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        const QString after = QString(200, QChar(0x308)) + QString::fromUcs4(U"\u2764\uFE0F") +
                              QStringLiteral("a word ").repeated(60);
        const QString composed = QString::fromUcs4(U"\U0001F3F3\uFE0F\u200D");
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        pair.Apply([&](QLineEdit* each) {
            each->setText(after);
            each->setFocus();
            each->setCursorPosition(0);
            QList<QInputMethodEvent::Attribute> attributes = {
                {QInputMethodEvent::TextFormat, 0, int(composed.size()), underlined}};
            for (const QTextLayout::FormatRange& format : vcl::qt::EmojiFormats(composed + after))
                attributes.append(
                    {QInputMethodEvent::TextFormat, format.start, format.length, format.format});
            QInputMethodEvent compose(composed, attributes);
            QApplication::sendEvent(each, &compose);
        });
        const auto [expected, shown] = pair.Images(true);
        QCOMPARE(shown, expected);
    }
};

// Makes the main function with its QApplication. The moc output is included after it because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(LineEditFeaturesTest)
#include "LineEditFeaturesTest.moc"
