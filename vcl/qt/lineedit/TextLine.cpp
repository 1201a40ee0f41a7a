#include "vcl/qt/lineedit/TextLine.h"

#include "vcl/qt/EmojiRuns.h"
#include "vcl/qt/QtText.h"
#include "vcl/qt/lineedit/BidiRuns.h"
#include "vcl/qt/lineedit/TextItems.h"
#include "vcl/qt/lineedit/Underlines.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

namespace vcl::qt {
namespace {

// As QTextEngine decides whether a left-to-right line needs the bidirectional algorithm: a
// code unit of a right-to-left class, or an embedding, override or isolate.
bool TakesTheBidiAlgorithm(QChar c) {
    if (c.unicode() < 0x590)
        return false;
    switch (c.direction()) {
    case QChar::DirR:
    case QChar::DirAN:
    case QChar::DirAL:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

// The characters that share their first glyph with the one at `index` (a ligature, or a
// letter and the marks Qt gives its glyph), in a left-to-right line: from `first` to `last`,
// their glyph at `x`, `advance` wide.
struct GlyphShare {
    int first = 0, last = 0;
    qreal x = 0, advance = 0;
};

GlyphShare GlyphShareAt(const QTextLine& line, int index) {
    const int end = line.textStart() + line.textLength();
    // Which characters share a glyph, from QTextLine::glyphRuns; none shares one that Qt does
    // not draw (a soft hyphen's, a format character's of its own), which has no glyph run.
    using Glyph = std::optional<std::pair<quint32, qreal>>;
    const auto glyphOf = [&line, end](int at) -> Glyph {
        const QList<QGlyphRun> runs = at < end ? line.glyphRuns(at, 1) : QList<QGlyphRun>();
        if (runs.isEmpty() || runs.first().glyphIndexes().isEmpty())
            return std::nullopt;
        return std::pair(runs.first().glyphIndexes().first(), runs.first().positions().first().x());
    };
    const Glyph glyph = glyphOf(index);
    GlyphShare share{index, index + 1};
    if (glyph) {
        while (share.first > line.textStart() && glyphOf(share.first - 1) == glyph)
            --share.first;
        while (share.last < end && glyphOf(share.last) == glyph)
            ++share.last;
    }
    // Where, from QTextLine::cursorToX, which counts the glyphs drawn, as a selection does: in
    // Qt 6.4, QTextLine::glyphRuns places the glyphs of part of an item after the advances of
    // all before them, a soft hyphen's too, which is not drawn (6.8 leaves those out).
    const auto placeOf = [&line, end](int at) {
        return at < end ? line.cursorToX(at) : line.horizontalAdvance();
    };
    share.x = placeOf(share.first);
    share.advance = placeOf(share.last) - share.x;
    return share;
}

// Where QTextLayout lays a selection from `from` to `to` on a left-to-right line: from glyph to
// glyph, a glyph that several characters share split among them in Qt's fixed point, counting
// only those up to `to` where the selection starts in it (QTextLineItemIterator::
// getSelectionBounds and QTextEngine::offsetInLigature, Qt 6.4 to 6.8).
std::pair<qreal, qreal> SelectionBounds(const QTextLine& line, int from, int to) {
    const auto within = [](const GlyphShare& share, int at, int upTo) {
        const qint64 advance = qRound64(share.advance * 64);
        const int counted = qMin(share.last, upTo) - share.first;
        return share.x + qreal(advance * (at - share.first) / counted) / 64;
    };
    const GlyphShare start = GlyphShareAt(line, from);
    const qreal left = within(start, from, to);
    if (to >= line.textStart() + line.textLength())
        return {left, line.horizontalAdvance()};
    const GlyphShare end = GlyphShareAt(line, to);
    return {left, within(end, to, end.last)};
}

Qt::LayoutDirection DirectionOf(int level) {
    return level % 2 ? Qt::RightToLeft : Qt::LeftToRight;
}

bool IsStrong(char32_t c) {
    const QChar::Direction direction = QChar::direction(c);
    return direction == QChar::DirL || direction == QChar::DirR || direction == QChar::DirAL;
}

// The text's first character of a strong direction, which sets the paragraph's, or none.
QString LeadingStrong(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype at = i;
        if (IsStrong(CodePointAt(text, i)))
            return text.mid(at, i + 1 - at);
    }
    return {};
}

// The last letter of `script` in text[from, to), or none.
QString LastLetterOf(const QString& text, QChar::Script script, int from, int to) {
    for (int at = to - 1; at >= from; --at) {
        if (at > from && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate())
            --at;
        qsizetype i = at;
        const char32_t c = CodePointAt(text, i);
        if (QChar::script(c) != script)
            continue;
        if (IsStrong(c))
            return text.mid(at, i + 1 - at);
    }
    return {};
}

// Qt gives characters of no script of their own (marks, spaces, signs, pictographs) the script
// of the one before them, even across runs of other levels: a spacing mark after a Hebrew letter
// and a space is shaped as Hebrew, without the dotted circle of a mark on its own, a space after
// a Devanagari word in a right-to-left paragraph is set in the Devanagari font, and pictographs
// after a Devanagari word take that script's fallback faces and clusters. Laid out alone, a
// piece that starts with them would take another script. Before it goes the character its item
// takes the script from (the letter, past its marks): the last of the item's own before the
// piece, in pieces of other formats too (`itemLetter`), or else one just before the item, of the
// other direction, which Qt shapes apart from it.
QString ScriptContext(const QString& text, const TextItem& item, int start, int end,
                      const QString& itemLetter) {
    constexpr int Reach = 64;
    const QStringView piece = QStringView(text).mid(start, end - start);
    if (item.script <= QChar::Script_Common || LeadingScript(piece) == item.script)
        return {};
    if (!itemLetter.isEmpty())
        return itemLetter;
    const QString letter = LastLetterOf(text, item.script, qMax(0, start - Reach), start);
    if (letter.isEmpty() ||
        (QChar::direction(letter.toUcs4().first()) == QChar::DirL) == (item.level % 2 == 0))
        return {};
    // Not where the context would change the piece's bidi classes: before a non-spacing mark
    // (which takes the class of what precedes it), a format or control character, or a
    // paragraph or segment separator.
    const QList<uint> codePoints = piece.toUcs4();
    const bool changes = std::any_of(codePoints.cbegin(), codePoints.cend(), [](uint c) {
        const QChar::Direction direction = QChar::direction(c);
        return direction == QChar::DirNSM || direction == QChar::DirBN ||
               direction == QChar::DirB || direction == QChar::DirS ||
               QChar::category(c) == QChar::Other_Format;
    });
    const uint first = codePoints.first();
    if (QChar::direction(first) == QChar::DirNSM || (changes && !QChar::isMark(first)))
        return {};
    return letter;
}

// Qt resolves an item's script before formats split it: a part that starts with characters of
// no script of their own, or with marks (which keep the script before them), has the script of
// the part before, and laid out alone would take another (marks after an Arabic number sign
// shaped as Devanagari, each on a dotted circle). Such a piece goes behind the line's text from
// the nearest character of that script in the item: where that stands, or the piece's start.
int SplitContextStart(const QString& text, const TextItem& item, int itemStart, int start,
                      int end) {
    constexpr int Reach = 64;
    if (item.script <= QChar::Script_Common ||
        LeadingScript(QStringView(text).mid(start, end - start)) == item.script)
        return start;
    for (int at = start - 1; at >= qMax(itemStart, start - Reach); --at) {
        if (at > 0 && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate())
            --at;
        qsizetype i = at;
        if (QChar::script(CodePointAt(text, i)) == item.script)
            return at;
    }
    return start;
}

// Where the first character of `script` is in text[from, to), or `to`.
qsizetype FirstOfScript(const QString& text, QChar::Script script, qsizetype from, qsizetype to) {
    for (qsizetype at = from; at < to; ++at) {
        const qsizetype first = at;
        if (QChar::script(CodePointAt(text, at)) == script)
            return first;
    }
    return to;
}

// A piece with no character of its item's script, where none comes before it in the item (the
// item's leading spaces and signs, a part that formats split from the rest): Qt gives it the
// script of the first one after it, however far. That character, at `at`, laid out before it
// in a format of its own (which splits it off), if it goes the piece's way (a mark goes any
// way), so that the piece's bidi classes stay as they are alone; and a zero-width space, which
// ends its cluster (marks at the piece's start would join it).
QString ScriptCarrier(const QString& text, const TextItem& item, qsizetype at) {
    const qsizetype first = at;
    const QChar::Direction direction = QChar::direction(CodePointAt(text, at));
    const bool itsWay = item.level % 2 ? direction == QChar::DirR || direction == QChar::DirAL
                                       : direction == QChar::DirL;
    if (!itsWay && direction != QChar::DirNSM)
        return {};
    return text.mid(first, at + 1 - first) + QChar(0x200B);
}

QTextCharFormat CarrierFormat() {
    QTextCharFormat format;
    format.setProperty(QTextFormat::UserProperty, true);
    return format;
}

} // namespace

std::shared_ptr<const TextLine::Shape>
TextLine::NewShape(const QString& text, Qt::LayoutDirection direction, const QString& context,
                   Context kind, const QList<QTextLayout::FormatRange>& formats) const {
    auto shape = std::make_shared<Shape>();
    QTextOption option;
    option.setTextDirection(direction);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    const auto layOut = [&](QTextLayout& layout, const QList<QTextLayout::FormatRange>& with) {
        layout.setText(context + text);
        layout.setFont(font_);
        layout.setFormats(with);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
    };
    layOut(shape->layout, formats);
    if (std::any_of(formats.cbegin(), formats.cend(), [](const QTextLayout::FormatRange& each) {
            return each.format.underlineStyle() != QTextCharFormat::NoUnderline;
        })) {
        QList<QTextLayout::FormatRange> plain = formats;
        for (QTextLayout::FormatRange& each : plain)
            each.format.setUnderlineStyle(QTextCharFormat::NoUnderline);
        layOut(shape->plain.emplace(), plain);
    }
    const QTextLine line = shape->layout.lineAt(0);
    // The context is a run of its own, which its direction or a format's edge parts from the
    // piece: as it is laid out alone, so its advance.
    qreal contextAdvance = 0;
    if (!context.isEmpty()) {
        QTextLayout alone(context, font_);
        if (kind == Context::LineBefore)
            alone.setFormats(FormatsWithin(formats, 0, int(context.size())));
        if (kind == Context::OtherDirection)
            option.setTextDirection(direction == Qt::LeftToRight ? Qt::RightToLeft
                                                                 : Qt::LeftToRight);
        alone.setTextOption(option);
        alone.beginLayout();
        alone.createLine();
        alone.endLayout();
        contextAdvance = alone.lineAt(0).horizontalAdvance();
    }
    // A space or a sign takes the script's font from a context of the other direction. The
    // line's height is then that of both, and the piece's in QTextLine is of its own fonts and
    // the script's first: the same only where the context is drawn in the piece's fonts. A mark
    // needs the context whatever its fonts.
    if (kind == Context::OtherDirection && !context.isEmpty() &&
        !QChar::isMark(text.left(2).toUcs4().first())) {
        QList<QRawFont> fonts;
        for (const QGlyphRun& run : line.glyphRuns(int(context.size()), int(text.size())))
            fonts.append(run.rawFont());
        for (const QGlyphRun& run : line.glyphRuns(0, int(context.size()))) {
            if (!fonts.contains(run.rawFont()))
                return NewShape(
                    text, direction, {}, kind,
                    FormatsWithin(formats, int(context.size()), int(context.size() + text.size())));
        }
    }
    shape->contextLength = int(context.size());
    if (kind == Context::OtherDirection) {
        // The bidi algorithm places the two runs (digits after a Hebrew letter go left of it in
        // a left-to-right paragraph): at the side where the context's glyphs are.
        const auto leftmost = [&line](int from, int length) {
            qreal x = qInf();
            for (const QGlyphRun& run : line.glyphRuns(from, length)) {
                for (const QPointF& position : run.positions())
                    x = qMin(x, position.x());
            }
            return x;
        };
        if (!context.isEmpty() &&
            leftmost(0, shape->contextLength) < leftmost(shape->contextLength, int(text.size())))
            shape->contextX = contextAdvance;
    } else if (direction == Qt::LeftToRight) {
        // Of the piece's direction, it comes first, at the paragraph's start. (Not found by its
        // glyphs: marks at the start of the piece's run, with no letter, reach back over it.)
        shape->contextX = contextAdvance;
    }
    shape->advance = line.horizontalAdvance() - contextAdvance;
    shape->overhang = line.naturalTextWidth() - line.horizontalAdvance();
    shape->ascent = shape->itemAscent = line.ascent();
    shape->descent = shape->itemDescent = line.descent();
    if (!context.isEmpty() && kind != Context::OtherDirection) {
        // Its items apart from the context's, which are other items of the line, drawn in other
        // fonts maybe (a Hangul letter before emoji): as tall as the font of its format and
        // those its glyphs are drawn in (QTextEngine::shapeText).
        QFont own = font_;
        for (const QTextLayout::FormatRange& format : formats) {
            if (format.start <= shape->contextLength &&
                format.start + format.length > shape->contextLength)
                own = format.format.font().resolve(font_);
        }
        const QFontMetricsF metrics(own);
        shape->itemAscent = metrics.ascent();
        shape->itemDescent = metrics.descent();
        for (const QGlyphRun& run : line.glyphRuns(shape->contextLength, int(text.size()))) {
            shape->itemAscent = qMax(shape->itemAscent, run.rawFont().ascent());
            shape->itemDescent = qMax(shape->itemDescent, run.rawFont().descent());
        }
    }
    for (const QGlyphRun& run : line.glyphRuns(shape->contextLength, int(text.size())))
        shape->glyphs += int(run.glyphIndexes().size());
    return shape;
}

std::shared_ptr<const TextLine::Shape>
TextLine::FindShape(QStringView text, int level, const QString& context, Context kind,
                    const QList<QTextLayout::FormatRange>& formats, int start, int end) {
    // The formats over the context too where it is the line's text before the piece.
    const int from = kind == Context::LineBefore ? start - int(context.size()) : start;
    // Built in place: a long line may have thousands of pieces to find.
    QString key;
    key.reserve(context.size() + text.size() + 8);
    key += QChar(level % 2 ? u'R' : u'L');
    key += context;
    key += QChar(u'0' + int(kind));
    key += text;
    key += u'|';
    AppendPlaces(key, formats, from, end);
    std::shared_ptr<const Shape>& shape = shapes_[key];
    if (!shape) {
        QList<QTextLayout::FormatRange> within = FormatsWithin(formats, from, end);
        if (kind != Context::LineBefore && !context.isEmpty()) {
            // A character from elsewhere, without the formats there, in an item of its own.
            for (QTextLayout::FormatRange& format : within)
                format.start += int(context.size());
            within.prepend({0, int(context.size()),
                            kind == Context::Carrier ? CarrierFormat() : QTextCharFormat()});
        }
        shape = NewShape(text.toString(), DirectionOf(level), context, kind, within);
    }
    return shape;
}

void TextLine::SetText(const QString& text, const QFont& font, Qt::LayoutDirection direction,
                       const QList<QTextLayout::FormatRange>& formats) {
    // The pieces before, to take the shapes of those that an edit left as they were.
    QList<Piece> before;
    before.swap(pieces_);
    if (font != font_) {
        shapes_.clear();
        inkHeights_.clear();
        before.clear();
    }
    font_ = font;
    direction_ = direction;
    cuts_.SetFont(font);
    length_ = int(text.size());
    bidirectional_ = direction == Qt::RightToLeft ||
                     std::any_of(text.cbegin(), text.cend(), TakesTheBidiAlgorithm);

    // A short line, or one whose parts depend on each other, is laid out whole.
    const int paragraphLevel = direction == Qt::RightToLeft ? 1 : 0;
    BidiLine bidi;
    if (text.size() > PieceCuts::Longest && !text.contains(u'\t'))
        bidi = ResolveBidi(text, direction);
    const bool whole = bidi.runs.isEmpty() || bidi.explicitFormatting;
    // The text, and the formats over it, as before up to `same`; the runs and pieces up to
    // `unchanged`, a place that clusters start at alike whatever comes after it.
    int same = int(std::mismatch(text.cbegin(), text.cend(), text_.cbegin(), text_.cend()).first -
                   text.cbegin());
    for (const QList<QTextLayout::FormatRange>* given : {&std::as_const(formats_), &formats}) {
        for (const QTextLayout::FormatRange& format : *given)
            same = qMin(same, format.start);
    }
    const int unchanged = RunsKept(text, same);
    emojiRuns_ = EmojiRunsOf(text, emojiRuns_, unchanged);
    text_ = text;
    formats_ = formats;
    layoutFormats_ = Overlaid(EmojiFormats(emojiRuns_), formats);
    const QList<QTextLayout::FormatRange>& emoji = layoutFormats_;
    if (whole) {
        bidi.runs = {{0, length_, paragraphLevel}};
        bidi.visualOrder = {0};
        items_ = {{0, length_, paragraphLevel, 0}};
    } else {
        items_ = ItemsOf(text, bidi.runs, emoji);
    }

    QHash<QString, int> inkHeights;
    inkHeight_ = 0;
    const QString leadingStrong = LeadingStrong(text);
    QList<qsizetype> firstPieceOfRun(bidi.runs.size() + 1, 0);
    itemMetrics_.clear();
    pieces_.reserve(before.size());
    qsizetype previous = 0; // in before
    QList<int> ends;
    int unsplitStart = 0, unsplitEnd = 0; // of the item before formats split it
    QString itemLetter;      // the item's last letter of its own script so far, formats or not
    qsizetype carrierAt = 0; // the item's first character of its script after a piece
    for (int item = 0; item < items_.size(); ++item) {
        const TextItem& each = items_[item];
        const Qt::LayoutDirection itemDirection = DirectionOf(each.level);
        // Where a format split the item from the one before, their script is one.
        const bool formatSplit = SplitFromPrevious(item);
        if (!formatSplit) {
            itemLetter.clear();
            carrierAt = 0;
            unsplitStart = each.start;
            unsplitEnd = each.end;
            for (int next = item + 1; next < items_.size() && SplitFromPrevious(next); ++next)
                unsplitEnd = items_[next].end;
        }
        if (whole)
            ends = {length_};
        else
            cuts_.Ends(text, each.start, each.end, itemDirection, each.script, unsplitEnd, emoji,
                       ends);
        ItemMetrics metrics;
        int start = each.start;
        for (const int end : std::as_const(ends)) {
            const QStringView pieceText = QStringView(text).mid(start, end - start);
            const bool split = !whole && formatSplit && start == each.start;
            const int splitContext =
                split ? SplitContextStart(text, each, unsplitStart, start, end) : start;
            QString context = whole   ? QString()
                              : split ? text.mid(splitContext, start - splitContext)
                                      : ScriptContext(text, each, start, end, itemLetter);
            Context kind = split                   ? Context::LineBefore
                           : context == itemLetter ? Context::ItemLetter
                                                   : Context::OtherDirection;
            if (!whole && context.isEmpty() && itemLetter.isEmpty() &&
                each.script > QChar::Script_Common && LeadingScript(pieceText) != each.script) {
                if (carrierAt < end)
                    carrierAt = FirstOfScript(text, each.script, qMax(carrierAt, qsizetype(end)),
                                              unsplitEnd);
                if (carrierAt < unsplitEnd) {
                    context = ScriptCarrier(text, each, carrierAt);
                    kind = Context::Carrier;
                }
            }
            if (QString last = LastLetterOf(text, each.script, start, end); !last.isEmpty())
                itemLetter = std::move(last);
            // A piece that the edit left as it was, in its place, keeps its shape.
            while (previous < before.size() && before[previous].start < start)
                ++previous;
            std::shared_ptr<const Shape> shape;
            if (end <= unchanged && previous < before.size()) {
                const Piece& was = before[previous];
                if (was.start == start && was.End() == end && was.level % 2 == each.level % 2 &&
                    was.context == context)
                    shape = was.shape;
            }
            if (!shape)
                shape = FindShape(pieceText, each.level, context, kind, emoji, start, end);
            pieces_.append({start, end - start, each.level, item, 0, context, shape});
            metrics.ascent = qMax(metrics.ascent, shape->itemAscent);
            metrics.descent = qMax(metrics.descent, shape->itemDescent);
            metrics.glyphs += shape->glyphs;
            start = end;
        }
        itemMetrics_.append(metrics);
        if (!formatSplit)
            inkHeight_ = qMax(inkHeight_, UnsplitInkHeight(text, item, leadingStrong, inkHeights));
        firstPieceOfRun[each.run + 1] = pieces_.size();
    }
    // Those that no piece has, once they are as many as the pieces.
    before.clear();
    if (shapes_.size() > 2 * pieces_.size() + 64)
        shapes_.removeIf([](const auto& each) { return each.value().use_count() == 1; });
    inkHeights_ = std::move(inkHeights);

    // Left to right: the runs in visual order, the pieces of a right-to-left run backwards.
    visual_.clear();
    for (const int run : std::as_const(bidi.visualOrder)) {
        const qsizetype first = firstPieceOfRun[run];
        const qsizetype last = firstPieceOfRun[run + 1];
        for (qsizetype i = 0; i < last - first; ++i)
            visual_.append(bidi.runs[run].level % 2 ? last - 1 - i : first + i);
    }
    qreal x = 0;
    ascent_ = descent_ = 0;
    for (const qsizetype index : std::as_const(visual_)) {
        Piece& piece = pieces_[index];
        piece.x = x;
        x += piece.shape->advance;
        ascent_ = qMax(ascent_, piece.shape->ascent);
        descent_ = qMax(descent_, piece.shape->descent);
    }
    // As QTextLine measures it: the advances, and the overhang of the logically last glyph.
    width_ = x + pieces_.last().shape->overhang;
    FindSplitClusters(text);
}

int TextLine::UnsplitInkHeight(const QString& text, int item, QStringView leadingStrong,
                               QHash<QString, int>& measured) const {
    constexpr int Reach = 4096; // QTextEngine's longest item
    int last = item;
    while (last + 1 < items_.size() && SplitFromPrevious(last + 1))
        ++last;
    // QFontMetrics takes the tallest item's ink, and that of an item from its glyphs in turn, run
    // by run of one face (QTextEngine::boundingBox, QFontEngineMulti::boundingBox), items that no
    // format splits: so it is measured of the item's own text, once, apart from any other
    // item's. The item goes as in the line where its characters of no script of their own take
    // one from before it, or its neutral ones a level from what follows: from the character it
    // takes its script from to the next strong character after it, after the line's first (the
    // paragraph's direction), each in an item of its own there as in the line.
    const TextItem& first = items_[item];
    int from = first.start;
    int to = items_[last].end;
    if (first.script > QChar::Script_Common &&
        LeadingScript(QStringView(text).mid(from, to - from)) != first.script) {
        for (int at = from - 1; at >= qMax(0, from - Reach); --at) {
            qsizetype i = at;
            if (at > 0 && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate())
                i = --at;
            if (QChar::script(CodePointAt(text, i)) == first.script) {
                from = at;
                break;
            }
        }
    }
    QString unsplit;
    if (from < first.start || first.level != (direction_ == Qt::RightToLeft ? 1 : 0)) {
        for (qsizetype i = to; i < qMin<qsizetype>(text.size(), to + Reach); ++i) {
            if (IsStrong(CodePointAt(text, i))) {
                to = int(i + 1);
                break;
            }
        }
        unsplit = leadingStrong.toString();
    }
    unsplit += QStringView(text).mid(from, to - from);
    int ink = measured.value(unsplit, inkHeights_.value(unsplit, -1));
    if (ink < 0)
        ink = QFontMetrics(font_).boundingRect(unsplit).height();
    measured.insert(unsplit, ink);
    return ink;
}

void TextLine::FindSplitClusters(const QString& text) {
    // Pieces end where clusters do, but a bidi run may end inside one: a prepended number sign
    // (U+0600…) takes a level of its own, the letter it goes with another. Looked at in a
    // stretch around the end, enough for most clusters (no run ends inside regional
    // indicators); one that reaches beyond it (signs prepended one to the next) is looked for
    // in the whole text.
    constexpr int Around = 32;
    splitClusters_.clear();
    std::optional<QTextBoundaryFinder> whole;
    for (const Piece& piece : std::as_const(pieces_)) {
        // An emoji run starts and ends where clusters do.
        const bool formatSplit =
            items_[piece.item].start == piece.start && SplitFromPrevious(piece.item);
        if (piece.start == 0 || formatSplit)
            continue;
        const int from = qMax(0, piece.start - Around);
        const int to = qMin(length_, piece.start + Around);
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text.constData() + from,
                                     to - from);
        clusters.setPosition(piece.start - from);
        if (clusters.isAtBoundary())
            continue;
        int before = from + int(clusters.toPreviousBoundary());
        clusters.setPosition(piece.start - from);
        int after = from + int(clusters.toNextBoundary());
        if ((before == from && from > 0) || (after == to && to < length_)) {
            if (!whole)
                whole.emplace(QTextBoundaryFinder::Grapheme, text);
            whole->setPosition(piece.start);
            if (whole->isAtBoundary())
                continue;
            before = int(whole->toPreviousBoundary());
            whole->setPosition(piece.start);
            after = int(whole->toNextBoundary());
        }
        splitClusters_.insert(piece.start, {before, after});
    }
}

int TextLine::ClusterEnd(int index) const {
    // As QTextLine::cursorToX moves a place inside a cluster: to the cluster's end.
    const auto split = splitClusters_.constFind(index);
    return split == splitClusters_.cend() ? index : split->second;
}

qsizetype TextLine::PieceOf(int index) const {
    const auto after = std::upper_bound(pieces_.begin(), pieces_.end(), index,
                                        [](int i, const Piece& piece) { return i < piece.start; });
    return qMax<qsizetype>(0, after - pieces_.begin() - 1);
}

bool TextLine::SplitFromPrevious(int item) const {
    return item > 0 && items_[item - 1].unsplit == items_[item].unsplit;
}

bool TextLine::AgainstParagraph(int level) const {
    return level % 2 != (direction_ == Qt::RightToLeft ? 1 : 0);
}

bool TextLine::TakenForItemEnd(int item, int index) const {
    return bidirectional_ && AgainstParagraph(items_[item].level) &&
           index == items_[item].start + itemMetrics_.at(item).glyphs && item + 1 < items_.size() &&
           items_[item + 1].level != items_[item].level;
}

qsizetype TextLine::CaretPiece(int index) const {
    const qsizetype piece = PieceOf(index);
    if (index == length_) // the end: the last piece's
        return pieces_.size() - 1;
    if (piece > 0 && pieces_[piece].start == index && AgainstParagraph(pieces_[piece].level) &&
        pieces_[piece - 1].level != pieces_[piece].level)
        return piece - 1;
    return piece;
}

qsizetype TextLine::PieceAtX(qreal x) const {
    const auto at = std::find_if(visual_.cbegin(), visual_.cend(), [this, x](qsizetype index) {
        const Piece& piece = pieces_[index];
        return x <= piece.x + piece.shape->advance;
    });
    return at == visual_.cend() ? visual_.last() : *at;
}

QPointF TextLine::PieceOrigin(const Piece& piece, QPointF origin) const {
    // Each piece's baseline sits on the line's.
    return origin + QPointF(piece.x - piece.shape->contextX, ascent_ - piece.shape->ascent);
}

qreal TextLine::XAt(int index) const {
    // QTextLine::cursorToX takes a place inside a cluster to the cluster's end; where that is
    // the end of a piece, the caret goes where it goes for that end, which may be inside a
    // cluster that pieces split.
    if (const Piece& holder = pieces_.at(PieceOf(index));
        index > holder.start && pieces_.size() > 1) {
        QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, holder.shape->Text());
        clusters.setPosition(index - holder.start);
        if (!clusters.isAtBoundary())
            index = holder.start + int(clusters.toNextBoundary());
    }
    index = ClusterEnd(index);
    // Where Qt takes a place inside an item for its end, the caret goes to the next item's
    // start, as a piece's own layout puts it where it holds both items.
    const Piece& inside = pieces_.at(PieceOf(index));
    const TextItem& item = items_[inside.item];
    if (inside.End() <= item.end && index > item.start && index < item.end &&
        TakenForItemEnd(inside.item, index)) {
        const Piece& next = pieces_.at(PieceOf(item.end));
        return next.x + next.shape->XAt(0);
    }
    const Piece& piece = pieces_.at(CaretPiece(index));
    return piece.x + piece.shape->XAt(index - piece.start);
}

