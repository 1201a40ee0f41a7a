#include "vcl/qt/lineedit/AccessibleLineEdit.h"

#include "vcl/qt/lineedit/TextGeometry.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <memory>
#include <utility>

namespace vcl::qt {
namespace {

// Positions in a UTF-16 text counted in code points, and back. A code unit inside a surrogate
// pair counts as after the pair: no position ever falls inside one.
class CodePoints {
  public:
    explicit CodePoints(const QString& text) : size_(text.size()) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate())
                pairs_.append(i++);
        }
    }

    int Count() const { return int(size_ - pairs_.size()); }

    int FromUnits(qsizetype unit) const {
        unit = std::clamp<qsizetype>(unit, 0, size_);
        // Each pair that ends before `unit` counts once for its two units; so does one that
        // `unit` falls inside, which then counts as after it.
        const auto pairs = std::lower_bound(pairs_.begin(), pairs_.end(), unit - 1);
        return int(unit - (pairs - pairs_.begin()));
    }

    qsizetype ToUnits(int codePoint) const {
        codePoint = std::clamp(codePoint, 0, Count());
        // Pair j starts at code point pairs_[j] - j.
        qsizetype before = 0;
        for (qsizetype low = 0, high = pairs_.size(); low < high;) {
            const qsizetype middle = (low + high) / 2;
            if (pairs_[middle] - middle < codePoint)
                low = before = middle + 1;
            else
                high = middle;
        }
        return codePoint + before;
    }

  private:
    qsizetype size_;
    QList<qsizetype> pairs_; // where each surrogate pair starts
};

struct Segment {
    qsizetype start = 0, end = 0;
};

// The segment of the given kind that holds the code unit at `index` (< text.size()).
Segment SegmentAt(const QString& text, qsizetype index, QAccessible::TextBoundaryType type) {
    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    switch (type) {
    case QAccessible::CharBoundary:
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        finderType = QTextBoundaryFinder::Sentence;
        break;
    default: // one line, one paragraph
        return {0, text.size()};
    }
    QTextBoundaryFinder boundaries(finderType, text);
    boundaries.setPosition(index + 1);
    const qsizetype start = boundaries.toPreviousBoundary();
    return {start, boundaries.toNextBoundary()};
}

// An edit box made accessible in characters: where its text is shown, and the text as screen
// readers were last told it. A child of the edit box.
class Announcer : public QObject {
  public:
    Announcer(QLineEdit* edit, TextGeometry geometry)
        : QObject(edit), geometry_(std::move(geometry)), announced_(edit->text()) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
            Announce(edit, announced_, text);
            announced_ = text;
        });
    }

    // The announcer of a line edit made accessible in characters; none for anything else,
    // including an edit box whose destruction has gone past QLineEdit's part.
    static Announcer* Of(QObject* object) {
        if (auto* edit = qobject_cast<QLineEdit*>(object)) {
            for (QObject* child : edit->children()) {
                if (auto* announcer = dynamic_cast<Announcer*>(child))
                    return announcer;
            }
        }
        return nullptr;
    }

    const TextGeometry& Geometry() const { return geometry_; }

  private:
    static void Announce(QLineEdit* edit, const QString& before, const QString& after);

    TextGeometry geometry_;
    QString announced_;
};

