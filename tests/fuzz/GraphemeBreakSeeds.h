#pragma once

// The edit box fuzzer's seeds, from Unicode's grapheme break tests: each sequence repeated past
// one of the edit box's pieces, so that the box cuts it, then edited at its end, in its middle
// and across the cut.
#include "EditScript.h"

#include <QList>
#include <QString>

struct GraphemeBreakSeed {
    QString name;             // its file's: the sequence's number in the test file
    QList<char32_t> sequence; // as the test file gives it
    int times = 0;            // how often, at least, the text repeats it
    QList<EditAction> actions;

    QByteArray Bytes() const { return EditScript::Encode(sequence, times, actions); }
};

// One for each sequence of GraphemeBreakTest.txt at `path`; none where it cannot be read.
QList<GraphemeBreakSeed> GraphemeBreakSeeds(const QString& path);