int TextLine::IndexAt(qreal x, QTextLine::CursorPosition where) const {
    // Beyond either end: the logical start or end, as the paragraph goes.
    const bool rightToLeft = direction_ == Qt::RightToLeft;
    if (x <= 0)
        return rightToLeft ? length_ : 0;
    if (x >= width_ - pieces_.last().shape->overhang)
        return rightToLeft ? 0 : length_;
    const Piece& piece = pieces_.at(PieceAtX(x));
    const Shape& shape = *piece.shape;
    const int found = std::clamp(shape.Line().xToCursor(x - piece.x + shape.contextX, where) -
                                     shape.contextLength,
                                 0, piece.length);
    if (where == QTextLine::CursorOnCharacter)
        return InsidePair(piece.start + found) ? piece.start + found - 1 : piece.start + found;
    // QTextLine::xToCursor, in Qt 6.4 to 6.8, puts a click among multi-character clusters that
    // it draws as one glyph (emoji with a skin tone or a ZWJ, keycaps, letters under many
    // marks) at their run's end, and a click on such a glyph alone in a right-to-left layout
    // at the glyph's far edge. Where it lands more than a line's height further from the click
    // than the nearest place between characters, the nearest place it is; and a click on a
    // cluster of several characters drawn as one glyph goes to its nearer edge. In a long
    // piece (a line laid out whole, a cluster longer than a piece), looked for within a
    // piece's length of Qt's answer: each place is measured apart, at the cost of a pass over
    // the piece's items.
    const int around = piece.length > 2 * PieceCuts::Longest ? PieceCuts::Longest : piece.length;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, shape.Text());
    clusters.setPosition(qMax(0, found - around));
    if (!clusters.isAtBoundary())
        clusters.toPreviousBoundary();
    const qreal inPiece = x - piece.x;
    int nearest = found;
    std::pair<int, int> under = {-1, -1}; // the edges of the cluster under the click
    qreal distance = qInf();
    for (qsizetype previous = -1, at = clusters.position(); at != -1 && at <= found + around;
         previous = at, at = clusters.toNextBoundary()) {
        const qreal atX = shape.XAt(int(at));
        if (qAbs(inPiece - atX) < distance) {
            distance = qAbs(inPiece - atX);
            nearest = int(at);
        }
        if (previous >= 0) {
            const qreal previousX = shape.XAt(int(previous));
            if (inPiece >= qMin(previousX, atX) && inPiece <= qMax(previousX, atX))
                under = {int(previous), int(at)};
        }
    }
    const auto away = [&](int at) { return qAbs(inPiece - shape.XAt(at)); };
    int index = piece.start + (away(found) > distance + Height() ? nearest : found);
    if (under.second - under.first > 1 && shape.GlyphsOf(under.first, under.second) == 1) {
        // Measured where the caret shows, which at a piece's ends may be a neighbour's edge.
        const auto shown = [this, x](int at) { return qAbs(x - XAt(at)); };
        const int first = piece.start + under.first, last = piece.start + under.second;
        index = shown(first) <= shown(last) ? first : last;
    }
    // Between two pieces that split a cluster, or inside a surrogate pair (where Qt finds a
    // syllable's end: TextLine.h): the nearer end.
    const auto split = splitClusters_.constFind(index);
    const std::pair<int, int> ends = split != splitClusters_.cend() ? *split
                                     : InsidePair(index) ? std::pair(index - 1, index + 1)
                                                         : std::pair(index, index);
    return qAbs(XAt(ends.first) - x) <= qAbs(XAt(ends.second) - x) ? ends.first : ends.second;
}

