#include "vcl/qt/lineedit/PieceCuts.h"

#include "vcl/qt/EmojiRuns.h"
#include "vcl/qt/lineedit/TextItems.h"

#include <QGlyphRun>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vcl::qt {
namespace {

// How many grapheme clusters on either side of a cut a shaping rule may see: ligatures,
// kerning pairs, joining and contextual forms reach no further in the fonts of any script.
constexpr int ClustersAround = 4;
// Units looked at beyond a piece's end, for the clusters after a cut.
constexpr int Reach = 64;

// The grapheme boundaries of text[start, limit), from `start`, itself one.
QList<int> GraphemeBoundaries(const QString& text, int start, int limit) {
    QList<int> boundaries;
    // One unit more than asked: a boundary at the slice's end is known only from what follows.
    const int sliceEnd = std::min<int>(int(text.size()), limit + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + start,
                               sliceEnd - start);
    for (qsizetype at = finder.toNextBoundary(); at != -1 && start + at <= limit;
         at = finder.toNextBoundary()) {
        if (start + at < sliceEnd || sliceEnd == text.size())
            boundaries.append(int(start + at));
    }
    return boundaries;
}

struct Glyphs {
    QList<QRawFont> fonts;
    QList<QList<quint32>> indexes;
    QList<QList<qreal>> xs;