class AccessibleLineEdit : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
  public:
    AccessibleLineEdit(QLineEdit* edit, TextGeometry geometry)
        : QAccessibleWidget(edit, QAccessible::EditableText), geometry_(std::move(geometry)) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value)
            return Edit()->text();
        return QAccessibleWidget::text(which);
    }

    void setText(QAccessible::Text which, const QString& text) override {
        if (which == QAccessible::Value)
            Edit()->setText(text);
        else
            QAccessibleWidget::setText(which, text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Edit()->isReadOnly();
        state.editable = !state.readOnly;
        state.selectableText = true;
        return state;
    }

    // ---- Text, in code points ----

    int characterCount() const override { return CodePoints(Edit()->text()).Count(); }

    QString text(int start, int end) const override {
        const QString text = Edit()->text();
        const CodePoints index(text);
        const qsizetype from = index.ToUnits(start);
        return text.mid(from, qMax<qsizetype>(0, index.ToUnits(end) - from));
    }

    int cursorPosition() const override {
        return CodePoints(Edit()->text()).FromUnits(Edit()->cursorPosition());
    }

    void setCursorPosition(int position) override {
        Edit()->setCursorPosition(int(CodePoints(Edit()->text()).ToUnits(position)));
    }

    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }

    void selection(int index, int* start, int* end) const override {
        *start = *end = -1;
        if (index != 0 || !Edit()->hasSelectedText())
            return;
        const CodePoints codePoints(Edit()->text());
        *start = codePoints.FromUnits(Edit()->selectionStart());
        *end = codePoints.FromUnits(Edit()->selectionEnd());
    }

    void setSelection(int index, int start, int end) override {
        if (index != 0)
            return;
        const CodePoints codePoints(Edit()->text());
        const auto from = int(codePoints.ToUnits(start));
        Edit()->setSelection(from, int(codePoints.ToUnits(end)) - from);
    }

    void addSelection(int start, int end) override { setSelection(0, start, end); }

    void removeSelection(int index) override {
        if (index == 0 && Edit()->hasSelectedText())
            Edit()->setCursorPosition(Edit()->cursorPosition()); // keeps the caret
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return TextAround(offset, type, 0, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        return TextAround(offset, type, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        return TextAround(offset, type, +1, start, end);
    }

    QRect characterRect(int offset) const override {
        const CodePoints codePoints(Edit()->text());
        const QRect rect = geometry_.textRect(int(codePoints.ToUnits(offset)),
                                              int(codePoints.ToUnits(offset + 1)));
        return QRect(Edit()->mapToGlobal(rect.topLeft()), rect.size());
    }

    int offsetAtPoint(const QPoint& point) const override {
        const int index =
            geometry_.textIndexAt(Edit()->mapFromGlobal(point), QTextLine::CursorOnCharacter);
        return CodePoints(Edit()->text()).FromUnits(index);
    }

    void scrollToSubstring(int start, int end) override {
        const CodePoints codePoints(Edit()->text());
        Edit()->setCursorPosition(int(codePoints.ToUnits(end)));
        Edit()->setCursorPosition(int(codePoints.ToUnits(start)));
    }

    QString attributes(int, int* start, int* end) const override {
        *start = 0; // one run of plain text
        *end = characterCount();
        return {};
    }

    // ---- Editing, in code points ----

    void deleteText(int start, int end) override { replaceText(start, end, {}); }

    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }

    void replaceText(int start, int end, const QString& text) override {
        if (Edit()->isReadOnly())
            return;
        const CodePoints codePoints(Edit()->text());
        const auto from = int(codePoints.ToUnits(start));
        Edit()->setSelection(from, int(codePoints.ToUnits(end)) - from);
        Edit()->insert(text); // replaces the selection, as typing would, with its undo step
    }

  private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    TextGeometry geometry_;

    // The segment at `offset`, or the one before or after it (`step` -1 or +1).
    QString TextAround(int offset, QAccessible::TextBoundaryType type, int step, int* start,
                       int* end) const {
        const QString text = Edit()->text();
        const CodePoints codePoints(text);
        if (offset == -2) // by convention, the caret
            offset = codePoints.FromUnits(Edit()->cursorPosition());
        else if (offset == -1) // the end
            offset = codePoints.Count();
        *start = *end = -1;
        if (offset < 0 || offset > codePoints.Count())
            return {};

        const qsizetype index = codePoints.ToUnits(offset);
        const qsizetype size = text.size();
        Segment segment;
        if (step < 0) {
            const qsizetype at = index == size ? size : SegmentAt(text, index, type).start;
            if (at == 0)
                return {};
            segment = SegmentAt(text, at - 1, type);
        } else if (index == size) {
            *start = *end = offset;
            return {};
        } else {
            segment = SegmentAt(text, index, type);
            if (step > 0) {
                if (segment.end == size) {
                    *start = *end = codePoints.Count();
                    return {};
                }
                segment = SegmentAt(text, segment.end, type);
            }
        }
        if (segment.start == segment.end)
            return {};
        *start = codePoints.FromUnits(segment.start);
        *end = codePoints.FromUnits(segment.end);
        return text.mid(segment.start, segment.end - segment.start);
    }
};

QAccessibleInterface* NewAccessibleLineEdit(const QString&, QObject* object) {
    if (const Announcer* announcer = Announcer::Of(object))
        return new AccessibleLineEdit(static_cast<QLineEdit*>(object), announcer->Geometry());
    return nullptr;
}