bool TextLine::InsidePair(int index) const {
    return index > 0 && index < length_ && text_[index].isLowSurrogate() &&
           text_[index - 1].isHighSurrogate();
}

void TextLine::DrawPieces(QPainter& painter, QPointF origin, qreal left, qreal right, int itemsFrom,
                          int itemsTo) const {
    // Glyphs reach beyond their advances: the pieces next to those shown are drawn too.
    const qreal reach = QFontMetricsF(font_).height();
    Underlines underlines;
    for (qsizetype i = visual_.indexOf(PieceAtX(left - reach - origin.x())); i < visual_.size();
         ++i) {
        const Piece& piece = pieces_.at(visual_[i]);
        if (origin.x() + piece.x >= right + reach)
            break;
        const TextItem& item = items_.at(piece.item);
        if (item.end <= itemsFrom || item.start >= itemsTo)
            continue;
        const Shape& shape = *piece.shape;
        const QPointF at = PieceOrigin(piece, origin);
        if (shape.plain) {
            underlines.Add(shape.layout, at, origin.x() + piece.x,
                           origin.x() + piece.x + shape.advance, painter.pen());
        }
        const QTextLayout& layout = shape.plain ? *shape.plain : shape.layout;
        if (shape.contextLength == 0) {
            layout.draw(&painter, at);
            continue;
        }
        // Only the piece's own glyphs: its context is drawn where it stands in the line.
        for (const QGlyphRun& run : layout.lineAt(0).glyphRuns(shape.contextLength, piece.length))
            painter.drawGlyphRun(at, run);
    }
    underlines.Draw(painter);
}

