#pragma once

#include <QList>
#include <QString>

namespace vcl::qt {

// The stretches of a line that Unicode's emoji specification (UTS #51) shows as emoji: each
// grapheme cluster that is an emoji presentation sequence (a variation selector 16 after its
// first character, a keycap, a modifier sequence, a flag, a tag sequence, a ZWJ sequence of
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

QList<EmojiRun> EmojiRunsOf(const QString& text);

} // namespace vcl::qt