QAccessible::UpdateHandler forwardUpdate = nullptr;
bool announcing = false;

void Forward(QAccessibleEvent* event) {
    if (forwardUpdate) {
        forwardUpdate(event);
        return;
    }
    // Qt's own delivery runs when no handler is installed.
    const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(self);
}

void FilterUpdate(QAccessibleEvent* event) {
    switch (event->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
        if (!announcing && Announcer::Of(event->object()))
            return; // in code units: the Announcer tells it in characters
        break;
    default:
        break;
    }
    Forward(event);
}

void Announcer::Announce(QLineEdit* edit, const QString& before, const QString& after) {
    if (!QAccessible::isActive() || before == after)
        return;
    const TextChange change = Difference(before, after);
    announcing = true;
    if (change.removed.isEmpty()) {
        QAccessibleTextInsertEvent event(edit, change.position, change.inserted);
        QAccessible::updateAccessibility(&event);
    } else if (change.inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(edit, change.position, change.removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(edit, change.position, change.removed, change.inserted);
        QAccessible::updateAccessibility(&event);
    }
    announcing = false;
}

// Where a plain QLineEdit shows its text. It tells only where its caret is, so the text is laid
// out as QLineEdit lays it out (one line, in its font, trailing spaces included) and placed by
// the caret. QLineEdit puts the caret at the rounded x of its place, and its caret rectangle
// starts 5 pixels before.
class PlainLineEditGeometry {
  public:
    explicit PlainLineEditGeometry(const QLineEdit* edit) : edit_(edit) {}

    QRect TextRect(int from, int to) const {
        const Placed text = Place();
        const int left = text.XAt(from), right = text.XAt(to);
        return QRect(qMin(left, right), text.top, qAbs(right - left), qCeil(text.line.height()));
    }

    int TextIndexAt(QPoint point, QTextLine::CursorPosition where) const {
        const Placed text = Place();
        return text.line.xToCursor(point.x() - text.left, where);
    }

  private:
    struct Placed {
        std::unique_ptr<QTextLayout> layout;
        QTextLine line;
        int left = 0, top = 0; // where the line starts

        int XAt(int index) const { return left + qRound(line.cursorToX(index)); }
    };

    Placed Place() const {
        Placed text;
        text.layout = std::make_unique<QTextLayout>(edit_->text(), edit_->font());
        QTextOption option = text.layout->textOption();
        option.setTextDirection(edit_->layoutDirection());
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        text.layout->setTextOption(option);
        text.layout->beginLayout();
        text.line = text.layout->createLine();
        text.layout->endLayout();
        const QRect caret = edit_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        text.left = caret.x() + 5 - qRound(text.line.cursorToX(edit_->cursorPosition()));
        text.top = caret.y();
        return text;
    }

    const QLineEdit* edit_;
};

} // namespace

void MakeAccessibleInCharacters(QLineEdit* edit) {
    const auto geometry = std::make_shared<PlainLineEditGeometry>(edit);
    MakeAccessibleInCharacters(
        edit, {[geometry](int from, int to) { return geometry->TextRect(from, to); },
               [geometry](QPoint point, QTextLine::CursorPosition where) {
                   return geometry->TextIndexAt(point, where);
               }});
}

void MakeAccessibleInCharacters(QLineEdit* edit, TextGeometry geometry) {
    static const bool installed = [] {
        QAccessible::installFactory(NewAccessibleLineEdit);
        forwardUpdate = QAccessible::installUpdateHandler(FilterUpdate);
        return true;
    }();
    Q_UNUSED(installed);
    new Announcer(edit, std::move(geometry));
}

TextChange Difference(const QString& before, const QString& after) {
    // Between the common beginning and the common end.
    qsizetype head = 0;
    const qsizetype shorter = qMin(before.size(), after.size());
    while (head < shorter && before[head] == after[head])
        ++head;
    if (head > 0 && before[head - 1].isHighSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    if (tail > 0 && before[before.size() - tail].isLowSurrogate())
        --tail;
    return {CodePoints(before).FromUnits(head), before.mid(head, before.size() - head - tail),
            after.mid(head, after.size() - head - tail)};
}

} // namespace vcl::qt
