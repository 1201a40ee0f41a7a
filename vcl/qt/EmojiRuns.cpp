#include "vcl/qt/EmojiRuns.h"

#include "vcl/qt/QtText.h"

#include <QDataStream>
#include <QFontDatabase>
#include <QTextBoundaryFinder>
#include <QVarLengthArray>

#include <unicode/uchar.h>

#include <algorithm>
#include <bitset>

namespace vcl::qt {
namespace {

constexpr char32_t TextSelector = 0xFE0E;  // variation selector 15
constexpr char32_t EmojiSelector = 0xFE0F; // variation selector 16
constexpr char32_t Joiner = 0x200D;
constexpr char32_t CancelTag = 0xE007F;

bool Has(char32_t c, UProperty property) {
    return u_hasBinaryProperty(UChar32(c), property);
}

bool IsTag(char32_t c) {
    return c >= 0xE0020 && c <= 0xE007E;
}

bool IsEmojiCluster(QStringView text) {
    // Every cluster shown as emoji starts with an emoji character or a pictograph (of ASCII,
    // only a keycap's digit, number sign or asterisk): most clusters of most texts are decided
    // here.
    qsizetype at = 0;
    const char32_t first = CodePointAt(text, at);
    if (first < 0x80 && !(first >= u'0' && first <= u'9') && first != u'#' && first != u'*')
        return false;
    if (!Has(first, UCHAR_EMOJI) && !Has(first, UCHAR_EXTENDED_PICTOGRAPHIC))
        return false;
    QVarLengthArray<char32_t, 16> cluster; // most are short: no allocation
    for (qsizetype i = 0; i < text.size(); ++i)
        cluster.append(CodePointAt(text, i));
    const char32_t second = cluster.size() > 1 ? cluster[1] : 0;
    if (second == TextSelector)
        return false;
    if (second == EmojiSelector && Has(first, UCHAR_EMOJI))
        return true;
    if (Has(first, UCHAR_EMOJI_MODIFIER_BASE) && Has(second, UCHAR_EMOJI_MODIFIER))
        return true;
    if (Has(first, UCHAR_EXTENDED_PICTOGRAPHIC)) {
        for (qsizetype i = 1; i + 1 < cluster.size(); ++i)
            if (cluster[i] == Joiner && Has(cluster[i + 1], UCHAR_EXTENDED_PICTOGRAPHIC))
                return true; // a ZWJ sequence
        if (cluster.size() > 2 && IsTag(second) && cluster.last() == CancelTag)
            return true; // a tag sequence
    }
    return Has(first, UCHAR_EMOJI_PRESENTATION);
}

// Whether any cluster of text may be shown as emoji, by the characters that can start one
// (IsEmojiCluster): letters of most scripts are passed over without finding clusters. Of ASCII,
// only a keycap's base starts one, with a variation selector 16 after it, which counts.
bool MayHoldEmoji(QStringView text) {
    struct Starts {
        std::bitset<128> latin1; // of U+0080 to U+00FF, those that may start one
        char16_t above = 0;      // the first after U+00FF that may
    };
    static const Starts starts = [] {
        const auto mayStart = [](char32_t c) {
            return Has(c, UCHAR_EMOJI) || Has(c, UCHAR_EXTENDED_PICTOGRAPHIC);
        };
        Starts starts;
        for (char32_t c = 0x80; c < 0x100; ++c)
            starts.latin1[c - 0x80] = mayStart(c);
        char32_t c = 0x100;
        while (!mayStart(c))
            ++c;
        starts.above = char16_t(c);
        return starts;
    }();
    return std::any_of(text.cbegin(), text.cend(), [](QChar each) {
        const char16_t unit = each.unicode();
        return unit >= starts.above || (unit >= 0x80 && unit < 0x100 && starts.latin1[unit - 0x80]);
    });
}

const QTextCharFormat& ColourFaceAlone() {
    static const QTextCharFormat format = [] {
        QTextCharFormat format;
        format.setFontFamilies(QStringList{ColourEmojiFace()});
        format.setFontStyleStrategy(QFont::NoFontMerging);
        return format;
    }();
    return format;
}

// Calls visit(start, length, format) for each of formats, in order and apart, that lies over
// text[start, end), clipped to it and counted from `start`.
template <typename Visit>
void EachWithin(const QList<QTextLayout::FormatRange>& formats, int start, int end, Visit visit) {
    auto format = std::lower_bound(formats.cbegin(), formats.cend(), start,
                                   [](const QTextLayout::FormatRange& each, int at) {
                                       return each.start + each.length <= at;
                                   });
    for (; format != formats.cend() && format->start < end; ++format) {
        const int from = std::max(format->start, start);
        const int to = std::min(format->start + format->length, end);
        visit(from - start, to - from, format->format);
    }
}

// Whether the clusters Qt finds in text from `at` on, alone, are those it finds there in the
// whole text. Qt finds clusters by the Unicode rules, then by syllables of its own in items of
// Indic scripts, Thai, Tibetan, Myanmar and Khmer (QUnicodeTools' tailored attributes, Qt 6.4
// to 6.8), where it parts even a pictograph's surrogates; and an item's script reaches back over
// characters of no script of their own, or forward from the line's start. So they are alike
// after a letter of another script, which starts a cluster and its own item where its script
// is new (not after a prepended sign, which joins what follows).
bool StartsClustersAlike(QStringView text, int at) {
    if (text[at].isLowSurrogate() && text[at - 1].isHighSurrogate())
        return false;
    qsizetype i = at;
    const char32_t c = CodePointAt(text, i);
    const QChar::Script script = QChar::script(c);
    const bool syllabic = (script >= QChar::Script_Devanagari && script <= QChar::Script_Thai) ||
                          script == QChar::Script_Tibetan || script == QChar::Script_Myanmar ||
                          script == QChar::Script_Khmer;
    if (!QChar::isLetter(c) || script <= QChar::Script_Common || syllabic ||
        u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK) != U_GCB_OTHER)
        return false;
    qsizetype before = at - 1;
    if (before > 0 && text[before].isLowSurrogate() && text[before - 1].isHighSurrogate())
        --before;
    const char32_t previous = CodePointAt(text, before);
    return u_getIntPropertyValue(UChar32(previous), UCHAR_GRAPHEME_CLUSTER_BREAK) != U_GCB_PREPEND;
}

} // namespace

