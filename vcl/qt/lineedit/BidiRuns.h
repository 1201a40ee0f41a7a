#pragma once

#include <QList>
#include <QString>

namespace vcl::qt {

// A line's runs of one embedding level, as Unicode's bidirectional algorithm (UAX #9) resolves
// them, from ICU: text of an even level goes left to right, of an odd level right to left.
struct BidiRun {
    int start = 0;
    int length = 0;
    int level = 0;

    bool RightToLeft() const { return level % 2 != 0; }
};

struct BidiLine {
    QList<BidiRun> runs;    // in logical order
    QList<int> visualOrder; // indexes into runs, from left to right
    // Embeddings, overrides or isolates: runs laid out apart would resolve them again.
    bool explicitFormatting = false;
};

// The runs of a line of text whose paragraph goes in `direction` (left to right or right to
// left, as the caller resolved it).
BidiLine ResolveBidi(const QString& text, Qt::LayoutDirection direction);

} // namespace vcl::qt
