#include "vcl/qt/lineedit/EmojiRuns.h"

#include <QTextBoundaryFinder>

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

bool IsEmojiCluster(const QList<uint>& cluster) {
    const char32_t first = cluster.first();
    const char32_t second = cluster.size() > 1 ? cluster[1] : 0;
    if (second == TextSelector)
        return false;
    if (second == EmojiSelector)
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

} // namespace

QList<EmojiRun> EmojiRunsOf(const QString& text) {
    QList<EmojiRun> runs;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = clusters.toNextBoundary(); end != -1;
         start = end, end = clusters.toNextBoundary()) {
        if (!IsEmojiCluster(QStringView(text).mid(start, end - start).toUcs4()))
            continue;
        if (!runs.isEmpty() && runs.last().start + runs.last().length == start)
            runs.last().length += int(end - start);
        else
            runs.append({int(start), int(end - start)});
    }
    return runs;
}

} // namespace vcl::qt
