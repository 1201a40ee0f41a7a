// The edit box's accessible text in characters (code points), in process: the edge cases the
// end-to-end test over AT-SPI leaves out, a screen reader's edits, how a change is told, and
// where the program's edit box and a plain QLineEdit made accessible in characters show them.
#include "vcl/qt/lineedit/AccessibleLineEdit.h"
#include "TestMain.h"
#include "vcl/StdCtrls.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <tuple>

using namespace vcl::qt;

// A change as screen readers are told it: position, text removed, text inserted.
using Announcement = std::tuple<int, QString, QString>;
Q_DECLARE_METATYPE(Announcement)

namespace {

QString Text(const char32_t* codePoints) {
    return QString::fromUcs4(codePoints);
}

// Points on a character's rectangle a quarter of its width in from each side: on it, and
// nearer one of its edges than its middle. Its middle alone where it is narrower than 8 pixels,
// since its rectangle, in whole pixels, may reach a pixel past the character.
QList<QPoint> PointsOn(const QRect& rect) {
    const int y = rect.center().y();
    if (rect.width() < 8)
        return {rect.center()};
    return {QPoint(rect.left() + rect.width() / 4, y), QPoint(rect.right() - rect.width() / 4, y)};
}

} // namespace

class AccessibleLineEditTest : public QObject {
    Q_OBJECT

    TEdit* box_ = nullptr;
    QLineEdit* edit_ = nullptr; // the box's widget

    QAccessibleTextInterface* Accessible(QLineEdit* edit) {
        return QAccessible::queryAccessibleInterface(edit)->textInterface();
    }
    QAccessibleTextInterface* Accessible() { return Accessible(edit_); }

  private slots:
    void initTestCase() {
        box_ = new TEdit(nullptr);
        edit_ = static_cast<QLineEdit*>(box_->Handle());
        edit_->resize(300, 40);
        edit_->show();
        QVERIFY(QTest::qWaitForWindowExposed(edit_));
    }
    void cleanupTestCase() { delete box_; }

