#pragma once

// The edit box that stays idle under heavy text.
//
// What it fixes: QLineEdit (Qt 6.4's paintEvent) measures its whole text at every paint, so at
// every caret blink, and lays it out again at every edit; and Qt's FreeType engine keeps no
// glyph metrics for bitmap colour fonts, so each measurement of a pictograph decodes its PNG.
// Measured on 2026-12-15 in Qt 6.4.2 (Debian 12) and 6.8.2 (Debian 13): a plain QLineEdit
// holding 10,000 × U+1F680 burns a whole core while idle. bench/README.md, "The edit box under
// heavy text" (bench/heavy_text.py), plain QLineEdit against this one: idle with 10,000 × U+1F680
// 99.97 % and 0.23 % of a core; a key at the end of 80,000 mixed characters 3148 and 12 ms
// (median); a paste of them 2152 and 78 ms. tests/qt/LineEditTest.cpp holds it to QLineEdit's
// pixels and gestures. Without it (tried in Qt 6.4.2), test_a_long_pasted_text_is_read_whole
// in tests/e2e/test_screen_reader.py fails: the busy QLineEdit's text never reaches AT-SPI in
// time. bench/heavy_text.py says "the workaround can go" once a plain QLineEdit idles under
// pictographs within 1.2 × the cost of letters.
//
// To delete, once it says so on the Qt versions the program supports: remove this file,
// LineEdit.cpp, TextLine.*, PieceCuts.*, TextItems.*, BidiRuns.*, Underlines.*, their lines (and
// ICU's) in vcl/qt/CMakeLists.txt, tests/qt/EditBoxPair.h and the tests that use it (LineEditTest,
// LineEditTextsTest and its fault builds, LineEditFeaturesTest, UnicodeCorpusTest) with their
// lines in tests/qt/CMakeLists.txt; in vcl/qt/StdCtrls.cpp,
// create a QLineEdit in its place and call MakeAccessibleInCharacters(lineEdit) without a
// geometry (a plain QLineEdit's is read from its caret), and drop the includes of this file and
// TextGeometry.h.

#include "vcl/qt/lineedit/TextLine.h"

#include <QBasicTimer>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyleOptionFrame>

#include <array>

class QPainter;

namespace vcl::qt {

// A QLineEdit whose text is shown, measured and hit by the mouse through a TextLine of its own.
//
// QLineEdit lays out its whole text again at every edit and measures it again at every paint.
// For colour emoji a measurement decodes the glyph's bitmap (Qt keeps no metrics for bitmap
// colour fonts), so with a long text every caret blink and every key cost as much as a fresh
// layout. Keys, clipboard, undo, input methods and the context menu stay QLineEdit's; it lays
// its text out in its font without fallback fonts or shaping, which never reaches a colour
// pictograph, and none of its own geometry is used: painting, scrolling, the mouse, drops and
// the input method's rectangles are this widget's, from the TextLine, in the font as given.
class LineEdit : public QLineEdit {
    Q_OBJECT

  public:
    LineEdit();

    // Where the text is shown, in widget coordinates: the rectangle of the text from `from` to
    // `to`, and the index at `point` (the nearest place between characters, or the character
    // under it); UTF-16 indices.
    QRect TextRect(int from, int to) const;
    int TextIndexAt(QPoint point, QTextLine::CursorPosition where) const;
    // The line as the next paint shows it: the text as echoed and masked, with the pre-edit
    // text at the cursor.
    const TextLine& ShownLine() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  private:
    // Gives QLineEdit's own layout the editing font; false when it has it already.
    bool UseEditingFont();
    QFontMetrics ShownMetrics() const;
    // After a key that left the text `before` with the cursor at `cursor`.
    void KeepSurrogatePairsWhole(const QString& before, int cursor);
    Qt::LayoutDirection AlignmentDirection() const;
    int DisplayIndex(int textIndex) const;
    int CaretIndex() const;
    int Anchor() const;
    QStyleOptionFrame Panel() const; // as QLineEdit gives its style
    int CaretWidth() const;
    QRect ContentsRect() const;
    struct TextPlace {
        int scroll = 0; // how far the text is scrolled left
        int top = 0;    // the line's top
        int height = 0; // and height
    };
    // Where the next paint puts the text: scrolled, as QLineEdit scrolls from one paint to the
    // next, just far enough for the caret to show. The input method learns the caret's place
    // from it before the paint; the mouse meets the text where the last paint showed it.
    TextPlace NextPlace() const;
    QPointF TextOrigin(const TextPlace& place) const;
    QRect CaretRect(int displayIndex, const TextPlace& place) const;
    bool ShowsPlaceholder() const;
    void DrawPlaceholder(QPainter& painter, const QRect& contents) const;
    // The place between characters at `point` in the line as shown, pre-edit text and all, where
    // QLineEdit puts the mouse while it composes.
    int ShownIndexAt(QPoint point) const;
    // Where in the pre-edit text the point falls, or -1 when not in it.
    int PreeditOffsetAt(QPoint point) const;
    bool LineControlComposes() const; // whether QLineEdit's own layout holds a pre-edit text
    // After QLineEdit moved its cursor or selection, or was asked to, which commits the pre-edit
    // text.
    void ForgetCommittedPreedit();
    // Commits the pre-edit text, as QLineEdit does before a click moves the cursor: the input
    // method is asked to, and whatever it leaves is dropped (here and in QLineEdit).
    void CommitPreedit();
    void ShowCaret(); // on taking the focus
    void RestartCaretBlink();
    void ShowCompletion(const QString& completion);

    QFont displayFont_;
    Qt::LayoutDirection direction_ = Qt::LayoutDirectionAuto; // set by the direction keys
    mutable TextLine line_;
    mutable QString shown_; // the text line_ holds
    mutable int inkHeight_ = 0;
    mutable bool lineValid_ = false;
    QString preedit_;
    // From the pre-edit text's start, which is at the cursor however the cursor moves (text
    // pasted while composing goes before it).
    QList<QTextLayout::FormatRange> preeditFormats_;
    int preeditCaret_ = 0;
    bool preeditCaretHidden_ = false;
    TextPlace place_;           // as last painted
    bool caretVisible_ = false; // while focused, or while a drop is on its way
    bool caretOn_ = true;       // the blink's phase
    QBasicTimer caretBlink_;
    QPoint pressPoint_;
    int mouseAnchor_ = 0;
    QBasicTimer tripleClick_;
    QPoint tripleClickPoint_;
    std::array<QMetaObject::Connection, 2> completion_; // a completer's, while focused
};

} // namespace vcl::qt
