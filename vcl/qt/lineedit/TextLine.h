#pragma once

#include "vcl/qt/EmojiRuns.h"
#include "vcl/qt/lineedit/PieceCuts.h"
#include "vcl/qt/lineedit/TextItems.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRegion>
#include <QTextLayout>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

class QPainter;

namespace vcl::qt {

// A stretch of a line drawn as selected: its background and its text's colour.
struct TextSelection {
    int from = 0, to = 0;
    QBrush background;
    QBrush text;
};

// A single line of text as QTextLayout lays it out, in pieces of a few hundred characters that
// are kept from one text to the next: a change lays out again only the pieces whose text is
// new, and drawing or measuring touches only the pieces concerned.
//
// The paragraph's direction is the caller's. Unicode's bidirectional algorithm, over the whole
// line (ICU), gives runs of one direction; each run is cut where PieceCuts finds it safe, and the
// pieces are laid out in their run's direction and set side by side in visual order, each at
// the advance of the ones before. A line with embeddings, overrides, isolates or tabs, whose
// pieces would depend on each other, is laid out whole.
//
// Geometry is in the line's own coordinates: x from the line's left end, y from the top of the
// line, whose baseline is at Ascent(). Indices are UTF-16 indices into the text.
class TextLine {
  public:
    // With `formats` laid over it, as an input method's over the text it composes.
    void SetText(const QString& text, const QFont& font, Qt::LayoutDirection direction,
                 const QList<QTextLayout::FormatRange>& formats = {});
    // As last set.
    const QString& Text() const { return text_; }
    const QFont& Font() const { return font_; }
    Qt::LayoutDirection Direction() const { return direction_; }
    const QList<QTextLayout::FormatRange>& Formats() const { return formats_; }
    // How many pieces it is laid out in.
    qsizetype Pieces() const { return pieces_.size(); }

    // As QTextLine::naturalTextWidth() of the whole line.
    qreal Width() const { return width_; }
    qreal Ascent() const { return ascent_; }
    // As QTextLine::height(): up to a whole pixel.
    qreal Height() const { return std::ceil(ascent_ + descent_); }
    // The height of the text's ink as QFontMetrics::boundingRect measures it.
    int InkHeight() const { return inkHeight_; }

    // As QTextLine::cursorToX and xToCursor of the whole line; but the place of a click is
    // never inside a surrogate pair, where Qt 6.4 to 6.8 may find a cluster's end (in an Indic
    // script's, Thai's, Tibetan's, Myanmar's or Khmer's item, every character of no script of its
    // own ends one: QUnicodeTools' tailored attributes).
    qreal XAt(int index) const;
    int IndexAt(qreal x,
                QTextLine::CursorPosition where = QTextLine::CursorBetweenCharacters) const;

    // Draws what of the line `clip` shows, in the painter's pen, and the selection as
    // QTextLayout draws one.
    void Draw(QPainter& painter, QPointF origin, const QRectF& clip,
              const TextSelection& selection = {}) const;
    void DrawCaret(QPainter& painter, QPointF origin, int index, int width) const;

  private:
    // A piece laid out, maybe behind text it takes its script from (ScriptContext and
    // SplitContextStart in TextLine.cpp): the piece's own text starts at `contextLength` in the
    // layout, its own glyphs at `contextX`.
    struct Shape {
        QTextLayout layout;
        // Laid out without underlines where it has some: drawn so, with the underlines of the
        // line's pieces drawn after them (Underlines.h).
        std::optional<QTextLayout> plain;
        int contextLength = 0;
        qreal contextX = 0;
        qreal advance = 0, overhang = 0, ascent = 0, descent = 0;
        qreal itemAscent = 0, itemDescent = 0; // of its own items, without the context's
        int glyphs = 0;

        QTextLine Line() const { return layout.lineAt(0); }
        QString Text() const { return layout.text().mid(contextLength); }
        // As QTextLine::cursorToX of the piece's own text.
        qreal XAt(int index) const { return Line().cursorToX(index + contextLength) - contextX; }
        // How many glyphs draw the piece's text[from, to).
        int GlyphsOf(int from, int to) const {
            int glyphs = 0;
            for (const QGlyphRun& run : Line().glyphRuns(contextLength + from, to - from))
                glyphs += int(run.glyphIndexes().size());
            return glyphs;
        }
    };
    struct Piece {
        int start = 0, length = 0;
        int level = 0;
        int item = 0; // the item of QTextEngine's it is part of (TextItems.h)
        qreal x = 0;
        QString context; // as asked for (NewShape may lay the piece out without it)
        std::shared_ptr<const Shape> shape;

