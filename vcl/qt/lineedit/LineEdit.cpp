#include "vcl/qt/lineedit/LineEdit.h"

#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLayout>

namespace vcl::qt {
namespace {

// QLineEdit's margins between its contents rectangle and the text.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;

// QLineEdit's own layout serves editing alone (none of its geometry is used): without fallback
// fonts it never measures a colour glyph, and without shaping it costs least to redo.
constexpr int EditingOnly = QFont::NoFontMerging | QFont::PreferNoShaping;

QFont EditingFont(QFont font) {
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | EditingOnly));
    return font;
}

QFont ShownFont(QFont font) {
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~EditingOnly));
    return font;
}

// Control characters show as spaces, as in QLineEdit.
QString DisplayText(QString text) {
    for (QChar& c : text) {
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
            c = u' ';
    }
    return text;
}

} // namespace

// The editing font is set with the widget's font, or at its polish when none is set: not in the
// constructor, where laying out the empty text in the default font would load font engines
// that no paint uses.
LineEdit::LineEdit() {
    connect(this, &QLineEdit::textChanged, this, [this] {
        lineValid_ = false;
        update();
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!preedit_.isEmpty())
            lineValid_ = false; // the pre-edit text sits at the cursor
        RestartCaretBlink();
    });
    connect(this, &QLineEdit::selectionChanged, this, qOverload<>(&QWidget::update));
}

const TextLine& LineEdit::Line() const {
    if (!lineValid_) {
        QString shown = DisplayText(text());
        shown.insert(cursorPosition(), preedit_);
        // As QLineEdit's layout takes it: the shown text's own direction, unless a key set one.
        const Qt::LayoutDirection direction = direction_ != Qt::LayoutDirectionAuto ? direction_
                                              : shown.isRightToLeft() ? Qt::RightToLeft
                                                                      : Qt::LeftToRight;
        line_.SetText(shown, displayFont_, direction);
        lineValid_ = true;
    }
    return line_;
}

Qt::LayoutDirection LineEdit::AlignmentDirection() const {
    // As QLineEdit aligns: by its text's direction, or none (left) while it is empty.
    if (direction_ != Qt::LayoutDirectionAuto || text().isEmpty())
        return direction_;
    return text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

int LineEdit::DisplayIndex(int textIndex) const {
    return textIndex > cursorPosition() ? textIndex + int(preedit_.size()) : textIndex;
}

int LineEdit::CaretIndex() const {
    return cursorPosition() + (preedit_.isEmpty() ? 0 : preeditCaret_);
}

int LineEdit::Anchor() const {
    const int cursor = cursorPosition();
    if (!hasSelectedText())
        return cursor;
    return cursor == selectionStart() ? selectionEnd() : selectionStart();
}

QStyleOptionFrame LineEdit::Panel() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return panel;
}

int LineEdit::CaretWidth() const {
    const QStyleOptionFrame panel = Panel();
    return style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
}

QRect LineEdit::ContentsRect() const {
    const QStyleOptionFrame panel = Panel();
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .marginsRemoved(textMargins());
}

void LineEdit::PlaceText() const {
    const TextLine& line = Line();
    const QRect contents = ContentsRect();
    const int lineHeight = qMax(line.InkHeight(), fontMetrics().height());
    const Qt::Alignment alignment =
        QStyle::visualAlignment(AlignmentDirection(), this->alignment());
    switch (alignment & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom:
        lineTop_ = contents.y() + contents.height() - lineHeight - VerticalMargin;
        break;
    case Qt::AlignTop:
        lineTop_ = contents.y() + VerticalMargin;
        break;
    default:
        lineTop_ = contents.y() + (contents.height() - lineHeight + 1) / 2;
        break;
    }

    const int width = contents.width() - 2 * HorizontalMargin;
    const int caretX = qRound(line.XAt(CaretIndex()));
    const int widthUsed = qRound(line.Width()) + 1;
    if (widthUsed <= width) {
        switch (alignment & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
        case Qt::AlignRight:
            scroll_ = widthUsed - width + 1;
            break;
        case Qt::AlignHCenter:
            scroll_ = (widthUsed - width) / 2;
            break;
        default:
            scroll_ = 0;
            break;
        }
    } else if (caretX - scroll_ >= width) {
        scroll_ = caretX - width + 1;
    } else if (caretX - scroll_ < 0 && scroll_ < widthUsed) {
        scroll_ = caretX;
    } else if (widthUsed - scroll_ < width) {
        scroll_ = widthUsed - width + 1;
    } else {
        scroll_ = qMax(0, scroll_);
    }
}

