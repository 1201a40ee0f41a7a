#include "vcl/qt/lineedit/LineEdit.h"

#include <QApplication>
#include <QCompleter>
#include <QDropEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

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

// Where the cursor goes when a masked box takes the focus by a key: the first place that is not
// a separator (its mask's syntax as in QLineEdit::setInputMask).
int FirstMaskBlank(const QString& inputMask) {
    const QString mask = inputMask.left(inputMask.indexOf(u';'));
    int place = 0;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'\\') {
            ++i; // the next character stands for itself: a separator
            ++place;
        } else if (QStringView(u"AaNnXx90Dd#HhBb").contains(c)) {
            return place;
        } else if (!QStringView(u"<>!{}[]").contains(c)) {
            ++place;
        }
    }
    return place;
}

// The room QLineEdit keeps beside its text for its side widgets (actions, QWidgetActions and
// the clear button), which it keeps to itself: rebuilt from their sizes and places as
// QLineEditPrivate::effectiveTextMargins gives them (Qt 6.4 to 6.8).
bool IsSideWidget(const QLineEdit& edit, const QWidget& child) {
    if (child.inherits("QLineEditIconButton"))
        return true;
    const QList<QAction*> actions = edit.actions();
    return std::any_of(actions.begin(), actions.end(), [&](QAction* action) {
        const auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        return widgetAction && widgetAction->defaultWidget() == &child;
    });
}

bool IsFadingOut(const QLineEdit& edit, const QWidget& child) {
    // The clear button takes no room from the moment the text is empty.
    const auto* button = qobject_cast<const QToolButton*>(&child);
    return button && button->defaultAction() &&
           button->defaultAction()->objectName() == u"_q_qlineeditclearaction" &&
           edit.text().isEmpty();
}

QMargins SideWidgetMargins(const QLineEdit& edit) {
    const QStyle* style = edit.style();
    const int icon = style->pixelMetric(QStyle::PM_LineEditIconSize, nullptr, &edit);
    const int step = style->pixelMetric(QStyle::PM_LineEditIconMargin, nullptr, &edit) + icon + 6;
    QMargins margins;
    for (const QWidget* child : edit.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisibleTo(&edit) || !IsSideWidget(edit, *child) ||
            IsFadingOut(edit, *child))
            continue;
        if (child->geometry().center().x() < edit.width() / 2)
            margins.setLeft(margins.left() + step);
        else
            margins.setRight(margins.right() + step);
    }
    return margins;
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

bool LineEdit::ShowsPlaceholder() const {
    // As QLineEdit: while empty, focused too, unless centred and focused.
    return !placeholderText().isEmpty() && text().isEmpty() && preedit_.isEmpty() &&
           !((alignment() & Qt::AlignHCenter) && hasFocus());
}

