#pragma once

#include "vcl/qt/lineedit/BidiRuns.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QTextLayout>

namespace vcl::qt {

// The items of a line that QTextEngine shapes apart, so that nothing of one item's shaping
// reaches into the next: runs of one bidi level and one script, at most 4096 units long, split
// where a format starts or ends (the emoji runs' formats, EmojiRuns.h).
// Scripts are resolved as Qt resolves them (QUnicodeTools::initScripts in Qt 6.4 to 6.8):
// Common and Inherited characters, and marks, take the script before them, or at the start of
// the line the first one after them.
struct TextItem {
    int start = 0;
    int end = 0;
    int level = 0;
    int run = 0;                                 // the bidi run it is part of
    QChar::Script script = QChar::Script_Common; // as Qt resolves it in the whole line
    int unsplit = 0; // the item it is part of before the formats split it
};

// The script Qt resolves for the start of `text` laid out alone: its first character's, or,
// for a Common or Inherited one, the first script after it (Common if none).
QChar::Script LeadingScript(QStringView text);

// The items of `text`, given its bidi runs and its formats, each in logical order.
QList<TextItem> ItemsOf(const QString& text, const QList<BidiRun>& runs,
                        const QList<QTextLayout::FormatRange>& formats);

} // namespace vcl::qt
