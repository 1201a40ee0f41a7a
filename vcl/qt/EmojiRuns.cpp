#include "vcl/qt/EmojiRuns.h"

#include <QFontDatabase>
#include <QTextBoundaryFinder>
#include <QVarLengthArray>

#include <unicode/uchar.h>

#include <algorithm>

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

char32_t FirstCodePoint(QStringView cluster) {
    if (cluster.size() > 1 && cluster[0].isHighSurrogate() && cluster[1].isLowSurrogate())
        return QChar::surrogateToUcs4(cluster[0], cluster[1]);
    return cluster[0].unicode();
}

bool IsEmojiCluster(QStringView text) {
    // Every cluster shown as emoji starts with an emoji character or a pictograph (of ASCII,
    // only a keycap's digit, number sign or asterisk): most clusters of most texts are decided
    // here.
    const char32_t first = FirstCodePoint(text);
    if (first < 0x80 && !(first >= u'0' && first <= u'9') && first != u'#' && first != u'*')
        return false;
    if (!Has(first, UCHAR_EMOJI) && !Has(first, UCHAR_EXTENDED_PICTOGRAPHIC))
        return false;
    QVarLengthArray<char32_t, 16> cluster; // most are short: no allocation
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cluster.append(QChar::surrogateToUcs4(text[i], text[i + 1]));
            ++i;
        } else {
            cluster.append(text[i].unicode());
        }
    }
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

QTextCharFormat ColourFaceAlone() {
    QTextCharFormat format;
    format.setFontFamilies(QStringList{ColourEmojiFace()});
    format.setFontStyleStrategy(QFont::NoFontMerging);
    return format;
}

} // namespace

QList<EmojiRun> EmojiRunsOf(QStringView text) {
    QList<EmojiRun> runs;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    for (qsizetype end = clusters.toNextBoundary(); end != -1;
         start = end, end = clusters.toNextBoundary()) {
        if (!IsEmojiCluster(text.mid(start, end - start)))
            continue;
        if (!runs.isEmpty() && runs.last().start + runs.last().length == start)
            runs.last().length += int(end - start);
        else
            runs.append({int(start), int(end - start)});
    }
    return runs;
}

QString ColourEmojiFace() {
    return QStringLiteral("Noto Color Emoji");
}

QList<QTextLayout::FormatRange> EmojiFormats(QStringView text) {
    static const bool installed = QFontDatabase::hasFamily(ColourEmojiFace());
    QList<QTextLayout::FormatRange> formats;
    if (!installed)
        return formats;
    static const QTextCharFormat colourFace = ColourFaceAlone();
    for (const EmojiRun& run : EmojiRunsOf(text))
        formats.append({run.start, run.length, colourFace});
    return formats;
}

namespace {

// The first of formats, in order and apart, that ends after `start`.
QList<QTextLayout::FormatRange>::const_iterator
FirstAfter(const QList<QTextLayout::FormatRange>& formats, int start) {
    return std::lower_bound(formats.cbegin(), formats.cend(), start,
                            [](const QTextLayout::FormatRange& each, int at) {
                                return each.start + each.length <= at;
                            });
}

} // namespace

QList<QTextLayout::FormatRange> FormatsWithin(const QList<QTextLayout::FormatRange>& formats,
                                              int start, int end) {
    QList<QTextLayout::FormatRange> within;
    for (auto format = FirstAfter(formats, start); format != formats.cend() && format->start < end;
         ++format) {
        const int from = std::max(format->start, start);
        const int to = std::min(format->start + format->length, end);
        within.append({from - start, to - from, format->format});
    }
    return within;
}

void AppendPlaces(QString& key, const QList<QTextLayout::FormatRange>& formats, int start,
                  int end) {
    for (auto format = FirstAfter(formats, start); format != formats.cend() && format->start < end;
         ++format) {
        const int from = std::max(format->start, start);
        const int to = std::min(format->start + format->length, end);
        const char16_t places[] = {char16_t(from - start), char16_t((from - start) >> 16),
                                   char16_t(to - from), char16_t((to - from) >> 16)};
        key.append(QStringView(places, 4));
    }
}

} // namespace vcl::qt