        int End() const { return start + length; }
    };

    // What a piece is laid out behind, for the script Qt gives it in the line (TextLine.cpp):
    // a letter of the other direction (ScriptContext), a letter of its own item before it, in a
    // format of its own (ScriptContext), the line's text before it (SplitContextStart) or a
    // character from after it in a format of its own (ScriptCarrier).
    enum class Context { OtherDirection, ItemLetter, LineBefore, Carrier };
    // Laid out with `formats`, counted from the context's start.
    std::shared_ptr<const Shape> NewShape(const QString& text, Qt::LayoutDirection direction,
                                          const QString& context, Context kind,
                                          const QList<QTextLayout::FormatRange>& formats) const;
    // The shape of the piece `text`, the line's [start, end), laid out in the direction of
    // `level` behind `context`, with the line's `formats` over it: from shapes_, or new.
    std::shared_ptr<const Shape> FindShape(QStringView text, int level, const QString& context,
                                           Context kind,
                                           const QList<QTextLayout::FormatRange>& formats,
                                           int start, int end);
    // The piece that holds the character at `index`.
    qsizetype PieceOf(int index) const;
    // The piece whose caret stands for `index`: at a boundary between runs, the one that goes
    // the paragraph's way, as QTextLine::cursorToX picks.
    qsizetype CaretPiece(int index) const;
    // The piece under x, in visual order; x at the edge of two pieces is the left one's.
    qsizetype PieceAtX(qreal x) const;
    // Where the piece's layout is drawn for the line at `origin`.
    QPointF PieceOrigin(const Piece& piece, QPointF origin) const;
    // Of the pieces between left and right, those of the items that hold part of
    // [itemsFrom, itemsTo).
    void DrawPieces(QPainter& painter, QPointF origin, qreal left, qreal right, int itemsFrom = 0,
                    int itemsTo = std::numeric_limits<int>::max()) const;
    QRegion SelectionArea(QPointF origin, int from, int to, const QRectF& clip) const;
    // The ink's height of the item `item` starts, with those that formats split from it, in a
    // line whose first strong character is `leadingStrong`, as measured before or now.
    int UnsplitInkHeight(const QString& text, int item, QStringView leadingStrong,
                         QHash<QString, int>& measured) const;
    void FindSplitClusters(const QString& text);
    int ClusterEnd(int index) const;
    // Whether `index` parts a surrogate pair.
    bool InsidePair(int index) const;
    // Whether a format split items_[item] from the item before it: the two are one of
    // QTextEngine's items.
    bool SplitFromPrevious(int item) const;
    // Whether a run of `level` goes against the paragraph.
    bool AgainstParagraph(int level) const;
    // Whether Qt 6.4 to 6.8 take `index`, inside items_[item], for the item's end: in an item
    // that goes against the paragraph, as many units from its start as it has glyphs ("äb" with
    // a composed "ä", after the "ä"; fewer glyphs than units with ligatures and pictographs
    // beyond U+FFFF), before an item that goes the other way.
    bool TakenForItemEnd(int item, int index) const;

    // The height of an item's glyphs, QTextEngine's, for the caret.
    struct ItemMetrics {
        qreal ascent = 0, descent = 0;
        int glyphs = 0;
    };

    QList<TextItem> items_;
    QList<ItemMetrics> itemMetrics_;
    QList<Piece> pieces_;     // in logical order
    QList<qsizetype> visual_; // indexes into pieces_, from left to right
    // Piece starts inside a cluster of the whole line: the places between characters around.
    QHash<int, std::pair<int, int>> splitClusters_;
    // By the pieces' texts, directions, contexts and formats: the pieces' own, and earlier
    // pieces' until it holds twice as many as there are pieces.
    QHash<QString, std::shared_ptr<const Shape>> shapes_;
    // The ink's heights of items, by their texts.
    QHash<QString, int> inkHeights_;
    PieceCuts cuts_;
    // The text before, and its emoji runs: found again only after what an edit kept.
    QString text_;
    QList<EmojiRun> emojiRuns_;
    QList<QTextLayout::FormatRange> formats_;       // laid over it, as given
    QList<QTextLayout::FormatRange> layoutFormats_; // the emoji runs' with those over them
    QFont font_;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    bool bidirectional_ = false; // as QTextEngine's hasBidi
    int length_ = 0;
    qreal width_ = 0, ascent_ = 0, descent_ = 0;
    int inkHeight_ = 0;
};

} // namespace vcl::qt
