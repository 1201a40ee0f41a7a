// The edit box's widget shows its text and answers the mouse from a layout of its own, while
// QLineEdit still edits. These tests hold it to QLineEdit: the same pixels in every state, and
// the same outcome of every mouse gesture once the text has scrolled.
#include "EditBoxPair.h"

#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include <functional>

using vcl::qt::LineEdit;

// Something a user does to an edit box.
using Gesture = std::function<void(QLineEdit*)>;
Q_DECLARE_METATYPE(Gesture)
// Gives the edit box, or the window it sits in, a font.
using FontGiving = std::function<void(QWidget& window, LineEdit* edit)>;
Q_DECLARE_METATYPE(FontGiving)

namespace {

const QString Planets = QString::fromUcs4(
    U"  \U0001F680  \u263F \u2640 \u2641 \u2642 \u2604 \u2643 \u2644 \u2645 \u2646 \u2647  "
    U"\U0001F320");
const QString Arrows =
    QString::fromUcs4(U"        \u2B46 \u2B46 \u2B46 \u26FE \u2B45 \u2B45 \u2B45");

} // namespace

class LineEditTest : public QObject {
    Q_OBJECT

  private slots:
    void paintsWhatQLineEditPaints_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("selectionStart"); // -1: none
        QTest::addColumn<int>("selectionLength");

