/*
 * Checks a line of text that has been kept and edited against one laid out anew from the same
 * text, font, direction and formats, and tells in words where they differ. The measures are
 * compared first, then caret places and clicks at sampled indices, then pixels drawn from both
 * into images. The fresh line is the reference throughout, and an empty list means that no sampled
 * place differed.
 */
#include "FreshLine.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

using vcl::qt::TextLine;
using vcl::qt::TextSelection;

namespace {

constexpr int Stretch = 400; // pixels drawn at a time

struct Drawing {
    TextSelection selection;
    // Negative for no caret, since 0 is a place before the first character.
    int caret = -1;
};

QImage Drawn(const TextLine& line, qreal left, const Drawing& drawing) {
    QImage image(Stretch, int(line.Height()) + 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // Moves x = `left` of the line to the image's left edge, and leaves four pixels above the line
    // for ink that rises over it.
    const QPointF origin(-left, 4);
    line.Draw(painter, origin, QRectF(0, 0, Stretch, image.height()), drawing.selection);
    if (drawing.caret >= 0)
        line.DrawCaret(painter, origin, drawing.caret, 1);
    return image;
}

} // namespace

QStringList DeparturesFromFresh(const TextLine& kept, int clickEvery) {
    TextLine fresh;
    fresh.SetText(kept.Text(), kept.Font(), kept.Direction(), kept.Formats());
    QStringList departures;
    const auto depart = [&departures](const QString& what) {
        // Later departures are dropped, so a line that is wrong everywhere still gives a short
        // message, though the comparisons run on.
        if (departures.size() < 8)
            departures << what;
    };
    if (kept.Width() != fresh.Width() || kept.Ascent() != fresh.Ascent() ||
        kept.Height() != fresh.Height() || kept.InkHeight() != fresh.InkHeight())
        depart(QStringLiteral("measures: width %1 where fresh %2, ascent %3 (%4), height %5 (%6), "
                              "ink %7 (%8)")
                   .arg(kept.Width())
                   .arg(fresh.Width())
                   .arg(kept.Ascent())
                   .arg(fresh.Ascent())
                   .arg(kept.Height())
                   .arg(fresh.Height())
                   .arg(kept.InkHeight())
                   .arg(fresh.InkHeight()));
    // Every index of a short line; of a long one, stretches of indices spread over it (a few
    // where it is laid out whole: each place measured there is a pass over its items), and
    // clicks just either side of each.
    const int length = int(kept.Text().size());
    const int stretches = length <= 400 ? 1 : kept.Pieces() == 1 ? 3 : 24;
    const int stretch = length <= 400 ? length + 1 : 17;
    for (int s = 0; s < stretches; ++s) {
        // The first stretch starts at 0 and the last ends on `length` itself: for 1000 characters
        // in 24 stretches of 17, the last covers 984 to 1000. The product is taken in 64 bits so
        // that a long text can't overflow it.
        const int first =
            stretches == 1 ? 0 : int(qint64(length - stretch + 1) * s / (stretches - 1));
        for (int index = first; index < first + stretch; ++index) {
            if (kept.XAt(index) != fresh.XAt(index))
                depart(QStringLiteral("the caret at %1: x %2 where fresh %3")
                           .arg(index)
                           .arg(kept.XAt(index))
                           .arg(fresh.XAt(index)));
        }
        // `clickEvery` must be at least 1, as 0 would never leave the first index.
        for (int index = first; index < first + stretch; index += clickEvery) {
            for (const qreal x : {fresh.XAt(index) - 2.5, fresh.XAt(index) + 1.5}) {
                for (const auto where :
                     {QTextLine::CursorBetweenCharacters, QTextLine::CursorOnCharacter}) {
                    if (kept.IndexAt(x, where) != fresh.IndexAt(x, where))
                        depart(
                            QStringLiteral("a click at %1%2: %3 where fresh %4")
                                .arg(x)
                                .arg(where == QTextLine::CursorOnCharacter ? " on a character" : "")
                                .arg(kept.IndexAt(x, where))
                                .arg(fresh.IndexAt(x, where)));
                }
            }
        }
    }
    const qreal width = std::max(kept.Width(), fresh.Width());
    const Drawing drawings[] = {
        {},
        {{length / 3, 2 * length / 3 + 1, Qt::darkBlue, Qt::white}, length / 2},
        {{}, length},
    };
    // The start, the middle and the end, the last with eight pixels to spare for a caret after the
    // text. For a line narrower than the image the later two are negative, which only shifts the
    // text right: a width of 100 gives 0, -150 and -292.
    QList<qreal> lefts = {0, width / 2 - Stretch / 2, width - Stretch + 8};
    for (const qreal left : std::as_const(lefts)) {
        for (const Drawing& drawing : drawings) {
            if (Drawn(kept, left, drawing) != Drawn(fresh, left, drawing))
                depart(QStringLiteral("the pixels from x %1%2")
                           .arg(left)
                           .arg(drawing.selection.to > 0 ? " with a selection" : ""));
        }
    }
    return departures;
}
