#pragma once

#include "vcl/qt/TextLine.h"

#include <QBasicTimer>
#include <QLineEdit>
#include <QStyleOptionFrame>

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

    // The font the text is shown in: font() is QLineEdit's, without fallback fonts or shaping.
    const QFont& DisplayFont() const { return displayFont_; }

    // The rectangle, in widget coordinates, of the text from `from` to `to` (UTF-16 indices).
    QRect TextRect(int from, int to) const;
    // The UTF-16 index of the text at `point` (widget coordinates): the nearest place between
    // characters, or the character under it.
    int TextIndexAt(QPoint point,
                    QTextLine::CursorPosition where = QTextLine::CursorBetweenCharacters) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  private:
    const TextLine& Line() const;
    int DisplayIndex(int textIndex) const;
    int CaretIndex() const;
    int Anchor() const;
    QStyleOptionFrame Panel() const; // as QLineEdit gives its style
    int CaretWidth() const;
    QRect ContentsRect() const;
    // Scrolls, as QLineEdit does, just far enough for the caret to show.
    void PlaceText();
    QPointF TextOrigin() const;
    QRect CaretRect(int displayIndex) const;
    void RestartCaretBlink();

    QString announcedText_; // the text as screen readers were last told it
    QFont displayFont_;
    mutable TextLine line_;
    mutable bool lineValid_ = false;
    QString preedit_;
    QList<QTextLayout::FormatRange> preeditFormats_;
    int preeditCaret_ = 0;
    bool preeditCaretHidden_ = false;
    int scroll_ = 0;
    int lineTop_ = 0;
    bool caretVisible_ = false; // while focused, or while a drop is on its way
    bool caretOn_ = true;       // the blink's phase
    QBasicTimer caretBlink_;
    int mouseAnchor_ = 0;
    QBasicTimer tripleClick_;
    QPoint tripleClickPoint_;
};