void TextLine::Draw(QPainter& painter, QPointF origin, const QRectF& clip,
                    const TextSelection& selection) const {
    const bool selected = selection.from < selection.to;
    if (pieces_.size() == 1 && selected) { // the whole line: QTextLayout draws it all
        QTextLayout::FormatRange range;
        range.start = selection.from;
        range.length = selection.to - selection.from;
        range.format.setBackground(selection.background);
        range.format.setForeground(selection.text);
        const Piece& piece = pieces_.first();
        piece.shape->layout.draw(&painter, PieceOrigin(piece, origin), {range}, clip);
        return;
    }
    if (!selected) {
        DrawPieces(painter, origin, clip.left(), clip.right() + 1);
        return;
    }
    // With a selection, QTextLayout keeps the rest of the text within its bounding rectangle,
    // the line's box up to a whole pixel: ink above or below it (marks stacked high) is cut off.
    painter.save();
    painter.setClipRect(QRectF(origin.x(), origin.y(), clip.right() + 1 - origin.x(), Height()),
                        Qt::IntersectClip);
    DrawPieces(painter, origin, clip.left(), clip.right() + 1);
    painter.restore();
    // Pixels the selection touches are the selection's, as when QTextLayout fills it, and in
    // them the glyphs of the items the selection holds part of: the ink of others that reaches
    // in (a vowel sign's hook over the space after its word) is not drawn.
    const QRegion area = SelectionArea(origin, selection.from, selection.to, clip);
    if (area.isEmpty())
        return;
    painter.save();
    for (const QRect& rect : area)
        painter.fillRect(rect, selection.background);
    painter.setClipRegion(area, Qt::IntersectClip);
    painter.setPen(QPen(selection.text, 0));
    const QRect bounds = area.boundingRect();
    DrawPieces(painter, origin, bounds.left(), bounds.right() + 1, selection.from, selection.to);
    painter.restore();
}