const TextLine& LineEdit::Line() const {
    // What QLineEdit shows: its text as echoed and masked, control characters as spaces. A
    // password's echo changes it without a change of text.
    QString shown = displayText();
    if (!preedit_.isEmpty())
        shown.insert(cursorPosition(), preedit_);
    if (!lineValid_ || shown != shown_) {
        // As QLineEdit's layout takes it: the shown text's own direction, unless a key set one.
        const Qt::LayoutDirection direction = direction_ != Qt::LayoutDirectionAuto ? direction_
                                              : shown.isRightToLeft() ? Qt::RightToLeft
                                                                      : Qt::LeftToRight;
        line_.SetText(shown, displayFont_, direction);
        shown_ = shown;
        // QLineEdit measures its line's height on the text as typed, not as shown: where
        // control characters show as spaces, or a password as bullets, they may differ.
        const QString typed = text();
        inkHeight_ = typed == displayText()
                         ? line_.InkHeight()
                         : QFontMetrics(displayFont_).boundingRect(typed + preedit_).height();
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
        .marginsRemoved(textMargins() + SideWidgetMargins(*this));
}

LineEdit::TextPlace LineEdit::NextPlace() const {
    const TextLine& line = Line();
    const QRect contents = ContentsRect();
    const int inkHeight = ShowsPlaceholder()
                              ? QFontMetrics(displayFont_).boundingRect(placeholderText()).height()
                              : inkHeight_;
    TextPlace place = place_;
    place.height = qMax(inkHeight, fontMetrics().height());
    const Qt::Alignment alignment =
        QStyle::visualAlignment(AlignmentDirection(), this->alignment());
    switch (alignment & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom:
        place.top = contents.y() + contents.height() - place.height - VerticalMargin;
        break;
    case Qt::AlignTop:
        place.top = contents.y() + VerticalMargin;
        break;
    default:
        place.top = contents.y() + (contents.height() - place.height + 1) / 2;
        break;
    }

    const int width = contents.width() - 2 * HorizontalMargin;
    const int caretX = qRound(line.XAt(CaretIndex()));
    const int widthUsed = qRound(line.Width()) + 1;
    int& scroll = place.scroll;
    if (widthUsed <= width) {
        switch (alignment & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
        case Qt::AlignRight:
            scroll = widthUsed - width + 1;
            break;
        case Qt::AlignHCenter:
            scroll = (widthUsed - width) / 2;
            break;
        default:
            scroll = 0;
            break;
        }
    } else if (caretX - scroll >= width) {
        scroll = caretX - width + 1;
    } else if (caretX - scroll < 0 && scroll < widthUsed) {
        scroll = caretX;
    } else if (widthUsed - scroll < width) {
        scroll = widthUsed - width + 1;
    } else {
        scroll = qMax(0, scroll);
    }
    return place;
}

QPointF LineEdit::TextOrigin(const TextPlace& place) const {
    // The baseline stays where the widget's own font puts it, whatever fonts the text falls
    // back to.
    const int ascent = qRound(Line().Ascent());
    return QPoint(ContentsRect().x() + HorizontalMargin - place.scroll,
                  place.top - (ascent - fontMetrics().ascent()));
}

QRect LineEdit::CaretRect(int displayIndex, const TextPlace& place) const {
    const int x = qRound(Line().XAt(displayIndex));
    return QRect(x - 5, 0, CaretWidth() + 9, int(Line().Height()) + 1)
        .translated(TextOrigin(place).toPoint());
}

QRect LineEdit::TextRect(int from, int to) const {
    // The pre-edit text sits between the characters before and after the cursor, in neither.
    const int start = from >= cursorPosition() ? from + int(preedit_.size()) : from;
    const int end = qMax(start, DisplayIndex(to));
    const TextLine& line = Line();
    const qreal left = line.XAt(start);
    const qreal right = line.XAt(end);
    return QRectF(TextOrigin(place_) + QPointF(qMin(left, right), 0),
                  QSizeF(qAbs(right - left), line.Height()))
        .toAlignedRect();
}

int LineEdit::TextIndexAt(QPoint point, QTextLine::CursorPosition where) const {
    const int index = Line().IndexAt(point.x() - TextOrigin(place_).x(), where);
    const int cursor = cursorPosition();
    return index > cursor ? qMax(cursor, index - int(preedit_.size())) : index;
}

void LineEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QStyleOptionFrame panel = Panel();
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = ContentsRect();
    painter.setClipRect(contents);
    place_ = NextPlace();

    const QPalette palette = this->palette();
    if (ShowsPlaceholder())
        DrawPlaceholder(painter, contents);
    const TextLine& line = Line();
    const QPointF origin = TextOrigin(place_);
    painter.setPen(palette.text().color());
    const bool caretShows = caretVisible_ && caretOn_ && !isReadOnly();
    const bool masked = !inputMask().isEmpty();
    TextSelection selection;
    if (hasSelectedText()) {
        selection = {DisplayIndex(selectionStart()), DisplayIndex(selectionEnd()),
                     palette.brush(QPalette::Highlight), palette.brush(QPalette::HighlightedText)};
    } else if (masked && caretShows) {
        // A masked box's caret is the character it stands on, in reverse.
        selection = {cursorPosition(), cursorPosition() + 1, palette.brush(QPalette::Text),
                     palette.brush(QPalette::Window)};
    }
    line.Draw(painter, origin, contents, preeditFormats_, selection);
    if (caretShows && !masked && !preeditCaretHidden_)
        line.DrawCaret(painter, origin, CaretIndex(), CaretWidth());
}

void LineEdit::DrawPlaceholder(QPainter& painter, const QRect& contents) const {
    // In the placeholder's own direction, elided to the line, in the placeholder colour.
    const QString placeholder = placeholderText();
    const Qt::LayoutDirection direction =
        placeholder.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const QRect lineRect(contents.x() + HorizontalMargin, place_.top,
                         contents.width() - 2 * HorizontalMargin, place_.height);
    painter.save();
    painter.setPen(palette().placeholderText().color());
    painter.setFont(displayFont_);
    painter.setLayoutDirection(direction);
    painter.drawText(
        lineRect, int(QStyle::visualAlignment(direction, alignment())),
        QFontMetrics(displayFont_).elidedText(placeholder, Qt::ElideRight, lineRect.width()));
    painter.restore();
}

bool LineEdit::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Polish:
        UseEditingFont();
        break;
    case QEvent::Show:
        // QLineEdit would start its line control's caret blink here when focused (and does
        // nothing else with the event).
        if (hasFocus())
            ShowCaret();
        return QWidget::event(event);
    case QEvent::Hide:
        caretBlink_.stop();
        break;
    default:
        break;
    }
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
    case QEvent::ReadOnlyChange:
        RestartCaretBlink();
        break;
    default:
        break;
    }
    QLineEdit::changeEvent(event);
}

void LineEdit::RestartCaretBlink() {
    caretOn_ = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && !isReadOnly() && flashTime >= 2)
        caretBlink_.start(flashTime / 2, this);
    else
        caretBlink_.stop();
    update();
}

void LineEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == caretBlink_.timerId()) {
        caretOn_ = !caretOn_;
        if (inputMask().isEmpty())
            update(CaretRect(CaretIndex(), place_)); // the caret alone: the text is not drawn again
        else
            update(); // the character under a masked box's caret, as QLineEdit updates it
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
        if (!inputMask().isEmpty())
            setCursorPosition(FirstMaskBlank(inputMask()));
        else if (!hasSelectedText())
            selectAll();
        break;
    default:
        break;
    }
    QWidget::focusInEvent(event);
    updateMicroFocus();
    ShowCaret();
    if (QCompleter* completer = this->completer()) {
        completer->setWidget(this);
        completion_ = {connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
                               &QLineEdit::setText),
                       connect(completer, qOverload<const QString&>(&QCompleter::highlighted), this,
                               &LineEdit::ShowCompletion)};
    }
}

void LineEdit::ShowCaret() {
    const QStyleOptionFrame panel = Panel();
    caretVisible_ = (!hasSelectedText() && preedit_.isEmpty()) ||
                    style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &panel, this);
    RestartCaretBlink();
}

void LineEdit::ShowCompletion(const QString& completion) {
    // As QLineEdit shows a highlighted completion: inline, the part not typed yet is selected.
    if (completer()->completionMode() != QCompleter::InlineCompletion) {
        setText(completion);
        return;
    }
    const int typed = cursorPosition();
    setText(text().left(typed) + completion.mid(typed));
    setSelection(int(text().size()), typed - int(text().size()));
}

void LineEdit::focusOutEvent(QFocusEvent* event) {
    caretVisible_ = false;
    caretBlink_.stop();
    for (const QMetaObject::Connection& connection : completion_)
        disconnect(connection);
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

int LineEdit::PreeditOffsetAt(QPoint point) const {
    if (preedit_.isEmpty())
        return -1;
    const int offset =
        Line().IndexAt(point.x() - TextOrigin(place_).x(), QTextLine::CursorBetweenCharacters) -
        cursorPosition();
    return offset >= 0 && offset <= preedit_.size() ? offset : -1;
}

void LineEdit::CommitPreedit() {
    if (preedit_.isEmpty())
        return;
    setCursorPosition(cursorPosition()); // QLineEdit's commit, before any move of the cursor
    if (!preedit_.isEmpty()) {
        preedit_.clear();
        preeditFormats_.clear();
        lineValid_ = false;
        update();
    }
}

void LineEdit::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    pressPoint_ = point;
    if (PreeditOffsetAt(point) >= 0)
        return; // the input method's, at the release
    if (event->button() == Qt::RightButton)
        return; // the context menu's, which leaves a composition to the input method
    CommitPreedit();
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
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Quick selection, as in QLineEdit: beyond a threshold below the press, to the end; above
    // it, to the start (in the widget's direction, as QLineEdit takes it).
    const QPoint point = event->position().toPoint();
    const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    if (threshold > 0 && point.y() > pressPoint_.y() + threshold) {
        rightToLeft ? home(true) : end(true);
    } else if (threshold > 0 && point.y() + threshold < pressPoint_.y()) {
        rightToLeft ? end(true) : home(true);
    } else if (!preedit_.isEmpty()) {
        const int start = TextIndexAt(pressPoint_, QTextLine::CursorBetweenCharacters);
        const int index = TextIndexAt(point, QTextLine::CursorBetweenCharacters);
        if (start != index)
            setSelection(start, index - start);
    } else {
        const int index = TextIndexAt(point, QTextLine::CursorBetweenCharacters);
        setSelection(mouseAnchor_, index - mouseAnchor_); // scrolls along at the next paint
    }
}

void LineEdit::mouseReleaseEvent(QMouseEvent* event) {
    // A click in the pre-edit text goes to the input method (which may commit it or move
    // within it); QLineEdit would place it by its own, never shown, layout.
    const int offset = PreeditOffsetAt(event->position().toPoint());
    if (offset >= 0) {
        QGuiApplication::inputMethod()->invokeAction(QInputMethod::Click, offset);
        return;
    }
    QLineEdit::mouseReleaseEvent(event); // the selection clipboard
}

void LineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    int index = Line().IndexAt(event->position().x() - TextOrigin(place_).x(),
                               QTextLine::CursorBetweenCharacters);
    if (!preedit_.isEmpty()) {
        // As QLineEdit: the pre-edit text is committed first, and a click on it stays within
        // what was committed.
        const int cursor = cursorPosition();
        const int preeditLength = int(preedit_.size());
        const bool onPreedit = index >= cursor && index - cursor <= preeditLength;
        const int length = int(text().size());
        CommitPreedit();
        const int committed = int(text().size()) - length;
        if (onPreedit && committed == 0)
            return; // the word went with the pre-edit text
        if (onPreedit)
            index = qBound(cursor, index, cursor + committed);
        else if (index > cursor)
            index += committed - preeditLength;
    }
    // The word and the spaces up to the click, as QLineEdit selects it.
    const QString text = this->text();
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
        return CaretRect(CaretIndex(), NextPlace()); // as the next paint will show it
    case Qt::ImAnchorRectangle:
        return CaretRect(DisplayIndex(Anchor()), NextPlace());
    default:
        return QLineEdit::inputMethodQuery(query);
    }
}

} // namespace vcl::qt