    void countsAndCutsInCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("expected");
        const QString rockets = Text(U"a\U0001F680\U0001F680b");
        QTest::newRow("a pair is one") << rockets << 4 << 1 << 2 << Text(U"\U0001F680");
        QTest::newRow("after pairs") << rockets << 4 << 3 << 4 << QStringLiteral("b");
        QTest::newRow("past the end") << rockets << 4 << 2 << 99 << Text(U"\U0001F680b");
        QTest::newRow("backwards") << rockets << 4 << 3 << 1 << QString();
        const QString lone = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b");
        QTest::newRow("a lone surrogate is one") << lone << 3 << 2 << 3 << QStringLiteral("b");
    }
    void countsAndCutsInCharacters() {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, expected);
        edit_->setText(text);
        QCOMPARE(Accessible()->characterCount(), count);
        QCOMPARE(Accessible()->text(start, end), expected);
    }

    void caretAndSelectionInCharacters() {
        edit_->setText(Text(U"\U0001F680\U0001F680ab"));
        Accessible()->setCursorPosition(2);
        QCOMPARE(edit_->cursorPosition(), 4);
        edit_->setCursorPosition(3); // inside the second pair, as a program may put it
        QCOMPARE(Accessible()->cursorPosition(), 2);
        Accessible()->setSelection(0, 1, 3);
        QCOMPARE(edit_->selectedText(), Text(U"\U0001F680a"));
        int start = -1, end = -1;
        Accessible()->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(1, 3));
        Accessible()->removeSelection(0);
        QVERIFY(!edit_->hasSelectedText());
        QCOMPARE(Accessible()->selectionCount(), 0);
    }

    // A screen reader's edits, in characters: each replaces what lies between its offsets.
    void editsInCharacters_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inserted after a pair")
            << 2 << 2 << QStringLiteral("x") << Text(U"a\U0001F680xb");
        QTest::newRow("a pair deleted") << 1 << 2 << QString() << QStringLiteral("ab");
        QTest::newRow("a pair replaced") << 1 << 2 << Text(U"\U0001F320") << Text(U"a\U0001F320b");
        QTest::newRow("to the end") << 2 << 3 << QStringLiteral("!") << Text(U"a\U0001F680!");
    }
    void editsInCharacters() {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, inserted);
        QFETCH(QString, expected);
        edit_->setText(Text(U"a\U0001F680b"));
        auto* editable = QAccessible::queryAccessibleInterface(edit_)->editableTextInterface();
        if (start == end)
            editable->insertText(start, inserted);
        else if (inserted.isEmpty())
            editable->deleteText(start, end);
        else
            editable->replaceText(start, end, inserted);
        QCOMPARE(edit_->text(), expected);
        edit_->setReadOnly(true);
        editable->replaceText(0, 1, QStringLiteral("read-only"));
        edit_->setReadOnly(false);
        QCOMPARE(edit_->text(), expected);
    }

    void segmentsAroundAnOffset_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("boundary");
        QTest::addColumn<int>("step"); // -1 before, 0 at, +1 after
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        const int character = QAccessible::CharBoundary, word = QAccessible::WordBoundary;
        const QString rocket = Text(U"\U0001F680");
        QTest::newRow("the pair at it") << 2 << character << 0 << rocket << 2 << 3;
        QTest::newRow("the pair before") << 3 << character << -1 << rocket << 2 << 3;
        QTest::newRow("the pair after") << 1 << character << 1 << rocket << 2 << 3;
        QTest::newRow("at the end") << 6 << character << 0 << QString() << 6 << 6;
        QTest::newRow("before the end") << 6 << character << -1 << QStringLiteral("z") << 5 << 6;
        QTest::newRow("after the last") << 5 << character << 1 << QString() << 6 << 6;
        QTest::newRow("before the start") << 0 << character << -1 << QString() << -1 << -1;
        QTest::newRow("the caret (-2)") << -2 << character << 0 << rocket << 2 << 3;
        QTest::newRow("out of range") << 7 << character << 0 << QString() << -1 << -1;
        QTest::newRow("a word of pairs") << 2 << word << 0 << Text(U"\U0001F680") << 2 << 3;
        QTest::newRow("the word after") << 2 << word << 1 << QStringLiteral(" ") << 3 << 4;
        QTest::newRow("the line") << 4 << int(QAccessible::LineBoundary) << 0
                                  << Text(U"ab\U0001F680 yz") << 0 << 6;
    }
    void segmentsAroundAnOffset() {
        QFETCH(int, offset);
        QFETCH(int, boundary);
        QFETCH(int, step);
        QFETCH(QString, expected);
        QFETCH(int, start);
        QFETCH(int, end);
        edit_->setText(Text(U"ab\U0001F680 yz"));
        edit_->setCursorPosition(2); // before the rocket
        const auto type = QAccessible::TextBoundaryType(boundary);
        int from = 0, to = 0;
        QAccessibleTextInterface* text = Accessible();
        const QString segment = step < 0   ? text->textBeforeOffset(offset, type, &from, &to)
                                : step > 0 ? text->textAfterOffset(offset, type, &from, &to)
                                           : text->textAtOffset(offset, type, &from, &to);
        QCOMPARE(segment, expected);
        QCOMPARE(std::pair(from, to), std::pair(start, end));
    }

    void aPlainQLineEditShowsEachCharacterWhereItsCaretGoes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor"); // where the caret is left, scrolling a long text
        const QString planets = Text(U"  \U0001F680  \u263F \u2640 \u2641 \U0001F320");
        QTest::newRow("at the start") << planets << 0;
        QTest::newRow("scrolled to the end") << planets.repeated(8) << int(planets.size() * 8);
        QTest::newRow("scrolled to the middle") << planets.repeated(8) << int(planets.size() * 3);
    }
    void aPlainQLineEditShowsEachCharacterWhereItsCaretGoes() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QLineEdit edit;
        MakeAccessibleInCharacters(&edit);
        edit.resize(300, 40);
        edit.setText(text);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        edit.setCursorPosition(cursor);
        edit.repaint(); // QLineEdit scrolls as it paints, and only then
        QAccessibleTextInterface* accessible = Accessible(&edit);
        // Where QLineEdit puts its caret at `position`, unscrolled until the next paint; its
        // caret rectangle starts 5 pixels before the caret.
        const auto caretX = [&edit, cursor](int position) {
            edit.setCursorPosition(position);
            const QRect caret = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
            edit.setCursorPosition(cursor);
            return edit.mapToGlobal(caret.topLeft()).x() + 5;
        };
        const QRect shown = QRect(edit.mapToGlobal(QPoint(0, 0)), edit.size());
        for (int offset = 0, unit = 0; unit < text.size(); ++offset) {
            const int next = unit + (text[unit].isHighSurrogate() ? 2 : 1);
            const QRect rect = accessible->characterRect(offset);
            QCOMPARE(std::pair(rect.left(), rect.right() + 1),
                     std::pair(caretX(unit), caretX(next)));
            for (const QPoint& point : PointsOn(rect)) {
                if (shown.contains(point))
                    QCOMPARE(accessible->offsetAtPoint(point), offset);
            }
            unit = next;
        }
    }

    // The program's edit box tells screen readers each character where QLineEdit would show it
    // (the edit box draws QLineEdit's pixels: LineEditTest), scrolled as it scrolls; during a
    // composition the characters from the caret on sit after the composed text, as they would
    // in a QLineEdit that held it.
    void theEditBoxShowsEachCharacterWhereQLineEditWould_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("composed");
        const QString planets = Text(U"  \U0001F680  \u263F \u2640 \u2641 \U0001F320");
        const int planetsSize = int(planets.size());
        QTest::newRow("at the start") << planets << 0 << QString();
        QTest::newRow("scrolled to the end") << planets.repeated(8) << planetsSize * 8 << QString();
        QTest::newRow("scrolled to the middle")
            << planets.repeated(8) << planetsSize * 3 << QString();
        QTest::newRow("composing after a pair") << planets << 4 << QStringLiteral("nihao");
        QTest::newRow("composing, scrolled to the end")
            << planets.repeated(8) << planetsSize * 8 << QStringLiteral("nihao");
    }
    void theEditBoxShowsEachCharacterWhereQLineEditWould() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, composed);
        edit_->setText(text);
        edit_->setCursorPosition(cursor);
        QInputMethodEvent compose(composed, {});
        QApplication::sendEvent(edit_, &compose);
        edit_->repaint();    // scrolled as it paints
        QLineEdit reference; // in the application's font, as the box
        reference.resize(edit_->size());
        reference.setText(QString(text).insert(cursor, composed));
        reference.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reference));
        const int referenceCursor = cursor + int(composed.size());
        reference.setCursorPosition(referenceCursor);
        reference.repaint();
        // Where QLineEdit puts its caret at `position`, unscrolled until the next paint; its
        // caret rectangle starts 5 pixels before the caret.
        const auto caretX = [&reference, referenceCursor](int position) {
            reference.setCursorPosition(position);
            const int x = reference.inputMethodQuery(Qt::ImCursorRectangle).toRect().x() + 5;
            reference.setCursorPosition(referenceCursor);
            return x;
        };
        // Where a character's start or end is in the reference, past the composed text from the
        // caret on.
        const auto shownAt = [cursor, &composed](int unit, bool end) {
            return unit < cursor || (end && unit == cursor) ? unit : unit + int(composed.size());
        };
        const QPoint origin = edit_->mapToGlobal(QPoint(0, 0));
        const QRect shown(origin, edit_->size());
        for (int offset = 0, unit = 0; unit < text.size(); ++offset) {
            const int next = unit + (text[unit].isHighSurrogate() ? 2 : 1);
            // Covering the character's pixels: each edge within a pixel of the caret's.
            const QRect rect = Accessible()->characterRect(offset).translated(-origin);
            const int left = caretX(shownAt(unit, false)), right = caretX(shownAt(next, true));
            QVERIFY2(qAbs(rect.left() - left) <= 1 && qAbs(rect.right() + 1 - right) <= 1,
                     qPrintable(QStringLiteral("character %1: %2 to %3, shown from %4 to %5")
                                    .arg(offset)
                                    .arg(rect.left())
                                    .arg(rect.right() + 1)
                                    .arg(left)
                                    .arg(right)));
            for (const QPoint& point : PointsOn(rect.translated(origin))) {
                if (shown.contains(point))
                    QCOMPARE(Accessible()->offsetAtPoint(point), offset);
            }
            unit = next;
        }
        QInputMethodEvent commit;
        QApplication::sendEvent(edit_, &commit); // the composition dropped
    }

    void changesAreToldInCharactersAndWholePairs_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<Announcement>("expected");
        QTest::newRow("typed after a pair")
            << Text(U"a\U0001F680") << Text(U"a\U0001F680x") << Announcement{2, {}, "x"};
        QTest::newRow("a pair deleted") << Text(U"a\U0001F680b") << QStringLiteral("ab")
                                        << Announcement{1, Text(U"\U0001F680"), {}};
        QTest::newRow("pairs sharing their first half")
            << Text(U"a\U0001F680b") << Text(U"a\U0001F600b")
            << Announcement{1, Text(U"\U0001F680"), Text(U"\U0001F600")};
        QTest::newRow("pairs sharing their second half")
            << Text(U"a\U0001F600b") << Text(U"a\U00010600b")
            << Announcement{1, Text(U"\U0001F600"), Text(U"\U00010600")};
        QTest::newRow("from nothing")
            << QString() << Text(U"\U0001F680!") << Announcement{0, {}, Text(U"\U0001F680!")};
    }
    void changesAreToldInCharactersAndWholePairs() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(Announcement, expected);
        const TextChange change = Difference(before, after);
        QCOMPARE(Announcement(change.position, change.removed, change.inserted), expected);
    }
};

VCL_TEST_MAIN(AccessibleLineEditTest)
#include "AccessibleLineEditTest.moc"