QRegion TextLine::SelectionArea(QPointF origin, int from, int to, const QRectF& clip) const {
    // As QTextLayout lays a selection on a line: the stretches each item selects, left to
    // right, those that meet joined, each within the line and moved out to whole pixels.
    QRectF line(origin.x(), origin.y(), width_, Height());
    line.setBottom(std::ceil(line.bottom()));
    const QRectF bounds = line & clip;
    QRegion area;
    QRectF stretch;
    for (const qsizetype index : visual_) {
        const Piece& piece = pieces_.at(index);
        const int start = qMax(from, piece.start);
        const int end = qMin(to, piece.End());
        if (start >= end)
            continue;
        const Shape& shape = *piece.shape;
        const int context = shape.contextLength;
        const auto [a, b] =
            piece.level % 2
                ? std::pair(shape.XAt(start - piece.start), shape.XAt(end - piece.start))
                : SelectionBounds(shape.Line(), start - piece.start + context,
                                  end - piece.start + context);
        const qreal left = piece.level % 2 ? qMin(a, b) : qMin(a, b) - shape.contextX;
        const QRectF selected(origin.x() + piece.x + left, origin.y(), qAbs(b - a), line.height());
        if (!stretch.isNull() && selected.left() == stretch.right()) {
            stretch.setRight(selected.right());
            continue;
        }
        if (stretch.width() > 0)
            area += (bounds & stretch).toAlignedRect();
        stretch = selected;
    }
    if (stretch.width() > 0)
        area += (bounds & stretch).toAlignedRect();
    return area;
}