    friend bool operator==(const Glyphs& a, const Glyphs& b) {
        return a.fonts == b.fonts && a.indexes == b.indexes && a.xs == b.xs;
    }
};

// The glyphs of text[from, from + length) in a layout, x moved by `shift`.
Glyphs GlyphsOf(const QTextLayout& layout, int from, int length, qreal shift) {
    Glyphs glyphs;
    for (const QGlyphRun& run : layout.lineAt(0).glyphRuns(from, length)) {
        if (run.glyphIndexes().isEmpty())
            continue;
        glyphs.fonts.append(run.rawFont());
        glyphs.indexes.append(run.glyphIndexes());
        QList<qreal> xs;
        for (const QPointF& position : run.positions())
            xs.append(std::round((position.x() + shift) * 64) / 64); // Qt's fixed point
        glyphs.xs.append(xs);
    }
    return glyphs;
}

void LayOut(QTextLayout& layout, const QString& text, const QFont& font,
            Qt::LayoutDirection direction, const QList<QTextLayout::FormatRange>& formats) {
    layout.setText(text);
    layout.setFont(font);
    layout.setFormats(formats);
    QTextOption option;
    option.setTextDirection(direction);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

} // namespace

void PieceCuts::SetFont(const QFont& font) {
    if (font == font_)
        return;
    font_ = font;
    verdicts_.clear();
}

void PieceCuts::Ends(const QString& text, int start, int end, Qt::LayoutDirection direction,
                     QChar::Script script, int scriptEnd,
                     const QList<QTextLayout::FormatRange>& formats, QList<int>& ends) {
    ends.clear();
    if (end - start > Longest) { // to be cut
        formats_ = FormatsWithin(formats, start, end);
        for (QTextLayout::FormatRange& format : formats_)
            format.start += start;
        script_ = script;
        scriptEnd_ = scriptEnd;
    }
#if defined(VCL_FAULT_PIECES_OF_16) // a fault the tests make: tests/qt/CMakeLists.txt
    static_cast<void>(text), static_cast<void>(direction);
    for (int at = start + 16; at < end; at += 16)
        ends.append(at);
#else
    while (end - start > Longest) {
        start = NextEnd(text, start, end, direction);
        ends.append(start);
    }
#endif
#if defined(VCL_FAULT_PIECE_ENDS_ONE_UNIT_EARLY) // a fault the tests make, as above
    for (int& at : ends)
        --at;
#endif
    if (ends.isEmpty() || ends.last() != end)
        ends.append(end);
}

int PieceCuts::NextEnd(const QString& text, int start, int end, Qt::LayoutDirection direction) {
    // Within the usual lengths: after the last space, or else at the last boundary, that is
    // safe. Beyond them, at the first that is, looking on from boundaries already known.
    const int limit = std::min(end, start + Longest);
    QList<int> boundaries = GraphemeBoundaries(text, start, std::min(end, limit + Reach));
    QList<int> candidates;
    for (const bool afterSpace : {true, false}) {
        for (auto at = boundaries.crbegin(); at != boundaries.crend(); ++at) {
            if (*at > start + Shortest && *at <= limit && *at < end &&
                (text[*at - 1] == u' ') == afterSpace)
                candidates.append(*at);
        }
    }
    for (const int at : std::as_const(candidates)) {
        if (KeepsScript(text, at, start) && ShapesApart(text, boundaries, at, start, direction))
            return at;
    }
    // Clusters are counted on from the last boundary found before the stretch looked at: the
    // piece's start while a cluster goes on beyond it (a letter under hundreds of marks, a long
    // ZWJ sequence), so that the stretch grows until the cluster ends.
    int known = start;
    for (int from = limit; from < end; from += Longest) {
        for (auto at = boundaries.crbegin(); at != boundaries.crend(); ++at) {
            if (*at <= from) {
                known = std::max(known, *at);
                break;
            }
        }
        boundaries = GraphemeBoundaries(text, known, std::min(end, from + Longest + Reach));
        for (const int at : std::as_const(boundaries)) {
            if (at > from && at < end && at <= from + Longest && KeepsScript(text, at, start) &&
                ShapesApart(text, boundaries, at, known, direction))
                return at;
        }
    }
    return end;
}

bool PieceCuts::KeepsScript(const QString& text, int at, int start) const {
    // Qt resolves an item's script over all of it: characters of no script of their own take
    // it from a letter further on (marks before a word), and laid out alone they would take
    // another. Looked for as far as a piece reaches.
    if (script_ <= QChar::Script_Common)
        return true;
    const auto leading = [&](int from, int to) {
        return LeadingScript(QStringView(text).mid(from, qMin(to, scriptEnd_) - from));
    };
    const QChar::Script after = leading(at, at + Longest);
    return (after == script_ || after <= QChar::Script_Common) &&
           (leading(start, at) == script_ || after != script_);
}

bool PieceCuts::ShapesApart(const QString& text, const QList<int>& boundaries, int at, int start,
                            Qt::LayoutDirection direction) {
    // `boundaries` starts after `start` and reaches past `at`, or to `end`: where `at` is its
    // last, the cluster after it is longer than was looked at (a character under a hundred
    // marks), and how the two sides shape is not known.
    const auto cut = std::lower_bound(boundaries.cbegin(), boundaries.cend(), at);
    if (cut + 1 == boundaries.cend())
        return false;
    const int from = cut - boundaries.cbegin() >= ClustersAround ? *(cut - ClustersAround) : start;
    const int to =
        boundaries.cend() - cut > ClustersAround ? *(cut + ClustersAround) : boundaries.last();
    const QString around = text.mid(from, to - from);
    const int left = at - from;
    QString key = around + QChar(left) + QChar(direction == Qt::RightToLeft ? u'R' : u'L');
    AppendPlaces(key, formats_, from, to);
    if (const auto known = verdicts_.constFind(key); known != verdicts_.cend())
        return *known;

    const QList<QTextLayout::FormatRange> formats = FormatsWithin(formats_, from, to);

    QTextLayout whole, before, after;
    LayOut(whole, around, font_, direction, formats);
    LayOut(before, around.left(left), font_, direction, FormatsWithin(formats, 0, left));
    LayOut(after, around.mid(left), font_, direction,
           FormatsWithin(formats, left, int(around.size())));
    // Laid out apart, the two sides sit next to each other: the later one to the right of the
    // earlier one left to right, to its left right to left.
    const qreal beforeShift =
        direction == Qt::RightToLeft ? after.lineAt(0).horizontalAdvance() : 0;
    const qreal afterShift =
        direction == Qt::RightToLeft ? 0 : before.lineAt(0).horizontalAdvance();
    const bool apart = GlyphsOf(whole, 0, left, 0) == GlyphsOf(before, 0, left, beforeShift) &&
                       GlyphsOf(whole, left, int(around.size()) - left, 0) ==
                           GlyphsOf(after, 0, int(around.size()) - left, afterShift);
    verdicts_.insert(key, apart);
    return apart;
}

} // namespace vcl::qt
