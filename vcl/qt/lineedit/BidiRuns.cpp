#include "vcl/qt/lineedit/BidiRuns.h"

#include <unicode/ubidi.h>

#include <algorithm>
#include <memory>

namespace vcl::qt {
namespace {

bool IsExplicitFormatting(char16_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

BidiLine ResolveBidi(const QString& text, Qt::LayoutDirection direction) {
    BidiLine line;
    const UBiDiLevel paragraphLevel = direction == Qt::RightToLeft ? 1 : 0;
    line.explicitFormatting = std::any_of(
        text.cbegin(), text.cend(), [](QChar c) { return IsExplicitFormatting(c.unicode()); });

    UErrorCode error = U_ZERO_ERROR;
    const std::unique_ptr<UBiDi, void (*)(UBiDi*)> bidi(
        ubidi_openSized(int32_t(text.size()), 0, &error), ubidi_close);
    if (U_SUCCESS(error))
        ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(text.utf16()),
                      int32_t(text.size()), paragraphLevel, nullptr, &error);
    const int32_t count = U_SUCCESS(error) ? ubidi_countRuns(bidi.get(), &error) : 0;
    if (U_FAILURE(error) || count <= 0) { // an empty text, or ICU out of memory
        line.runs.append({0, int(text.size()), paragraphLevel});
        line.visualOrder.append(0);
        return line;
    }

    // ICU gives the runs in visual order; the pieces want them in logical order too.
    QList<BidiRun> visual;
    for (int32_t i = 0; i < count; ++i) {
        int32_t start = 0;
        int32_t length = 0;
        ubidi_getVisualRun(bidi.get(), i, &start, &length);
        visual.append({start, length, ubidi_getLevelAt(bidi.get(), start)});
    }
    QList<int> logicalOrder(count);
    for (int i = 0; i < count; ++i)
        logicalOrder[i] = i;
    std::sort(logicalOrder.begin(), logicalOrder.end(),
              [&visual](int a, int b) { return visual[a].start < visual[b].start; });
    line.visualOrder.resize(count);
    for (int logical = 0; logical < count; ++logical) {
        line.runs.append(visual[logicalOrder[logical]]);
        line.visualOrder[logicalOrder[logical]] = logical;
    }
    return line;
}

} // namespace vcl::qt