QPointF LineEdit::TextOrigin() const {
    // The baseline stays where the widget's own font puts it, whatever fonts the text falls
    // back to.
    const int ascent = qRound(Line().Ascent());
    return QPoint(ContentsRect().x() + HorizontalMargin - scroll_,
                  lineTop_ - (ascent - fontMetrics().ascent()));
}

QRect LineEdit::CaretRect(int displayIndex) const {
    const int x = qRound(Line().XAt(displayIndex));
    return QRect(x - 5, 0, CaretWidth() + 9, int(Line().Height()) + 1)
        .translated(TextOrigin().toPoint());
}

QRect LineEdit::TextRect(int from, int to) const {
    // The pre-edit text sits between the characters before and after the cursor, in neither.
    const int start = from >= cursorPosition() ? from + int(preedit_.size()) : from;
    const int end = qMax(start, DisplayIndex(to));
    const TextLine& line = Line();
    const qreal left = line.XAt(start);
    const qreal right = line.XAt(end);
    return QRectF(TextOrigin() + QPointF(qMin(left, right), 0),
                  QSizeF(qAbs(right - left), line.Height()))
        .toAlignedRect();
}

int LineEdit::TextIndexAt(QPoint point, QTextLine::CursorPosition where) const {
    const int index = Line().IndexAt(point.x() - TextOrigin().x(), where);
    const int cursor = cursorPosition();
    return index > cursor ? qMax(cursor, index - int(preedit_.size())) : index;
}

void LineEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QStyleOptionFrame panel = Panel();
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = ContentsRect();
    painter.setClipRect(contents);
    PlaceText();

    const TextLine& line = Line();
    const QPointF origin = TextOrigin();
    const QPalette palette = this->palette();
    painter.setPen(palette.text().color());
    TextSelection selection;
    if (hasSelectedText()) {
        selection = {DisplayIndex(selectionStart()), DisplayIndex(selectionEnd()),
                     palette.brush(QPalette::Highlight), palette.brush(QPalette::HighlightedText)};
    }
    line.Draw(painter, origin, contents, preeditFormats_, selection);
    if (caretVisible_ && caretOn_ && !preeditCaretHidden_ && !isReadOnly())
        line.DrawCaret(painter, origin, CaretIndex(), CaretWidth());
}

bool LineEdit::event(QEvent* event) {
    if (event->type() == QEvent::Polish)
        UseEditingFont();
    return QLineEdit::event(event);
}

bool LineEdit::UseEditingFont() {
    if (font() == EditingFont(font()))
        return false;
    setFont(EditingFont(font())); // comes back through changeEvent
    return true;
}

void LineEdit::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
        displayFont_ = ShownFont(font());
        lineValid_ = false;
        if (UseEditingFont())
            return;
        break;
    case QEvent::LayoutDirectionChange:
        lineValid_ = false;
        break;
    default:
        break;
    }
    QLineEdit::changeEvent(event);
}

void LineEdit::RestartCaretBlink() {
    caretOn_ = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flashTime >= 2)
        caretBlink_.start(flashTime / 2, this);
    else
        caretBlink_.stop();
    update();
}

void LineEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == caretBlink_.timerId()) {
        caretOn_ = !caretOn_;
        update(CaretRect(CaretIndex())); // the caret alone: the text is not drawn again
    } else if (event->timerId() == tripleClick_.timerId()) {
        tripleClick_.stop();
    } else {
        QLineEdit::timerEvent(event);
    }
}

void LineEdit::focusInEvent(QFocusEvent* event) {
    // As QLineEdit takes the focus, but for its line control's caret blink, which would measure
    // the caret's place in QLineEdit's own layout at every blink: the caret here is this widget's.
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        if (!hasSelectedText())
            selectAll();
        break;
    default:
        break;
    }
    QWidget::focusInEvent(event);
    updateMicroFocus();
    const QStyleOptionFrame panel = Panel();
    caretVisible_ = (!hasSelectedText() && preedit_.isEmpty()) ||
                    style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &panel, this);
    RestartCaretBlink();
}