void TextLine::DrawCaret(QPainter& painter, QPointF origin, int index, int width) const {
    if (pieces_.size() == 1) { // the whole line: QTextLayout draws its caret
        const Piece& piece = pieces_.first();
        piece.shape->layout.drawCursor(&painter, PieceOrigin(piece, origin), index, width);
        return;
    }
    // As QTextLayout::drawCursor: as tall as the item before the caret (the line, at the
    // start), down to its descent; with a bidirectional line, an arrow says which way that item
    // goes.
    const qreal x = origin.x() + XAt(index);
    qreal base = ascent_;
    qreal descent = descent_;
    qreal caretDescent = descent_;
    bool rightToLeft = direction_ == Qt::RightToLeft;
    if (index > 0) {
        int item = pieces_.at(PieceOf(index - 1)).item;
        // At what Qt takes for the end of an item (its glyphs counted for its characters: where
        // they are fewer, the item stays), the next one.
        if (TakenForItemEnd(item, index))
            ++item;
        const ItemMetrics& metrics = itemMetrics_.at(item);
        base = metrics.ascent;
        if (metrics.descent == 0)
            descent = 0;
        else if (metrics.descent < descent_)
            caretDescent = metrics.descent;
        rightToLeft = items_[item].level % 2 != 0;
    }
    const qreal y = origin.y() + ascent_ + descent_ - base - descent;
    const QPainter::CompositionMode composition = painter.compositionMode();
    if (painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(QRectF(x, y, width, base + caretDescent), painter.pen().brush());
    painter.setCompositionMode(composition);
    if (bidirectional_) {
        const qreal arrow = 4;
        const qreal sign = rightToLeft ? -1 : 1;
        painter.drawLine(QLineF(x, y, x + sign * arrow / 2, y + arrow / 2));
        painter.drawLine(QLineF(x, y + arrow, x + sign * arrow / 2, y + arrow / 2));
    }
}

} // namespace vcl::qt
