#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QTextLayout>

#include <memory>

class QPainter;

namespace vcl::qt {

// A single line of text, laid out in pieces of a few hundred characters that are kept from one
// text to the next: a change lays out again only the pieces whose text is new, and drawing or
// measuring touches only the pieces concerned. Pieces end after a space where they can, so an
// edit changes the pieces around it; identical pieces are laid out once.
//
// Geometry is in the line's own coordinates: x from the start of the text, y from the top of
// the line, whose baseline is at Ascent().
class TextLine {
  public:
    void SetText(const QString& text, const QFont& font, Qt::LayoutDirection direction);

    qreal Width() const { return width_; }
    qreal Ascent() const { return ascent_; }
    qreal Height() const { return ascent_ + descent_; }
    // The height of the text's ink as QFontMetrics::boundingRect measures it.
    int InkHeight() const { return inkHeight_; }

    qreal XAt(int index) const;
    int IndexAt(qreal x,
                QTextLine::CursorPosition where = QTextLine::CursorBetweenCharacters) const;

    // Draws the pieces that meet [left, right), in the painter's x, with `formats` applied.
    void Draw(QPainter& painter, QPointF origin, qreal left, qreal right,
              const QList<QTextLayout::FormatRange>& formats = {}) const;
    // The area a selection from `from` to `to` covers, within `clip`.
    QRectF SelectionRect(QPointF origin, int from, int to, const QRectF& clip) const;
    void DrawCaret(QPainter& painter, QPointF origin, int index, int width) const;

  private:
    struct Shape {
        QTextLayout layout;
        qreal width = 0, ascent = 0, descent = 0;
        int inkHeight = 0;
    };
    struct Piece {
        int start = 0, length = 0;
        qreal x = 0;
        std::shared_ptr<const Shape> shape;
    };

    static std::shared_ptr<const Shape> NewShape(const QString& text, const QFont& font,
                                                 Qt::LayoutDirection direction);
    // The piece holding `index`; at a boundary, the piece that starts there.
    qsizetype PieceAt(int index) const;
    qsizetype PieceAtX(qreal x) const;
    QPointF PieceOrigin(const Piece& piece, QPointF origin) const;

    QList<Piece> pieces_;
    QHash<QString, std::shared_ptr<const Shape>> shapes_; // by the pieces' texts
    QFont font_;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    qreal width_ = 0, ascent_ = 0, descent_ = 0;
    int inkHeight_ = 0;
};

} // namespace vcl::qt