QList<EmojiRun> EmojiRunsOf(QStringView text) {
    return EmojiRunsOf(text, {}, 0);
}

int RunsKept(QStringView text, int same) {
    // The clusters up to a place are decided by the characters before it and the one at it
    // (StartsClustersAlike): the last such place two units inside the stretch kept, where a
    // surrogate pair begun there is whole.
    int kept = same - 2;
    while (kept > 0 && !StartsClustersAlike(text, kept))
        --kept;
    return qMax(0, kept);
}

QList<EmojiRun> EmojiRunsOf(QStringView text, const QList<EmojiRun>& before, int kept) {
    QList<EmojiRun> runs;
    for (const EmojiRun& run : before) {
        if (run.start + run.length > kept)
            break;
        runs.append(run);
    }
    const QStringView rest = text.mid(kept);
    // A long text (a paste, the rest of one after an edit) is looked over first; a short one
    // is found through at once, so that the controls' first texts leave MayHoldEmoji's table
    // (a pass over a few thousand characters' properties) for later.
    constexpr qsizetype LongText = 1024;
    if (rest.size() > LongText && !MayHoldEmoji(rest))
        return runs;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, rest.data(), rest.size());
    qsizetype start = 0;
    for (qsizetype end = clusters.toNextBoundary(); end != -1;
         start = end, end = clusters.toNextBoundary()) {
        if (!IsEmojiCluster(rest.mid(start, end - start)))
            continue;
        if (!runs.isEmpty() && runs.last().start + runs.last().length == kept + start)
            runs.last().length += int(end - start);
        else
            runs.append({int(kept + start), int(end - start)});
    }
    return runs;
}

QString ColourEmojiFace() {
    return QStringLiteral("Noto Color Emoji");
}

QList<QTextLayout::FormatRange> EmojiFormats(QStringView text) {
    return EmojiFormats(EmojiRunsOf(text));
}

QList<QTextLayout::FormatRange> EmojiFormats(const QList<EmojiRun>& runs) {
    static const bool installed = QFontDatabase::hasFamily(ColourEmojiFace());
    QList<QTextLayout::FormatRange> formats;
    if (!installed)
        return formats;
    formats.reserve(runs.size());
    for (const EmojiRun& run : runs)
        formats.append({run.start, run.length, ColourFaceAlone()});
    return formats;
}

QList<QTextLayout::FormatRange> FormatsWithin(const QList<QTextLayout::FormatRange>& formats,
                                              int start, int end) {
    QList<QTextLayout::FormatRange> within;
    EachWithin(formats, start, end, [&within](int from, int length, const QTextCharFormat& format) {
        within.append({from, length, format});
    });
    return within;
}

void AppendPlaces(QString& key, const QList<QTextLayout::FormatRange>& formats, int start,
                  int end) {
    EachWithin(formats, start, end, [&key](int from, int length, const QTextCharFormat& format) {
        const char16_t places[] = {char16_t(from), char16_t(from >> 16), char16_t(length),
                                   char16_t(length >> 16)};
        key.append(QStringView(places, 4));
        if (format == ColourFaceAlone())
            return;
        // An input method's: rare, and any of the format's properties may show.
        QByteArray properties;
        QDataStream stream(&properties, QIODevice::WriteOnly);
        stream << format;
        key += QString::number(properties.size()) + QLatin1String(properties.toHex());
    });
}

QList<QTextLayout::FormatRange> Overlaid(const QList<QTextLayout::FormatRange>& formats,
                                         const QList<QTextLayout::FormatRange>& over) {
    if (over.isEmpty())
        return formats;
    QList<int> edges;
    for (const QList<QTextLayout::FormatRange>* each : {&formats, &over}) {
        for (const QTextLayout::FormatRange& format : *each)
            edges << format.start << format.start + format.length;
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    QList<QTextLayout::FormatRange> overlaid;
    for (qsizetype i = 0; i + 1 < edges.size(); ++i) {
        QTextLayout::FormatRange stretch{edges[i], edges[i + 1] - edges[i], {}};
        bool covered = false;
        for (const QList<QTextLayout::FormatRange>* each : {&formats, &over}) {
            for (const QTextLayout::FormatRange& format : *each) {
                if (format.start <= stretch.start &&
                    format.start + format.length >= stretch.start + stretch.length) {
                    stretch.format.merge(format.format);
                    covered = true;
                }
            }
        }
        if (covered)
            overlaid.append(stretch);
    }
    return overlaid;
}

} // namespace vcl::qt