void LineEdit::focusOutEvent(QFocusEvent* event) {
    caretVisible_ = false;
    caretBlink_.stop();
    QLineEdit::focusOutEvent(event);
    update();
}

void LineEdit::keyPressEvent(QKeyEvent* event) {
    // The keys that set the text's direction, which QLineEdit keeps to itself.
    if (event->key() == Qt::Key_Direction_L || event->key() == Qt::Key_Direction_R) {
        direction_ = event->key() == Qt::Key_Direction_L ? Qt::LeftToRight : Qt::RightToLeft;
        lineValid_ = false;
    }
    QLineEdit::keyPressEvent(event);
    if (event->isAccepted())
        RestartCaretBlink();
}

void LineEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        return; // the context menu's
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && tripleClick_.isActive() &&
        (point - tripleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    const int index = TextIndexAt(point, QTextLine::CursorBetweenCharacters);
    if (event->modifiers() & Qt::ShiftModifier) {
        mouseAnchor_ = Anchor();
        setSelection(mouseAnchor_, index - mouseAnchor_);
    } else {
        mouseAnchor_ = index;
        setCursorPosition(index); // a middle button's release pastes here
    }
}

void LineEdit::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        const int index =
            TextIndexAt(event->position().toPoint(), QTextLine::CursorBetweenCharacters);
        setSelection(mouseAnchor_, index - mouseAnchor_); // scrolls along at the next paint
    }
}

void LineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The word and the spaces up to the click, as QLineEdit selects it.
    const QString text = this->text();
    const int index = TextIndexAt(event->position().toPoint(), QTextLine::CursorBetweenCharacters);
    QTextLayout words(text); // its word boundaries need no fonts
    const int start =
        words.previousCursorPosition(qMin(index + 1, int(text.size())), QTextLayout::SkipWords);
    int end = words.nextCursorPosition(start, QTextLayout::SkipWords);
    while (end > index && text[end - 1].isSpace())
        --end;
    mouseAnchor_ = start;
    setSelection(start, end - start);
    tripleClick_.start(QApplication::doubleClickInterval(), this);
    tripleClickPoint_ = event->position().toPoint();
}

void LineEdit::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void LineEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (isReadOnly() || !event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    setCursorPosition(TextIndexAt(event->position().toPoint(), QTextLine::CursorBetweenCharacters));
    caretVisible_ = true; // where the text would go
    update();
}

void LineEdit::dragLeaveEvent(QDragLeaveEvent*) {
    caretVisible_ = hasFocus();
    update();
}

void LineEdit::dropEvent(QDropEvent* event) {
    const QString dropped = event->mimeData()->text();
    caretVisible_ = hasFocus();
    if (dropped.isNull() || isReadOnly()) {
        event->ignore();
        update();
        return;
    }
    setCursorPosition(TextIndexAt(event->position().toPoint(), QTextLine::CursorBetweenCharacters));
    event->acceptProposedAction();
    insert(dropped);
}

void LineEdit::inputMethodEvent(QInputMethodEvent* event) {
    preedit_ = event->preeditString();
    preeditCaret_ = preedit_.size();
    preeditCaretHidden_ = false;
    // QLineEdit tells the input method where the caret is from inside the call below: from the
    // new pre-edit text, so that a candidate window follows the caret at every key.
    lineValid_ = false;
    QList<QInputMethodEvent::Attribute> formats;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCaret_ = attribute.start;
            preeditCaretHidden_ = attribute.length == 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            formats.append(attribute);
        }
    }
    QLineEdit::inputMethodEvent(event); // may commit text and move the cursor
    preeditFormats_.clear();
    for (const QInputMethodEvent::Attribute& format : formats) {
        preeditFormats_.append({cursorPosition() + format.start, format.length,
                                format.value.value<QTextFormat>().toCharFormat()});
    }
    lineValid_ = false;
    RestartCaretBlink();
}

QVariant LineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImCursorRectangle:
        PlaceText(); // scrolled as the next paint will show it
        return CaretRect(CaretIndex());
    case Qt::ImAnchorRectangle:
        PlaceText();
        return CaretRect(DisplayIndex(Anchor()));
    default:
        return QLineEdit::inputMethodQuery(query);
    }
}

} // namespace vcl::qt
