#include "vcl/qt/lineedit/TextItems.h"

#include "vcl/qt/QtText.h"

namespace vcl::qt {
namespace {

constexpr int LongestItem = 4096; // QTextEngine's MaxItemLength

// The script of each code unit.
QList<QChar::Script> ScriptsOf(const QString& text) {
    QList<QChar::Script> scripts(text.size(), QChar::Script_Common);
    qsizetype runStart = 0;
    QChar::Script script = QChar::Script_Common;
    const auto endRun = [&](qsizetype end) {
        for (qsizetype i = runStart; i < end; ++i)
            scripts[i] = script;
        runStart = end;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype at = i;
        const char32_t c = CodePointAt(text, i);
        const QChar::Script next = QChar::script(c);
        if (next == script || next <= QChar::Script_Common)
            continue;
        if (script <= QChar::Script_Common) { // what came before takes this script
            script = next;
            continue;
        }
        if (QChar::isMark(c))
            continue;
        endRun(at);
        script = next;
    }
    endRun(text.size());
    return scripts;
}

} // namespace

QChar::Script LeadingScript(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = CodePointAt(text, i);
        if (const QChar::Script script = QChar::script(c); script > QChar::Script_Common)
            return script;
    }
    return QChar::Script_Common;
}

QList<TextItem> ItemsOf(const QString& text, const QList<BidiRun>& runs,
                        const QList<QTextLayout::FormatRange>& formats) {
    const QList<QChar::Script> scripts = ScriptsOf(text);
    QList<TextItem> items;
    for (int run = 0; run < runs.size(); ++run) {
        const BidiRun& bidi = runs[run];
        int start = bidi.start;
        const int end = bidi.start + bidi.length;
        for (int i = start + 1; i < end; ++i) {
            if ((scripts[i] == scripts[start] || text[i] == u'.') && i - start < LongestItem)
                continue;
            items.append({start, i, bidi.level, run, scripts[start]});
            start = i;
        }
        items.append({start, end, bidi.level, run, scripts[start]});
    }
    // As QTextEngine::addRequiredBoundaries, once the items are found.
    QList<int> boundaries;
    for (const QTextLayout::FormatRange& format : formats)
        boundaries << format.start << format.start + format.length;
    QList<TextItem> split;
    auto boundary = boundaries.cbegin();
    for (int unsplit = 0; unsplit < items.size(); ++unsplit) {
        TextItem item = items[unsplit];
        item.unsplit = unsplit;
        for (; boundary != boundaries.cend() && *boundary < item.end; ++boundary) {
            if (*boundary <= item.start)
                continue;
            TextItem before = item;
            before.end = item.start = *boundary;
            split.append(before);
        }
        split.append(item);
    }
    return split;
}

} // namespace vcl::qt
