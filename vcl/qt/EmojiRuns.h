#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>

// Emoji drawn as one colour glyph each, as browsers draw them. Qt before 6.9 picks a face for
// each character: a sequence whose parts a text face also has (a woman technologist with a skin
// tone, a red heart with variation selector 16, a keycap, a thumbs-up with a skin tone, even the
// grinning face, which DejaVu Sans has) comes out in pieces, some of them black. Qt 6.9 splits
// text into emoji runs itself (QTBUG-111801); until then, the layouts the controls draw set each
// emoji run in the colour face alone, without fallback faces, so that the face shapes the whole
// sequence.
//
// Recipe: deletable once every supported Debian has Qt 6.9 or later (Debian 13 has 6.8): take
// EmojiFormats out of TextLine and PieceCuts, TextItems' split at emoji runs (Qt 6.9 splits
// its items there itself), and EmojiTextStyle (the button's and label's text) with it.
namespace vcl::qt {

// The stretches of a line that Unicode's Technical Standard #51 shows as emoji: each
// grapheme cluster that is an emoji presentation sequence (a variation selector 16 after an
// emoji character, a keycap, a modifier sequence, a flag, a tag sequence, a ZWJ sequence of
// pictographs) or starts with a character whose default presentation is emoji, unless a
// variation selector 15 asks for text. Neighbouring clusters join into one run. Properties from
// ICU; clusters as Qt finds them, so that a run never splits what the caret treats as one.
struct EmojiRun {
    int start = 0;
    int length = 0;

    bool operator==(const EmojiRun& other) const {
        return start == other.start && length == other.length;
    }
};

QList<EmojiRun> EmojiRunsOf(QStringView text);
// For a text whose first `same` units are those of a text before: a place up to which its runs
// are those of the text before, and from which the clusters of the rest, found alone, are
// those of the whole text.
int RunsKept(QStringView text, int same);
// The runs of such a text, found again only from `kept` (RunsKept) on: a long text edited near
// its end.
QList<EmojiRun> EmojiRunsOf(QStringView text, const QList<EmojiRun>& before, int kept);

// The face that draws emoji, in colour: the only face of an emoji run, and the last of every
// control's fallback faces (Graphics.cpp).
QString ColourEmojiFace();

// The formats that set text's emoji runs in the colour face alone; none where that face is not
// installed (the fallback faces draw them, as before).
QList<QTextLayout::FormatRange> EmojiFormats(QStringView text);
QList<QTextLayout::FormatRange> EmojiFormats(const QList<EmojiRun>& runs);

// The formats over text[start, end), counted from `start`, of formats in order and apart.
QList<QTextLayout::FormatRange> FormatsWithin(const QList<QTextLayout::FormatRange>& formats,
                                              int start, int end);

// Appends to key where the formats over text[start, end) lie in it (as FormatsWithin gives
// them), and what each is but for the emoji runs' own, for a key of that text laid out with
// them.
void AppendPlaces(QString& key, const QList<QTextLayout::FormatRange>& formats, int start, int end);

// Formats in order and apart with `over` (an input method's, in any order, overlapping) laid over
// them: in order and apart, each stretch with the formats over it merged in turn, and a stretch
// wherever one of them starts or ends, as QTextEngine takes overlapping formats.
QList<QTextLayout::FormatRange> Overlaid(const QList<QTextLayout::FormatRange>& formats,
                                         const QList<QTextLayout::FormatRange>& over);

} // namespace vcl::qt
