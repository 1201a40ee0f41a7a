#include "vcl/qt/lineedit/TextLine.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace vcl::qt {
namespace {

constexpr int ShortestPiece = 64;
constexpr int LongestPiece = 256;

// Right-to-left text is laid out whole: its order across pieces is the line's to decide.
bool HasRightToLeft(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// The first grapheme boundary at or after `at`. Clusters are short: the few characters around
// `at` decide.
qsizetype ClusterBoundaryFrom(const QString& text, qsizetype at) {
    const qsizetype from = qMax<qsizetype>(0, at - 16);
    const qsizetype to = qMin(text.size(), at + 16);
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text.constData() + from, to - from);
    clusters.setPosition(at - from);
    if (clusters.isAtBoundary())
        return at;
    const qsizetype next = clusters.toNextBoundary();
    return next == -1 ? to : from + next;
}

// Where the pieces of `text` end: after the last space that leaves a piece of at least
// ShortestPiece and at most LongestPiece, or else at LongestPiece; never inside a grapheme
// cluster.
QList<qsizetype> PieceEnds(const QString& text) {
    QList<qsizetype> ends;
    if (text.size() <= LongestPiece || HasRightToLeft(text)) {
        ends.append(text.size());
        return ends;
    }
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start + LongestPiece;
        if (end >= text.size()) {
            end = text.size();
        } else {
            qsizetype space = end;
            while (space > start + ShortestPiece && text[space - 1] != u' ')
                --space;
            // A mark may sit on a space: the cut waits for the end of the cluster.
            end = ClusterBoundaryFrom(text, space > start + ShortestPiece ? space : end);
        }
        ends.append(end);
        start = end;
    }
    return ends;
}

// The height QFontMetrics::boundingRect gives the text, measured once per distinct grapheme
// cluster: a measurement means a colour glyph's bitmap decoded, and a run of one pictograph is
// one pictograph as far as height goes.
int MeasureInkHeight(const QString& text, const QFont& font) {
    QSet<QStringView> seen;
    QString distinct;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0, end; (end = clusters.toNextBoundary()) != -1; start = end) {
        const QStringView cluster = QStringView(text).mid(start, end - start);
        if (!seen.contains(cluster)) {
            seen.insert(cluster);
            distinct += cluster;
        }
    }
    return distinct.isEmpty() ? 0 : QFontMetrics(font).boundingRect(distinct).height();
}

} // namespace

std::shared_ptr<const TextLine::Shape> TextLine::NewShape(const QString& text, const QFont& font,
                                                          Qt::LayoutDirection direction) {
    auto shape = std::make_shared<Shape>();
    shape->layout.setText(text);
    shape->layout.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    shape->layout.setTextOption(option);
    shape->layout.setCacheEnabled(true);
    shape->layout.beginLayout();
    shape->layout.createLine();
    shape->layout.endLayout();
    const QTextLine line = shape->layout.lineAt(0);
    shape->width = line.naturalTextWidth();
    shape->ascent = line.ascent();
    shape->descent = line.descent();
    shape->inkHeight = MeasureInkHeight(text, font);
    return shape;
}

void TextLine::SetText(const QString& text, const QFont& font, Qt::LayoutDirection direction) {
    if (font != font_ || direction != direction_)
        shapes_.clear();
    font_ = font;
    direction_ = direction;

    QHash<QString, std::shared_ptr<const Shape>> shapes;
    pieces_.clear();
    width_ = ascent_ = descent_ = 0;
    inkHeight_ = 0;
    qsizetype start = 0;
    for (const qsizetype end : PieceEnds(text)) {
        const QString pieceText = text.mid(start, end - start);
        std::shared_ptr<const Shape> shape = shapes.value(pieceText);
        if (!shape)
            shape = shapes_.value(pieceText);
        if (!shape)
            shape = NewShape(pieceText, font, direction);
        shapes.insert(pieceText, shape);
        pieces_.append({int(start), int(end - start), width_, shape});
        width_ += shape->width;
        ascent_ = qMax(ascent_, shape->ascent);
        descent_ = qMax(descent_, shape->descent);
        inkHeight_ = qMax(inkHeight_, shape->inkHeight);
        start = end;
    }
    shapes_ = std::move(shapes);
}

qsizetype TextLine::PieceAt(int index) const {
    const auto after = std::upper_bound(pieces_.begin(), pieces_.end(), index,
                                        [](int i, const Piece& piece) { return i < piece.start; });
    return qMax<qsizetype>(0, after - pieces_.begin() - 1);
}

qsizetype TextLine::PieceAtX(qreal x) const {
    const auto after = std::upper_bound(pieces_.begin(), pieces_.end(), x,
                                        [](qreal at, const Piece& piece) { return at < piece.x; });
    return qMax<qsizetype>(0, after - pieces_.begin() - 1);
}

QPointF TextLine::PieceOrigin(const Piece& piece, QPointF origin) const {
    // Each piece's baseline sits on the line's.
    return origin + QPointF(piece.x, ascent_ - piece.shape->ascent);
}

qreal TextLine::XAt(int index) const {
    const Piece& piece = pieces_.at(PieceAt(index));
    return piece.x + piece.shape->layout.lineAt(0).cursorToX(index - piece.start);
}

int TextLine::IndexAt(qreal x, QTextLine::CursorPosition where) const {
    const Piece& piece = pieces_.at(PieceAtX(x));
    return piece.start + piece.shape->layout.lineAt(0).xToCursor(x - piece.x, where);
}

void TextLine::Draw(QPainter& painter, QPointF origin, qreal left, qreal right,
                    const QList<QTextLayout::FormatRange>& formats) const {
    for (qsizetype i = PieceAtX(left - origin.x()); i < pieces_.size(); ++i) {
        const Piece& piece = pieces_.at(i);
        if (origin.x() + piece.x >= right)
            break;
        QList<QTextLayout::FormatRange> pieceFormats;
        for (const QTextLayout::FormatRange& format : formats) {
            const int from = qMax(format.start, piece.start);
            const int to = qMin(format.start + format.length, piece.start + piece.length);
            if (from < to)
                pieceFormats.append({from - piece.start, to - from, format.format});
        }
        piece.shape->layout.draw(&painter, PieceOrigin(piece, origin), pieceFormats);
    }
}

QRectF TextLine::SelectionRect(QPointF origin, int from, int to, const QRectF& clip) const {
    // As QTextLayout lays a selection on a line: within the line, moved to whole pixels.
    QRectF line(origin.x(), origin.y(), width_, Height());
    line.setBottom(std::ceil(line.bottom()));
    const qreal left = XAt(from);
    const qreal right = XAt(to);
    QRectF rect = line & clip &
                  QRectF(origin.x() + qMin(left, right), origin.y(), qAbs(right - left), Height());
    rect.moveTopLeft(QPointF(std::floor(rect.left()), std::floor(rect.top())));
    return rect;
}

void TextLine::DrawCaret(QPainter& painter, QPointF origin, int index, int width) const {
    const Piece& piece = pieces_.at(PieceAt(index));
    piece.shape->layout.drawCursor(&painter, PieceOrigin(piece, origin), index - piece.start,
                                   width);
}

} // namespace vcl::qt