        const QString longText = Repeated(Planets, 40);
        QTest::newRow("empty, focused") << QString() << 353 << true << 0 << -1 << 0;
        QTest::newRow("planets") << Planets << 353 << false << 0 << -1 << 0;
        QTest::newRow("planets, caret after the rocket") << Planets << 353 << true << 4 << -1 << 0;
        QTest::newRow("arrows, focused") << Arrows << 353 << true << 0 << -1 << 0;
        QTest::newRow("planets, selected across the rocket")
            << Planets << 353 << true << 5 << 1 << 4;
        QTest::newRow("long, caret at the end")
            << longText << 353 << true << int(longText.size()) << -1 << 0;
        QTest::newRow("long, caret in the middle")
            << longText << 200 << true << int(longText.size() / 2) << -1 << 0;
        const QString mixed = Repeated(QStringLiteral("z"), 300) +
                              Repeated(QString::fromUcs4(U"\U0001F680"), 100) +
                              Repeated(QStringLiteral("z"), 300);
        QTest::newRow("letters and pictographs, selected across them")
            << mixed << 353 << true << 0 << 250 << 120;
        QTest::newRow("letters and pictographs, caret among them")
            << mixed << 353 << true << 420 << -1 << 0;
        QTest::newRow("letters, right part selected")
            << Repeated(QStringLiteral("word "), 30) << 200 << true << 150 << 100 << 50;
        // A text without spaces is cut after 256 units, here inside a pair or a cluster; the
        // caret shows the cut.
        const QString letters = Repeated(QStringLiteral("z"), 255);
        const QString pairAtTheCut = letters + QString::fromUcs4(U"\U0001F680") + letters;
        QTest::newRow("a surrogate pair where a piece ends")
            << pairAtTheCut << 353 << true << 262 << -1 << 0;
        const QString familyAtTheCut =
            Repeated(QStringLiteral("z"), 250) +
            QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466") +
            letters;
        QTest::newRow("an emoji sequence where a piece ends")
            << familyAtTheCut << 353 << true << 262 << -1 << 0;
        const QString conjunctAtTheCut =
            letters + QString::fromUcs4(U"\u0915\u094D\u0937\u093F") + letters;
        QTest::newRow("a conjunct where a piece ends")
            << conjunctAtTheCut << 353 << true << 262 << -1 << 0;
        // An embedding, override or isolate reaches to the end of a text that holds no closer:
        // past the piece it starts in.
        const std::pair<const char*, char16_t> explicitFormatting[] = {
            {"left-to-right embedding", 0x202A}, {"right-to-left embedding", 0x202B},
            {"left-to-right override", 0x202D},  {"right-to-left override", 0x202E},
            {"left-to-right isolate", 0x2066},   {"right-to-left isolate", 0x2067},
            {"first strong isolate", 0x2068}};
        for (const auto& [kind, opener] : explicitFormatting) {
            const QString text = QStringLiteral("start ") + QChar(opener) +
                                 Repeated(QStringLiteral("abc \u05D0\u05D1\u05D2 "), 40);
            QTest::addRow("a %s without its closer, longer than a piece", kind)
                << text << 353 << true << int(text.size()) << -1 << 0;
        }
    }

    void paintsWhatQLineEditPaints() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, focused);
        QFETCH(int, cursor);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);

        Pair pair(width);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        // Scrolling follows the caret from paint to paint: both see the same steps.
        pair.Apply([&](QLineEdit* each) {
            each->setText(text);
            each->grab();
            if (selectionStart >= 0)
                each->setSelection(selectionStart, selectionLength);
            else
                each->setCursorPosition(cursor);
        });
        const auto [expected, shown] = pair.Images(focused);
        QCOMPARE(shown, expected);
    }

    // A new font lays the whole line out again, the pieces an edit would keep too: a long text
    // with emoji near its end, shown at one size, then at another.
    void aNewFontOnALongText() {
        const QString text =
            Repeated(QStringLiteral("word "), 100) + QString::fromUcs4(U"\u2764\uFE0F end");
        Pair pair(353);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        pair.Apply([&](QLineEdit* each) {
            each->setText(text);
            each->grab();
            QFont font = each->font();
            font.setPixelSize(40);
            each->setFont(font);
        });
        const auto [expected, shown] = pair.Images(true);
        QCOMPARE(shown, expected);
    }

    // QLineEdit's own layout, which edits, lays the text out without fallback fonts or shaping
    // in whatever font the widget gets, and from the first show on when it gets none.
    void editsInItsFontWithoutFallbacksOrShaping_data() {
        QTest::addColumn<FontGiving>("giveFont");
        QTest::addColumn<QString>("family");
        const QFont given = GivenFont();
        QTest::newRow("none") << FontGiving([](QWidget&, LineEdit*) {}) << QFont().family();
        QTest::newRow("its own, before the show")
            << FontGiving([given](QWidget&, LineEdit* edit) { edit->setFont(given); })
            << given.family();
        QTest::newRow("its parent's, before the show")
            << FontGiving([given](QWidget& window, LineEdit*) { window.setFont(given); })
            << given.family();
    }
    void editsInItsFontWithoutFallbacksOrShaping() {
        QFETCH(FontGiving, giveFont);
        QFETCH(QString, family);
        QWidget window;
        auto* edit = new LineEdit;
        edit->setParent(&window);
        giveFont(window, edit);
        window.show();
        const auto editingOnly = [edit] {
            const int strategy = edit->font().styleStrategy();
            return (strategy & QFont::NoFontMerging) && (strategy & QFont::PreferNoShaping);
        };
        QVERIFY(editingOnly());
        QCOMPARE(edit->font().family(), family);
        // and after a change of font once shown
        edit->setFont(QFont(QStringLiteral("DejaVu Serif")));
        QVERIFY(editingOnly());
        QCOMPARE(edit->font().family(), QStringLiteral("DejaVu Serif"));
    }

    void focusDoesWhatItDoesInQLineEdit_data() {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::newRow("Tab") << Qt::TabFocusReason;
        QTest::newRow("Shift+Tab") << Qt::BacktabFocusReason;
        QTest::newRow("a click") << Qt::MouseFocusReason;
        QTest::newRow("the program") << Qt::OtherFocusReason;
    }
    void focusDoesWhatItDoesInQLineEdit() {
        QFETCH(Qt::FocusReason, reason);
        Pair pair(200);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        QStringList selections; // read at once: the other one takes focus and selection
        pair.Apply([&](QLineEdit* each) {
            each->setText(Planets);
            each->setCursorPosition(4);
            each->setFocus(reason);
            selections << each->selectedText();
        });
        QCOMPARE(selections.last(), selections.first());
    }

    void mouseDoesWhatItDoesInQLineEdit_data() {
        QTest::addColumn<Gesture>("gesture");
        const auto at = [](QLineEdit* edit, int x) { return QPoint(x, edit->height() / 2); };
        for (const int x : {5, 60, 120, 190}) {
            QTest::addRow("click at %d", x) << Gesture(
                [=](QLineEdit* edit) { QTest::mouseClick(edit, Qt::LeftButton, {}, at(edit, x)); });
        }
        QTest::newRow("shift+click") << Gesture([=](QLineEdit* edit) {
            QTest::mouseClick(edit, Qt::LeftButton, {}, at(edit, 150));
            QTest::mouseClick(edit, Qt::LeftButton, Qt::ShiftModifier, at(edit, 40));
        });
        QTest::newRow("drag") << Gesture([=](QLineEdit* edit) {
            QTest::mousePress(edit, Qt::LeftButton, {}, at(edit, 30));
            QTest::mouseMove(edit, at(edit, 140));
            QTest::mouseRelease(edit, Qt::LeftButton, {}, at(edit, 140));
        });
        QTest::newRow("double click") << Gesture(
            [=](QLineEdit* edit) { QTest::mouseDClick(edit, Qt::LeftButton, {}, at(edit, 100)); });
        QTest::newRow("triple click") << Gesture([=](QLineEdit* edit) {
            QTest::mouseDClick(edit, Qt::LeftButton, {}, at(edit, 100));
            QTest::mouseClick(edit, Qt::LeftButton, {}, at(edit, 100));
        });
        QTest::newRow("drop") << Gesture([=](QLineEdit* edit) {
            QMimeData data;
            data.setText(QString::fromUcs4(U"\U0001F680!"));
            QDropEvent drop(at(edit, 100), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &drop);
        });
    }

    void mouseDoesWhatItDoesInQLineEdit() {
        QFETCH(Gesture, gesture);
        Pair pair(200);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        const QString text = Repeated(Planets, 10);
        QList<QStringList> outcomes; // read at once: the other one takes focus and selection
        pair.Apply([&](QLineEdit* each) {
            each->setText(text);
            each->setFocus();
            each->end(false);
            each->grab();                                      // scrolled to the end
            QTest::qWait(QApplication::doubleClickInterval()); // no part of the other's clicks
            gesture(each);
            outcomes.append(
                {each->text(), QString::number(each->cursorPosition()), each->selectedText()});
        });
        QCOMPARE(outcomes.last(), outcomes.first());
        QVERIFY(outcomes.first().at(1).toInt() > text.size() / 2); // in the part scrolled to
    }

    // Where the input method puts its candidate window, along the line. (Not once the text has
    // scrolled: there QLineEdit tells the place before it scrolls, as of Qt 6.4 to 6.8.)
    void inputMethodLearnsTheCaretAsFromQLineEdit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::newRow("an empty box") << QString() << 0;
        QTest::newRow("the middle of a text") << Planets << 4;
    }
    void inputMethodLearnsTheCaretAsFromQLineEdit() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        Pair pair(300);
        QVERIFY(QTest::qWaitForWindowActive(&pair.window));
        QList<QList<int>> told; // the last place told at each step of a composition
        pair.Apply([&](QLineEdit* each) {
            each->setText(text);
            each->setFocus();
            each->setCursorPosition(cursor);
            each->grab();
            int last = -1;
            const QMetaObject::Connection telling =
                connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged,
                        [&] { last = each->inputMethodQuery(Qt::ImCursorRectangle).toRect().x(); });
            QList<int> steps;
            for (const QString& preedit : QStringList{"n", "ni", "nih", ""}) {
                QInputMethodEvent event(
                    preedit, {{QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()}});
                if (preedit.isEmpty())
                    event.setCommitString(QStringLiteral("nihao"));
                QApplication::sendEvent(each, &event);
                steps.append(last);
            }
            disconnect(telling);
            told.append(steps);
        });
        QCOMPARE(told.last(), told.first());
    }
};

QTEST_MAIN(LineEditTest)
#include "LineEditTest.moc"
